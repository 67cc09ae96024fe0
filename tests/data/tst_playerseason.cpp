/*
 * Checks the game-by-game record that data::playerSeason builds for a player against the roster's
 * season figures. Games are added through the fixture with the player's rows, each with a type and
 * a minute. The test compares the minutes, possible minutes and game ids per game, the goals and
 * cards per game, the opponent and the result. On the demo club it checks that every roster row's
 * games run in date order and add up to its figures.
 */
#include "data/Championships.h"
#include "data/PlayerSeason.h"
#include "data/Roster.h"
#include "data/Seasons.h"
#include "demo/DemoClub.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QTest>

#include <memory>

namespace {

// One of the player's rows in a game: its type as stored, and its minute, left null where the case
// gives none.
struct Row {
    QString tipo;
    QVariant minute;
};
// The game's added time; each game's possible minutes are expected to be 90 plus it.
struct Game {
    int addedTime = 0;
    QList<Row> rows; // the player's rows; none when he was not in the game
};

} // namespace

// Lets QList<Game> be used as a QTest data column.
Q_DECLARE_METATYPE(QList<Game>)

// The per-game minutes are the roster's minutes, game by game.
class PlayerSeasonTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    // Finds the player by id in the roster listed by name; -1 when he is not on it, so that a
    // comparison with any real total fails.
    static int rosterMinutes(int season, int camp, int idGio)
    {
        for (const data::RosterRow &r : data::roster(season, camp, data::RosterOrder::Name))
            if (r.idGio == idGio)
                return r.figures.minutes;
        return -1;
    }

