#pragma once

#include "data/Schema.h"
#include "data/Sql.h"
#include "support/TestStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTest>

// Every row of the seven tables, in rowid order, as text: two stores hold the same data
// when their dumps are equal, whichever engine each is on.
inline QString storeDump()
{
    QString all;
    for (const data::TableColumns &t : data::tableColumns()) {
        QSqlQuery q = data::run(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                    .arg(t.columns.join(QLatin1Char(',')), t.table, t.key()));
        all += t.table + QLatin1Char('\n');
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c)
                all += data::field(q, c).toString() + QLatin1Char('|'); // Null apart from 0
            all += QLatin1Char('\n');
        }
    }
    return all;
}

// A person's photo where the open store keeps it: the file beside an SQLite store, the row
// of Foto on a server. Empty when there is none.
inline QByteArray storedPhoto(int idAna)
{
    if (teststore::onServer()) {
        QSqlQuery q = data::run(QStringLiteral("SELECT Dati FROM Foto WHERE IdAna=?"), {idAna});
        return q.next() ? q.value(0).toByteArray() : QByteArray();
    }
    QFile f(QStringLiteral("Dati/Foto/%1.jpg").arg(idAna));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts bytes as the photo of an existing person, where the open store keeps it.
inline bool putPhoto(int idAna, const QByteArray &bytes)
{
    if (teststore::onServer()) {
        data::run(QStringLiteral("DELETE FROM Foto WHERE IdAna=?"), {idAna});
        data::run(QStringLiteral("INSERT INTO Foto (IdAna,Dati) VALUES (?,?)"), {idAna, bytes});
        return true;
    }
    QDir().mkpath(QStringLiteral("Dati/Foto"));
    QFile f(QStringLiteral("Dati/Foto/%1.jpg").arg(idAna));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool dropPhoto(int idAna)
{
    if (teststore::onServer()) {
        data::run(QStringLiteral("DELETE FROM Foto WHERE IdAna=?"), {idAna});
        return true;
    }
    return QFile::remove(QStringLiteral("Dati/Foto/%1.jpg").arg(idAna));
}

// A photo as the store keeps it, or "missing".
inline QByteArray photo(int idAna)
{
    const QByteArray bytes = storedPhoto(idAna);
    return bytes.isEmpty() ? QByteArray("missing") : bytes;
}

inline void writePhoto(int idAna, const QByteArray &bytes)
{
    QVERIFY(putPhoto(idAna, bytes));
}

// Runs statements on a store that is not the open one (a backup's, say), as another tool
// would.
inline void runOnStore(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "another tool");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &statement : statements)
            QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("another tool"));
}
