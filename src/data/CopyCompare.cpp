/*
 * Checks a club copy by reading the source and the target side by side and reporting what differs.
 * compareClubs walks each table that tableColumns() lists, then the photos. compareTable merges
 * two result sets ordered by the table's key, and canonical makes values from SQLite and the
 * server comparable before columns are matched. Differences come back as Italian lines, capped per
 * table. Meanwhile, counts collects how many items were equal for each table and for the photos.
 */
#include "data/CopyCompare.h"

#include "data/Copy.h"

#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <limits>

namespace data::copying {

namespace {

// A value as both engines give it: numbers by value (an integral REAL reads as the
// integer), text as text, Null apart from both.
QString canonical(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    // An Int 3 and a Double 3.0 both give "n:3", while the text "3" gives "t:3", so a number
    // stored as text still counts as different.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("n:") + QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // The 1e15 bound keeps the cast to qint64 exact and in range. Beyond it, or for a value
        // like 2.5, 17 significant digits keep every double distinct, so 2.5 gives "n:2.5".
        if (std::abs(d) < 1e15 && d == double(qint64(d)))
            return QStringLiteral("n:") + QString::number(qint64(d));
        return QStringLiteral("n:") + QString::number(d, 'g', 17);
    }
    default:
        return QStringLiteral("t:") + v.toString();
    }
}

QString shownValue(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("Null") : QLatin1Char('"') + v.toString() + QLatin1Char('"');
}

// Both sides in row order side by side: a row missing, added or different in any column.
void compareTable(const Connection &source, const Connection &target, const TableColumns &t,
                  QStringList &differences, QList<QPair<QString, int>> &counts)
{
    // A table that an older layout lacks is empty there: it must be empty here too.
    if (t.later && !holdsTable(source.db(), t.table)) {
        const int rows = target.scalar(QStringLiteral("SELECT count(*) FROM ") + t.table).toInt();
        if (rows > 0)
            differences << QStringLiteral("%1: %2 righe in più").arg(t.table).arg(rows);
        // The table is listed with 0 equal rows even when the target is empty as well.
        counts.append({t.table, 0});
        return;
    }
    QStringList columns = t.columns;
    // Only rowid is prepended. For any other key, the first listed column is the one read as the
    // key below, which is why column comparison starts at index 1.
    if (t.key() == QLatin1String("rowid"))
        columns.prepend(t.key());
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(u','), t.table, t.key());
    QSqlQuery a = source.run(sql);
    QSqlQuery b = target.run(sql);
    constexpr int told = 5; // differences told of each table
    int same = 0, differing = 0;
    const auto note = [&](const QString &what) {
        // With 8 differing rows, the first 5 are told here and the summary after the loop adds
        // "altre 3".
        if (++differing <= told)
            differences << QStringLiteral("%1: %2").arg(t.table, what);
    };
    // An exhausted side reads as this key, so it sorts after every real key and the other side's
    // remaining rows drain as missing or added.
    constexpr qlonglong none = std::numeric_limits<qlonglong>::max();
    bool hasA = a.next(), hasB = b.next();
    // A merge on the ordered keys: source 1,2,4 against target 1,3,4 compares 1, notes 2 as
    // missing, notes 3 as added, then compares 4.
    while (hasA || hasB) {
        const qlonglong ka = hasA ? a.value(0).toLongLong() : none;
        const qlonglong kb = hasB ? b.value(0).toLongLong() : none;
        if (ka < kb) {
            note(QStringLiteral("manca %1 %2").arg(t.key()).arg(ka));
            hasA = a.next();
            continue;
        }
        if (kb < ka) {
            note(QStringLiteral("in più %1 %2").arg(t.key()).arg(kb));
            hasB = b.next();
            continue;
        }
        QString differs;
        // Stops at the first differing column, so each row yields at most one line. The message
        // gives the target's value first, then the source's.
        for (int c = 1; c < columns.size() && differs.isEmpty(); ++c)
            if (canonical(a.value(c)) != canonical(b.value(c)))
                differs = QStringLiteral("%1 %2, colonna %3: %4 invece di %5")
                              .arg(t.key())
                              .arg(ka)
                              .arg(columns.at(c), shownValue(b.value(c)), shownValue(a.value(c)));
        if (differs.isEmpty())
            ++same;
        else
            note(differs);
        hasA = a.next();
        hasB = b.next();
    }
    // A read error that ended the loop early stops the whole comparison, rather than passing for
    // missing or added rows.
    if (a.lastError().isValid())
        source.fail(a.lastError(), t.table);
    if (b.lastError().isValid())
        target.fail(b.lastError(), t.table);
    if (differing > told)
        differences
            << QStringLiteral("%1: altre %2 righe diverse").arg(t.table).arg(differing - told);
    counts.append({t.table, same});
}

void comparePhotos(const Photos &source, const Photos &target, QStringList &differences,
                   QList<QPair<QString, int>> &counts)
{
    const QList<int> numbers = source.numbers();
    // Different photo sets give a single line and no "Foto" entry in counts. Contents are compared
    // only when both sides hold the same numbers.
    if (target.numbers() != numbers) {
        differences << QStringLiteral("Foto: %1 nell'origine, %2 nella destinazione")
                           .arg(numbers.size())
                           .arg(target.numbers().size());
        return;
    }
    int same = 0;
    for (int n : numbers) {
        // Each photo is read whole on both sides. A file that cannot be read stops the comparison
        // through Stop.
        if (source.read(n) == target.read(n))
            ++same;
        else
            differences << QStringLiteral("Foto: la foto %1 è diversa").arg(n);
    }
    counts.append({QStringLiteral("Foto"), same});
}

} // namespace

QStringList compareClubs(const Connection &source, const Connection &target,
                         const Photos &sourcePhotos, const Photos &targetPhotos,
                         QList<QPair<QString, int>> &counts)
{
    QStringList differences;
    for (const TableColumns &t : tableColumns())
        compareTable(source, target, t, differences, counts);
    comparePhotos(sourcePhotos, targetPhotos, differences, counts);
    return differences;
}

} // namespace data::copying
