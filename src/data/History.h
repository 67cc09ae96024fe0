#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace data {

// Every write to a person, a player's card, a game or a game's row leaves two traces, both
// made by triggers in the store itself, so that another program's writes leave them too:
// - Versioni (Tabella, Chiave, Versione): a counter per row that every write raises; a
//   game's counter (Tabella 'Gare') is raised by its rows' writes as well. A window saves
//   only over the version that it loaded.
// - Modifiche: who, when, what, and the values before and after. The medical notes go in
//   columns of their own (PrimaMedica, DopoMedica), which a coach's login may not read.
//   The application never changes or removes these rows.

// The file's history tables and triggers, made when missing; names as in sqlite_master.
void ensureFileHistory();
// The file's history tables, indexes and triggers, with the statements that make them.
struct HistoryObject {
    QString type; // "table", "index" or "trigger", as in sqlite_master
    QString name;
    QString create;
};
QList<HistoryObject> fileHistoryObjects();

// On the application's own connection to a file: its writes record the system's user.
void recordFileUser();

// The server's history tables, trigger functions and triggers, inside the caller's
// transaction on db.
void ensureServerHistory(QSqlDatabase &db);

// The system's user, as the file's history records it.
QString systemUser();

// Who made a recorded change, for the user: the login, and on a server the PC it came from
// ("rossi (mario@pc-segreteria)"), as Velmora names its connections.
QString changedBy(const QString &user, const QString &workstation);

// For bulk replacements of the club's rows (a restore, a copy into the server): in the
// caller's transaction, the server's triggers leave no trace of the rows moved.
void pauseServerHistory(QSqlDatabase &db);
// After such a replacement, in the same transaction: every row counts as changed.
void markAllChanged(QSqlDatabase &db);

} // namespace data
