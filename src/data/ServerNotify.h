#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>

namespace data {

// The channel on which a server store announces its changes.
QString changeChannel(); // "velmora"

// The tables whose writes are announced, by the lower-case names that the notices give.
QSet<QString> noticedTables();

// Makes every write to the club's tables announce itself on the channel once per statement,
// as "<table> <pid>": the table's lower-case name and the writing session's process id, so
// that a PC can tell its own writes from others'. Safe to run again. Throws DbError.
void installChangeNotices(QSqlDatabase &db);

} // namespace data
