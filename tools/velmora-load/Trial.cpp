/*
 * Creates and describes the trial club. makeClub adds a new season, a championship and players
 * persons, each enrolled, in one transaction; readClub reads the cards and persons back by IdGio.
 * The other functions derive, from the club and the client and game numbers alone, the game each
 * client saves, its expected DatiGare rows, the events it may free and the rows it edits, so
 * clients and checker compute the same values independently.
 */
#include "Trial.h"

#include "data/Championships.h"
#include "data/Enrolment.h"
#include "data/Persons.h"
#include "data/Seasons.h"
#include "data/Sql.h"

#include <algorithm>

namespace load {

Club makeClub()
{
    // A season of its own, so that a trial never mixes with the club's data or an earlier run.
    const QList<int> taken = data::seasons();
    Club club;
    // Seasons 2021 and 2023 taken give 2024; none taken gives 2000.
    club.season = taken.isEmpty() ? 2000 : *std::max_element(taken.begin(), taken.end()) + 1;
    // Season, championship, persons and enrolments are committed together at tx.commit().
    data::Transaction tx;
    data::addSeason(club.season);
    club.camp = data::addChampionship(QStringLiteral("Prova di carico %1").arg(club.season));
    for (int n = 1; n <= players; ++n) {
        data::Person p;
        // Names are zero-padded to two digits, e.g. "CARICO 2024 07".
        p.name = QStringLiteral("CARICO %1 %2").arg(club.season).arg(n, 2, 10, QLatin1Char('0'));
        const int idAna = data::insertPerson(p);
        club.persons << idAna;
        club.cards << data::enrol(idAna, club.season, club.camp);
    }
    tx.commit();
    return club;
}

Club readClub(int season, int camp)
{
    Club club{season, camp, {}, {}};
    QSqlQuery q =
        data::run(QStringLiteral("SELECT IdGio,IdAna FROM Giocatori WHERE Stagione=? AND Camp=? "
                                 "ORDER BY IdGio"),
                  {season, camp});
    while (q.next()) {
        club.cards << data::field(q, 0).toInt();
        club.persons << data::field(q, 1).toInt();
    }
    return club;
}

namespace {
int playerOf(const Club &club, int client, int n)
{
    // Each client starts 5 cards further on and wraps, e.g. with 20 cards client 3's player 8 is
    // card (8+15)%20 = 3; cards must not be empty.
    return club.cards.value((n + client * 5) % club.cards.size());
}
} // namespace

QString teamOf(int client)
{
    return QStringLiteral("C%1").arg(client);
}

QString opponentOf(int game)
{
    return QStringLiteral("G%1").arg(game);
}

data::GameDraft draftOf(const Club &club, int client, int game)
{
    const auto player = [&](int n) { return playerOf(club, client, n); };
    data::GameDraft d;
    d.season = club.season;
    d.camp = club.camp;
    // Game numbers wrap every 270 days, e.g. game 300 falls 30 days after 1 September, on 1
    // October.
    d.date = QDate(club.season, 9, 1).addDays(game % 270);
    d.teamA = teamOf(client);
    d.teamB = opponentOf(game);
    d.goalsA = 2;
    d.goalsB = 1;
    for (int n = 0; n < 11; ++n)
        d.starters << player(n);
    for (int n = 11; n < 18; ++n)
        d.reserves << player(n);
    d.goals = {{player(8), 12}, {player(9), 55}, {player(2), 88}};
    d.cards = {{player(3), QStringLiteral("AMM")},
               {player(5), QStringLiteral("AMM")},
               {player(1), QStringLiteral("ESP")}};
    d.substitutions = {{player(11), player(0), 46}, {player(12), player(6), 70}};
    return d;
}

QString rowText(const QString &tipo, int idGio, const QString &minute)
{
    // E.g. "RETE:17:12"; an empty minute leaves a trailing colon, "TIT:17:".
    return QStringLiteral("%1:%2:%3").arg(tipo).arg(idGio).arg(minute);
}

QStringList rowsOf(const data::GameDraft &d)
{
    QStringList rows;
    for (int p : d.starters)
        rows << rowText(QStringLiteral("TIT"), p, {});
    for (int p : d.reserves)
        rows << rowText(QStringLiteral("RIS"), p, {});
    for (const auto &g : d.goals)
        rows << rowText(QStringLiteral("RETE"), g.idGio, QString::number(g.minute));
    for (const auto &c : d.cards)
        rows << rowText(c.tipo, c.idGio, {});
    for (const auto &s : d.substitutions)
        rows << rowText(QStringLiteral("SF"), s.idIn, QString::number(s.minute))
             << rowText(QStringLiteral("SA"), s.idOut, QString::number(s.minute));
    // Sorted so a comparison with the stored rows does not depend on their order.
    rows.sort();
    return rows;
}

QList<Removal> removableOf(const Club &club, int client)
{
    // Both events are in draftOf's game, AMM for player 3 without a minute and RETE for player 8
    // at minute 12, so rowOf yields text that rowsOf also lists.
    return {{QStringLiteral("AMM"), playerOf(club, client, 3), 0},
            {QStringLiteral("RETE"), playerOf(club, client, 8), 12}};
}

QString rowOf(const Removal &r)
{
    return rowText(r.tipo, r.idGio, r.minute ? QString::number(r.minute) : QString());
}

QList<EditTarget> editTargets(const Club &club)
{
    QList<EditTarget> targets;
    // Persons come first, then cards from index sharedPersons on, so the edited cards belong to
    // other players than the edited persons.
    for (int n = 0; n < sharedPersons; ++n)
        targets << EditTarget{QStringLiteral("Anagrafica"), club.persons.value(n),
                              QStringLiteral("Documento")};
    for (int n = 0; n < sharedCards; ++n)
        targets << EditTarget{QStringLiteral("Giocatori"), club.cards.value(sharedPersons + n),
                              QStringLiteral("SocPre")};
    return targets;
}

} // namespace load
