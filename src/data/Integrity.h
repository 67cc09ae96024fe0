#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace data {

// SQLite's quick check of the store at path, on a read-only connection of its own, so that
// it may run on another thread while the windows use theirs. Returns what it found wrong,
// empty when the store is sound.
QString quickCheck(const QString &path);

// The same with another checking pragma ("PRAGMA integrity_check").
QString checkStore(const QString &path, const QString &pragma);

// The first column of each row that statement gives, read on a read-only connection of its
// own; error says, in Italian, why the store could not be opened or read.
struct ReadOnlyRows {
    QStringList values;
    QString error;
};
ReadOnlyRows readOnlyRows(const QString &path, const QString &statement,
                          const QVariantList &values = {});

// A store file's header: the versions of the file format that a reader and a writer must
// know (1 or 2 for every SQLite that Velmora has met; higher ones come from a later SQLite).
struct FileHeader {
    bool sqlite = false; // begins as an SQLite database does
    int writeVersion = 0;
    int readVersion = 0;
};
FileHeader fileHeader(const QString &path);

} // namespace data
