#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

// Creates every table and index that is missing. A read-only store gets no indexes, which
// only speed it up, but still needs its tables. Throws DbError.
void ensureSchema(bool readOnly = false);

// The version of the store's layout that this program writes and reads (SQLite's
// user_version); a store marked with a later one comes from a later Velmora.
constexpr int schemaVersion = 0;

// Each table with its columns, as the program creates and reads them.
struct TableColumns {
    QString table;
    QStringList columns;
};
QList<TableColumns> tableColumns();

} // namespace data
