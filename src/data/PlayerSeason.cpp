/*
 * Builds a player's season game by game from one query over Gare and DatiGare, computing each
 * game's minutes with the same aggregate text that minutesAggregate supplies. playerSeason fills a
 * PlayerSeason with one GameMinutes per game. It then guesses the club's team from those games,
 * which opponent uses to pick the other side. minutes and possible total the per-game figures.
 */
#include "data/PlayerSeason.h"

#include "data/Sql.h"

#include <QHash>

namespace data {

QString minutesAggregate()
{
    // Worked cases: a start taken off at minute 60 gives 90*(1-1)+60 = 60. Coming on at minute 70
    // with Recupero 4 gives 90*1+(4-70) = 24. A start with no going off gives 90, and its added
    // time is not counted.
    return QStringLiteral(
        "90*(count(*) FILTER (WHERE D.Tipo IN ('TIT','SF'))-count(*) FILTER (WHERE D.Tipo='SA'))"
        " +COALESCE(sum(COALESCE(G.Recupero,0)-COALESCE(D.Min,0)) FILTER (WHERE D.Tipo='SF'),0)"
        " +COALESCE(sum(COALESCE(D.Min,0)) FILTER (WHERE D.Tipo='SA'),0)");
}

int PlayerSeason::minutes() const
{
    int sum = 0;
    for (const GameMinutes &g : games)
        sum += g.minutes;
    return sum;
}

int PlayerSeason::possible() const
{
    int sum = 0;
    for (const GameMinutes &g : games)
        sum += g.possible;
    return sum;
}

namespace {

// The club's own name is stored nowhere: it is the one team found in most games.
QString mostFrequentTeam(const QList<GameMinutes> &games)
{
    QHash<QString, int> seen;
    // Each game counts once per team: a game whose two names are equal adds 1, not 2.
    for (const GameMinutes &g : games) {
        ++seen[g.teamA];
        if (g.teamB != g.teamA)
            ++seen[g.teamB];
    }
    QString best;
    int most = 0;
    bool tie = false;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        // Games with no team stored are kept out of the count.
        if (it.key().isEmpty())
            continue;
        if (it.value() > most) {
            best = it.key();
            most = it.value();
            tie = false;
        } else if (it.value() == most) {
            // A later strictly greater count clears the tie. With A and B each in 3 games and no
            // other team higher, the result is empty.
            tie = true;
        }
    }
    return tie ? QString() : best;
}

} // namespace

PlayerSeason playerSeason(int idGio)
{
    // One statement: the games with the player's rows summed per game by the roster's rule.
    QSqlQuery &q = runKept(
        QStringLiteral(
            "SELECT G.IdGara,G.Data,G.SqA,G.SqB,G.GolA,G.GolB,COALESCE(G.Recupero,0),"
            "F.Minuti,F.Gol,F.Amm,F.Esp FROM Gare G LEFT JOIN (SELECT D.IdGara,%1 AS Minuti,"
            " count(*) FILTER (WHERE D.Tipo='RETE') AS Gol,"
            " count(*) FILTER (WHERE D.Tipo='AMM') AS Amm,"
            " count(*) FILTER (WHERE D.Tipo='ESP') AS Esp"
            " FROM DatiGare D JOIN Gare G ON G.IdGara=D.IdGara"
            " WHERE D.IdGio=? AND D.Valid=1 GROUP BY D.IdGara) F ON F.IdGara=G.IdGara "
            "WHERE F.IdGara IS NOT NULL OR EXISTS (SELECT 1 FROM Giocatori P WHERE P.IdGio=? "
            "AND P.Stagione=G.Stagione AND P.Camp=G.Camp) ORDER BY G.Data NULLS FIRST,G.IdGara")
            .arg(minutesAggregate()),
        {idGio, idGio});
    PlayerSeason season;
    while (q.next()) {
        GameMinutes g;
        g.idGara = field(q, 0).toInt();
        g.date = QDate::fromString(text(field(q, 1)), Qt::ISODate);
        g.teamA = text(field(q, 2));
        g.teamB = text(field(q, 3));
        g.goalsA = field(q, 4);
        g.goalsB = field(q, 5);
        // Recupero is already 0 when absent, so possible is never below 90.
        g.possible = 90 + field(q, 6).toInt();
        // Games without his rows have a NULL Minuti, which reads as 0.
        g.minutes = field(q, 7).toInt();
        g.goals = field(q, 8).toInt();
        g.cautions = field(q, 9).toInt();
        g.sendingsOff = field(q, 10).toInt();
        season.games << g;
    }
    // The kept query is finished so that it no longer holds its result set.
    q.finish();
    season.ourTeam = mostFrequentTeam(season.games);
    return season;
}

QString opponent(const GameMinutes &game, const QString &ourTeam)
{
    if (!ourTeam.isEmpty() && game.teamA == ourTeam)
        return game.teamB;
    if (!ourTeam.isEmpty() && game.teamB == ourTeam)
        return game.teamA;
    // Example: with ourTeam "Rossi" and teams "Rossi" and "Verdi", "Verdi" is returned. When
    // ourTeam is empty, "Rossi - Verdi" is returned.
    return game.teamA + QStringLiteral(" - ") + game.teamB;
}

QString result(const GameMinutes &game)
{
    if (game.goalsA.isNull() || game.goalsB.isNull())
        return QStringLiteral("-");
    return QString::number(game.goalsA.toInt()) + QLatin1Char('-') +
           QString::number(game.goalsB.toInt());
}

} // namespace data
