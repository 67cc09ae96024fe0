#include "data/Discipline.h"

#include "data/Sql.h"

namespace data {

namespace {
const QString defaultThresholds = QStringLiteral("5");
}

QString cautionThresholds(int camp)
{
    QSqlQuery &q = runKept(QStringLiteral("SELECT Ammonizioni FROM Soglie WHERE IdCamp=?"), {camp});
    const QString stored = q.next() ? text(field(q, 0)) : defaultThresholds;
    q.finish();
    return stored;
}

void saveCautionThresholds(int camp, const QString &thresholds)
{
    unitOfWork([&] {
        Transaction tx;
        run(QStringLiteral("DELETE FROM Soglie WHERE IdCamp=?"), {camp});
        run(QStringLiteral("INSERT INTO Soglie (IdCamp,Ammonizioni) VALUES (?,?)"),
            {camp, thresholds});
        tx.commit();
    });
}

std::optional<QList<int>> parseThresholds(const QString &thresholds)
{
    QList<int> counts;
    if (thresholds.trimmed().isEmpty())
        return counts;
    for (const QString &part : thresholds.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 99)
            return std::nullopt;
        counts << n;
    }
    return counts;
}

QHash<int, Discipline> disciplines(int season, int camp, int beforeGame)
{
    QHash<int, Discipline> result;
    const std::optional<QList<int>> thresholds = parseThresholds(cautionThresholds(camp));
    // The championship's games in date order, each with its cautions and sendings-off.
    QSqlQuery &q =
        runKept(QStringLiteral("SELECT G.IdGara,D.IdGio,D.Tipo FROM Gare G LEFT JOIN DatiGare D ON "
                               "D.IdGara=G.IdGara AND D.Valid=1 AND D.Tipo IN ('AMM','ESP') AND "
                               "D.Stagione=G.Stagione AND D.Camp=G.Camp "
                               "WHERE G.Stagione=? AND G.Camp=? ORDER BY G.Data,G.IdGara,D.rowid"),
                {season, camp});
    struct Count {
        int cautions = 0;
        int suspensions = 0;     // served or to serve: which threshold comes next
        int suspendedAfter = -1; // the game (by order) after which he sits out the next
    };
    QHash<int, Count> counts;
    int game = -1;
    int lastId = 0;
    bool first = true;
    while (q.next()) {
        const int id = field(q, 0).toInt();
        if (id == beforeGame)
            break;
        if (first || id != lastId) {
            ++game;
            lastId = id;
            first = false;
        }
        if (field(q, 1).isNull())
            continue;
        Count &c = counts[field(q, 1).toInt()];
        if (text(field(q, 2)) == QLatin1String("ESP")) {
            c.suspendedAfter = game;
            continue;
        }
        ++c.cautions;
        if (!thresholds || thresholds->isEmpty())
            continue;
        const int limit = thresholds->at(qMin(c.suspensions, int(thresholds->size()) - 1));
        if (c.cautions >= limit) {
            c.cautions = 0;
            ++c.suspensions;
            c.suspendedAfter = game;
        }
    }
    q.finish();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const Count &c = it.value();
        // A suspension earned in an earlier game was served in the one after it.
        if (c.suspendedAfter == game) {
            result.insert(it.key(), Discipline::Suspended);
            continue;
        }
        if (!thresholds || thresholds->isEmpty() || c.cautions == 0)
            continue;
        const int limit = thresholds->at(qMin(c.suspensions, int(thresholds->size()) - 1));
        if (c.cautions == limit - 1)
            result.insert(it.key(), Discipline::Warned);
    }
    return result;
}

} // namespace data
