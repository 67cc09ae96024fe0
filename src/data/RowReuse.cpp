#include "data/RowReuse.h"

#include "data/Sql.h"

#include <QStringList>

#include <algorithm>

namespace data {

namespace {

// Every column that rows are written to holds a whole number but the code.
QString placeholder(const QString &column)
{
    return column == QLatin1String("Tipo") ? QStringLiteral("CAST(? AS text)")
                                           : QStringLiteral("CAST(? AS integer)");
}

// The rows as a VALUES list numbered from 1, typed so that the server need not guess.
QString valuesList(const QStringList &columns, qsizetype count)
{
    QStringList marks;
    for (const QString &c : columns)
        marks << placeholder(c);
    const QString row = marks.join(u',');
    QStringList rows;
    for (qsizetype n = 1; n <= count; ++n)
        rows << QStringLiteral("(%1,%2)").arg(n).arg(row);
    return QStringLiteral("(VALUES %1) AS V").arg(rows.join(u','));
}

// The free rows are taken and written by one statement, then what found none is appended
// by another: two round trips for a whole save, whatever its number of rows. The texts
// depend only on the table, the columns and the number of rows, so they are kept.
QList<qint64> placeChunk(const QString &table, const QStringList &columns,
                         const QList<QVariantList> &rows)
{
    const QString values = valuesList(columns, rows.size());
    QStringList sets, picked;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        sets << QStringLiteral("%1=V.column%2").arg(columns.at(i)).arg(i + 2);
        picked << QStringLiteral("V.column%1").arg(i + 2);
    }
    QVariantList bound;
    for (const QVariantList &row : rows)
        bound += row;

    // Free rows in rowid order, numbered, each written with the values of the same number.
    // The lock is taken once, before the write: on the server two savers skip each other's.
    const QString update =
        QStringLiteral("WITH F AS MATERIALIZED (SELECT rowid AS r,row_number() OVER (ORDER BY "
                       "rowid) AS n FROM (SELECT rowid FROM %1 WHERE Valid=0 ORDER BY rowid "
                       "LIMIT %2%3) AS L) "
                       "UPDATE %1 SET %4 FROM F JOIN %5 ON V.column1=F.n "
                       "WHERE %1.rowid=F.r RETURNING %1.rowid")
            .arg(table)
            .arg(rows.size())
            .arg(dialect().freeRowLock(), sets.join(u','), values);
    QList<qint64> rowids;
    QSqlQuery &reused = runKept(update, bound);
    while (reused.next())
        rowids << field(reused, 0).toLongLong();
    reused.finish();
    // The first rows took the free rows in order: the lowest rowid is the first row's.
    std::sort(rowids.begin(), rowids.end());
    if (rowids.size() == rows.size())
        return rowids;

    const QString insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 "
                                          "WHERE V.column1>? ORDER BY V.column1 RETURNING rowid")
                               .arg(table, columns.join(u','), picked.join(u','), values);
    bound << rowids.size();
    QSqlQuery &appended = runKept(insert, bound);
    QList<qint64> added;
    while (appended.next())
        added << field(appended, 0).toLongLong();
    appended.finish();
    std::sort(added.begin(), added.end());
    return rowids + added;
}

// A row needs a statement of its own only past the engines' limit on bound values.
QList<qint64> placeRows(const QString &table, const QStringList &columns,
                        const QList<QVariantList> &rows)
{
    constexpr qsizetype perStatement = 500;
    QList<qint64> rowids;
    for (qsizetype from = 0; from < rows.size(); from += perStatement)
        rowids += placeChunk(table, columns, rows.mid(from, perStatement));
    return rowids;
}

const QStringList eventColumns{"Valid", "IdGara", "Stagione", "Camp", "Tipo", "Min", "IdGio"};

QVariantList eventValues(const EventRow &e)
{
    const GameRow &row = e.row;
    return {1,        row.idGara, row.season,
            row.camp, row.tipo,   e.minute.isNull() ? QVariant() : QVariant(e.minute.toInt()),
            row.idGio};
}

} // namespace

QList<qint64> writeGameEvents(const QList<EventRow> &rows)
{
    QList<QVariantList> values;
    for (const EventRow &e : rows)
        values << eventValues(e);
    return placeRows(QStringLiteral("DatiGare"), eventColumns, values);
}

// A single row is found and written by one statement, or appended by the next: no
// transaction of its own is needed, and none is paid for.
qint64 writeGameEvent(const GameRow &row, const QVariant &minute)
{
    return unitOfWork([&] { return writeGameEvents({{row, minute}}).constFirst(); });
}

qint64 writeGameLineup(const GameRow &row)
{
    return unitOfWork([&] {
        return placeRows(QStringLiteral("DatiGare"),
                         {"IdGara", "Valid", "Stagione", "Camp", "IdGio", "Tipo"},
                         {{row.idGara, 1, row.season, row.camp, row.idGio, row.tipo}})
            .constFirst();
    });
}

qint64 writeFormationRow(int idGio, const QString &tipo)
{
    return unitOfWork([&] {
        return placeRows(QStringLiteral("Formazione"), {"Valid", "IdGio", "Tipo"},
                         {{1, idGio, tipo}})
            .constFirst();
    });
}

void freeGameRow(qint64 rowid)
{
    runKept(QStringLiteral("UPDATE DatiGare SET Valid=0 WHERE rowid=?"), {rowid});
}

void freeFormationRow(qint64 rowid)
{
    runKept(QStringLiteral("UPDATE Formazione SET Valid=0 WHERE rowid=?"), {rowid});
}

} // namespace data
