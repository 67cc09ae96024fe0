#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace data {

// Reading the history of writes (the Modifiche table, which the store's triggers fill).
// Nothing here writes it: the history is read-only for the application.

// One recorded write.
struct Change {
    qint64 id = 0;
    QDateTime when;            // local time
    QString who;               // the system user (file) or the login (server)
    QString table;             // as stored: "Anagrafica", "Giocatori", "Gare", "DatiGare"
    QString action;            // "I", "U" or "D"
    int idAna = 0;             // the person the write belongs to, 0 for none
    int idGara = 0;            // the game, 0 for none
    QJsonObject before, after; // the row's columns; the medical notes only when readable
};

// Who the history names: a person or a game, with the words that tell it apart.
struct Named {
    int id = 0;
    QString text;
};

// The persons and the games that the history names, also those removed since (then as
// they were last recorded): persons by name, games newest first.
QList<Named> changedPersons();
QList<Named> changedGames();

// The last writes, newest first, at most limit; for one person and/or one game when
// their numbers are not 0. The medical notes are read only where the user may read them.
QList<Change> recentChanges(int idAna = 0, int idGara = 0, int limit = 500);

// The fields that the write changed, as "Campo: prima → dopo", in the table's column order.
QStringList changedFields(const Change &change);

// A column's name as the windows call it ("LuogoNas" is "Luogo di nascita").
QString columnInWords(const QString &column);

// The table and the action in words: "Persona", "Scheda giocatore", "Gara", "Riga di
// gara"; "Inserimento", "Modifica", "Eliminazione".
QString tableInWords(const QString &table);
QString actionInWords(const QString &action);

} // namespace data
