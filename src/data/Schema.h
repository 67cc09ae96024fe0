#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace data {

// Creates every table and index that is missing. A read-only store gets no indexes, which
// only speed it up, but still needs its tables. Throws DbError.
void ensureSchema(bool readOnly = false);

// The version of the store's layout that this program writes and reads, kept in the table
// Versione (a file without it has version 1); a store of a later one comes from a later
// Velmora and is refused rather than damaged. 2 added the history (Versioni, Modifiche),
// which a file gains when it opens for writing.
constexpr int schemaVersion = 2;

// The mark SQLite keeps in a file's header (user_version): no Velmora has set one yet, so a
// file carrying another comes from a later one.
constexpr int fileLayoutMark = 0;

// The refusal of a store of a later layout.
QString newerStoreText(int version);

// The server's counterpart of ensureSchema: the seven tables, the photos, the layout's
// version, the sequences and the indexes, made or completed in one transaction. Throws.
void ensureServerSchema(const QString &appVersion);
// The same on another connection to a server, inside the transaction that its caller holds.
void ensureServerSchema(QSqlDatabase &db, const QString &appVersion);

// The tables and indexes, as the file creates them.
struct SchemaObject {
    bool isIndex;
    QString name;
    QString create;
};
QList<SchemaObject> schemaObjects();

// Each table with its columns, as the program creates and reads them.
struct TableColumns {
    QString table;
    QStringList columns;
    // Added after the first layout: a store or a backup of an older one lacks the table,
    // which then counts as empty.
    bool later = false;
    // What orders its rows: the number of a numbered table (IdAna, ..., Id), else the row
    // number (rowid), whose order is the order free rows are reused in.
    QString key() const;
};
QList<TableColumns> tableColumns();

// What a server database holds, as seen before Velmora writes anything to it.
struct ServerStoreState {
    QString refusal;    // why ensureServerSchema would refuse it; empty when it may be used
    bool empty = false; // no table yet: Velmora makes its own on the first start
};

// Reads, on the connection db and without changing anything, whether ensureServerSchema
// would take the database, by the same rules.
ServerStoreState inspectServerStore(QSqlDatabase &db);

} // namespace data
