/*
 * Derives each player's disciplinary standing in a championship from the stored cautions and
 * sendings-off. disciplines reads the games in date order with their card rows, stops at
 * beforeGame and groups the cards by player. It then reads the thresholds once and lets standing
 * replay each player's cards against them.
 */
#include "data/Discipline.h"

#include "data/Sql.h"

#include <algorithm>

namespace data {

namespace {
// Used both when a championship has no Soglie row and when its stored value is Null.
const QString defaultThresholds = QStringLiteral("5");
} // namespace

QString cautionThresholds(int camp)
{
    QSqlQuery &q = runKept(QStringLiteral("SELECT Ammonizioni FROM Soglie WHERE IdCamp=?"), {camp});
    const QString stored = q.next() ? text(field(q, 0)) : defaultThresholds;
    q.finish();
    return stored;
}

QString thresholdsOrDefault(const QVariant &stored)
{
    return stored.isNull() ? defaultThresholds : stored.toString();
}

// The delete and the insert run in one transaction, so any earlier rows of the championship are
// replaced together or not at all.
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

// An empty or blank setting gives an empty list, which means no tracking, not a failure. Any part
// that is not a whole number from 1 to 99 rejects the whole setting: "5, 4" gives [5,4], while
// "5,,4" gives nothing.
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

Discipline standing(QList<CardEvent> cards, const QString &thresholdsText, int lastGame)
{
    const std::optional<QList<int>> thresholds = parseThresholds(thresholdsText);
    // In the games' order; a game's own cards in any order.
    std::sort(cards.begin(), cards.end(), [](const CardEvent &a, const CardEvent &b) {
        return std::tie(a.date, a.game) < std::tie(b.date, b.game);
    });
    // Gives the count for the next suspension, and past the end of the list the last count
    // repeats. With "5,3" the first suspension comes at 5 cautions and each later one after 3
    // more.
    const auto limit = [&](int suspensions) {
        return thresholds->at(qMin(suspensions, int(thresholds->size()) - 1));
    };
    int cautions = 0, suspensions = 0, suspendedAfter = 0;
    // With an unreadable or empty setting only sendings-off count, and limit is never called.
    const bool counted = thresholds && !thresholds->isEmpty();
    for (const CardEvent &c : cards) {
        // A sending-off marks its game but leaves the caution count as it is.
        if (c.sentOff) {
            suspendedAfter = c.game;
            continue;
        }
        if (!counted)
            continue;
        if (++cautions >= limit(suspensions)) {
            cautions = 0;
            ++suspensions;
            suspendedAfter = c.game;
        }
    }
    // A suspension earned in an earlier game was served in the one after it.
    if (suspendedAfter != 0 && suspendedAfter == lastGame)
        return Discipline::Suspended;
    // With "5", four cautions since the last suspension give Warned. With a count of 1 the caution
    // count is always back at 0, so no one is warned.
    if (counted && cautions > 0 && cautions == limit(suspensions) - 1)
        return Discipline::Warned;
    return Discipline::Clear;
}

QHash<int, Discipline> disciplines(int season, int camp, int beforeGame)
{
    // The championship's games in date order, each with its cautions and sendings-off.
    QSqlQuery &q = runKept(
        QStringLiteral("SELECT G.IdGara,G.Data,D.IdGio,D.Tipo FROM Gare G LEFT JOIN DatiGare D "
                       "ON D.IdGara=G.IdGara AND D.Valid=1 AND D.Tipo IN ('AMM','ESP') AND "
                       "D.Stagione=G.Stagione AND D.Camp=G.Camp "
                       "WHERE G.Stagione=? AND G.Camp=? ORDER BY G.Data NULLS FIRST,G.IdGara"),
        {season, camp});
    QHash<int, QList<CardEvent>> cards;
    int lastGame = 0;
    while (q.next()) {
        const int game = field(q, 0).toInt();
        // The game named by beforeGame and every game after it in this order are left out, so
        // lastGame is the game just before it.
        if (game == beforeGame)
            break;
        lastGame = game;
        // Through the left join, a game without card rows still comes back once, with Null in
        // IdGio, so it still moves lastGame.
        if (!field(q, 2).isNull())
            cards[field(q, 2).toInt()].append(
                {text(field(q, 1)), game, text(field(q, 3)) == QLatin1String("ESP")});
    }
    q.finish();
    const QString thresholds = cautionThresholds(camp);
    QHash<int, Discipline> result;
    for (auto it = cards.cbegin(); it != cards.cend(); ++it)
        if (const Discipline d = standing(it.value(), thresholds, lastGame); d != Discipline::Clear)
            result.insert(it.key(), d);
    return result;
}

} // namespace data
