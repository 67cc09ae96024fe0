#include "data/Integrity.h"

#include "data/Sql.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace data {

ReadOnlyRows readOnlyRows(const QString &path, const QString &statement, const QVariantList &values)
{
    static QAtomicInteger<int> counter;
    // Each call gets its own connection name from the atomic counter, so calls on several threads
    // never share a connection or remove one another's.
    const QString name = QStringLiteral("velmora-check-%1").arg(counter.fetchAndAddRelaxed(1));
    ReadOnlyRows rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            rows.error = explained(db.lastError().nativeErrorCode(), db.lastError().text());
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            bool done = q.prepare(statement);
            for (const QVariant &v : values)
                q.addBindValue(v);
            if (done)
                done = q.exec();
            if (!done)
                rows.error =
                    explained(q.lastError().nativeErrorCode(), q.lastError().databaseText());
            while (q.next())
                rows.values << field(q, 0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QString checkStore(const QString &path, const QString &pragma)
{
    const ReadOnlyRows rows = readOnlyRows(path, pragma);
    if (!rows.error.isEmpty())
        return rows.error;
    // One row "ok" gives an empty string; rows such as "page 5 missing" and "page 9 missing" come
    // back as two lines joined by a newline.
    return rows.values == QStringList{QStringLiteral("ok")} ? QString()
                                                            : rows.values.join(QLatin1Char('\n'));
}

FileHeader fileHeader(const QString &path)
{
    FileHeader header;
    QFile file(path);
    // A file that cannot be opened gives a header with sqlite false and both versions 0.
    if (!file.open(QIODevice::ReadOnly))
        return header;
    const QByteArray bytes = file.read(20);
    // A file shorter than 20 bytes is not taken as SQLite; in SQLite's header, bytes 18 and 19
    // hold the write and read format versions.
    header.sqlite = bytes.startsWith(QByteArrayLiteral("SQLite format 3\0")) && bytes.size() == 20;
    if (header.sqlite) {
        header.writeVersion = quint8(bytes.at(18));
        header.readVersion = quint8(bytes.at(19));
    }
    return header;
}

QString quickCheck(const QString &path)
{
    return checkStore(path, QStringLiteral("PRAGMA quick_check"));
}

} // namespace data
