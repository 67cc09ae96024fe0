#pragma once

#include <QSqlDatabase>
#include <QString>

namespace data {

// The database holds the table (named as in the code, "Soglie"): a store of an older layout
// lacks the tables added since.
bool holdsTable(const QSqlDatabase &db, const QString &table);

// Copies every row of the seven tables from one connection to another, in row order, row
// numbers included, so that "first free row" stays the same row on the copy. The target's
// tables must exist and be empty; the caller holds both transactions. Returns the reason of
// a failure, empty on success.
QString copyRows(QSqlDatabase &from, QSqlDatabase &to, bool toServer);

// On a server, moves every numbering sequence past the numbers in use, so that the first new
// person, player, game and row after a copy get fresh ones.
QString advanceSequences(QSqlDatabase &server);

// Writes the open store's seven tables into a new SQLite file at path, as one consistent
// snapshot (one repeatable-read transaction on a server), and the photos that the store
// keeps as rows into the folder photos as of the same moment. Returns the reason of a
// failure.
QString snapshotToFile(const QString &path, const QString &photos = QString());

} // namespace data