private slots:
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup() { fx.reset(); }

    void gameByGame_data()
    {
        QTest::addColumn<QList<Game>>("games");
        // Expected minutes per game in date order, e.g. on at 60 with 4 added and then sent off:
        // 34.
        QTest::addColumn<QList<int>>("minutes");
        QTest::newRow("came on and went off in one game")
            << QList<Game>{{3, {{"SF", 60}, {"SA", 80}}}} << QList<int>{23};
        QTest::newRow("sent off after coming on")
            << QList<Game>{{4, {{"SF", 60}, {"ESP", {}}}}} << QList<int>{34};
        QTest::newRow("added time")
            << QList<Game>{{5, {{"TIT", {}}}}, {6, {{"SF", 75}}}, {2, {{"TIT", {}}, {"SA", 58}}}}
            << QList<int>{90, 21, 58};
        // A reserve row alone gives no minutes, while a starting row in a game with no added time
        // gives 90.
        QTest::newRow("reserve who never came on")
            << QList<Game>{{4, {{"RIS", {}}}}, {0, {{"TIT", {}}}}} << QList<int>{0, 90};
        // A goal and a caution leave a starter's 90 unchanged; games with none of his rows give 0
        // but still appear in the list.
        QTest::newRow("games he was not in")
            << QList<Game>{{1, {}}, {3, {{"TIT", {}}, {"RETE", 12}, {"AMM", {}}}}, {2, {}}}
            << QList<int>{0, 90, 0};
    }
    void gameByGame()
    {
        QFETCH(QList<Game>, games);
        QFETCH(QList<int>, minutes);
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        const int gio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2024, camp);
        const int mate = fx->enrol(fx->addPerson(QStringLiteral("BIANCHI")), 2024, camp);
        // Entered out of date order: the list goes by date.
        QList<int> added;
        // Games are added from last to first, so ids run against the dates; prepending keeps added
        // in date order for the id comparison.
        for (qsizetype i = games.size() - 1; i >= 0; --i) {
            const int id =
                fx->addGame(2024, camp, QDate(2024, 9, 1).addDays(7 * int(i)).toString(Qt::ISODate),
                            games.at(i).addedTime);
            added.prepend(id);
            for (const Row &r : games.at(i).rows)
                fx->addGameRow(id, gio, r.tipo, r.minute);
            // Another player's rows and a freed row of his count nothing for him.
            fx->addGameRow(id, mate, QStringLiteral("TIT"));
            // The trailing 0 makes this the freed row of the comment above, which must not add
            // minutes.
            fx->addGameRow(id, gio, QStringLiteral("TIT"), {}, 0);
        }

        const data::PlayerSeason season = data::playerSeason(gio);
        QList<int> got, possible, ids;
        for (const data::GameMinutes &g : season.games) {
            got << g.minutes;
            possible << g.possible;
            ids << g.idGara;
        }
        QCOMPARE(got, minutes);
        QCOMPARE(ids, added);
        // Possible minutes do not depend on the player's rows: 95 for a game with 5 added.
        for (qsizetype i = 0; i < games.size(); ++i)
            QCOMPARE(possible.at(i), 90 + games.at(i).addedTime);
        // The season total from the games must equal the roster's minutes for the same player.
        QCOMPARE(season.minutes(), rosterMinutes(2024, camp, gio));
    }

    // Goals and cards go with their game; the opponent is the team that is not the club's.
    void eventsAndOpponent()
    {
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        const int gio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2024, camp);
        const int first = fx->addGame(2024, camp, QStringLiteral("2024-09-01"), 2);
        const int second = fx->addGame(2024, camp, QStringLiteral("2024-09-08"), 4);
        // VELMORA is home in the first game and away in the second, so the opponent has to be
        // taken from either side.
        fx->sql(QStringLiteral("UPDATE Gare SET SqA=?,SqB=?,GolA=2,GolB=1 WHERE IdGara=?"),
                {"VELMORA", "ROVIGO", first});
        fx->sql(QStringLiteral("UPDATE Gare SET SqA=?,SqB=?,GolA=0,GolB=3 WHERE IdGara=?"),
                {"ASTI", "VELMORA", second});
        // Two RETE rows give two goals and AMM one caution; the minute 10 plays no part in these
        // counts.
        for (const char *tipo : {"TIT", "RETE", "RETE", "AMM"})
            fx->addGameRow(first, gio, QString::fromLatin1(tipo), 10);
        for (const char *tipo : {"SF", "ESP"})
            fx->addGameRow(second, gio, QString::fromLatin1(tipo), 60);

        const data::PlayerSeason season = data::playerSeason(gio);
        QCOMPARE(season.ourTeam, QStringLiteral("VELMORA"));
        QCOMPARE(season.games.size(), 2);
        const data::GameMinutes &a = season.games.at(0);
        const data::GameMinutes &b = season.games.at(1);
        QCOMPARE(QList<int>({a.goals, a.cautions, a.sendingsOff}), QList<int>({2, 1, 0}));
        QCOMPARE(QList<int>({b.goals, b.cautions, b.sendingsOff}), QList<int>({0, 0, 1}));
        QCOMPARE(data::opponent(a, season.ourTeam), QStringLiteral("ROVIGO"));
        QCOMPARE(data::opponent(b, season.ourTeam), QStringLiteral("ASTI"));
        // The result is home goals then away goals as stored, not from the club's side: 0-3 though
        // the club, away, won the second.
        QCOMPARE(data::result(a), QStringLiteral("2-1"));
        QCOMPARE(data::result(b), QStringLiteral("0-3"));
    }

    // On the demo club the games add up to the roster's figures for every player of every
    // season and championship.
    void demoClubAddsUp()
    {
        // An empty string back means the demo club was built.
        QCOMPARE(demo::buildClub(demo::Options{}), QString());
        int players = 0;
        int playedSomewhere = 0;
        for (int season : data::seasons()) {
            for (const data::Championship &c : data::championships()) {
                const int games =
                    fx->scalar(QStringLiteral("SELECT count(*) FROM Gare WHERE Stagione=? AND "
                                              "Camp=?"),
                               {season, c.id})
                        .toInt();
                for (const data::RosterRow &r :
                     data::roster(season, c.id, data::RosterOrder::Name)) {
                    const data::PlayerSeason s = data::playerSeason(r.idGio);
                    // Each roster row gets one entry for every game of its season and
                    // championship, played or not.
                    QCOMPARE(s.games.size(), games);
                    QCOMPARE(s.ourTeam, QStringLiteral("VELMORA CALCIO"));
                    int goals = 0, cautions = 0, sendingsOff = 0;
                    for (qsizetype i = 0; i < s.games.size(); ++i) {
                        goals += s.games.at(i).goals;
                        cautions += s.games.at(i).cautions;
                        sendingsOff += s.games.at(i).sendingsOff;
                        if (i > 0)
                            QVERIFY(s.games.at(i - 1).date <= s.games.at(i).date);
                    }
                    QCOMPARE(s.minutes(), r.figures.minutes);
                    QCOMPARE(goals, r.figures.goals);
                    QCOMPARE(cautions, r.figures.cautions);
                    QCOMPARE(sendingsOff, r.figures.sendingsOff);
                    ++players;
                    playedSomewhere += s.minutes() > 0;
                }
            }
        }
        // Counts roster rows, not people: a player on two rosters is checked once for each.
        QCOMPARE(players, 3 * 2 * 28);
        // More than half the rows must show minutes, so the totals compared above are not mostly
        // zeros.
        QVERIFY(playedSomewhere > players / 2);
    }
};

VELMORA_TEST(PlayerSeasonTest)
#include "tst_playerseason.moc"
