#pragma once

#include "data/Schema.h"
#include "data/Sql.h"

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

// A photo as the store keeps it, or "missing".
inline QByteArray photo(int idAna)
{
    QFile f(QStringLiteral("Dati/Foto/%1.jpg").arg(idAna));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

inline void writePhoto(int idAna, const QByteArray &bytes)
{
    QDir().mkpath(QStringLiteral("Dati/Foto"));
    QFile f(QStringLiteral("Dati/Foto/%1.jpg").arg(idAna));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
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
