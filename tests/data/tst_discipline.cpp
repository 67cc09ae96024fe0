#include "data/Discipline.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QTest>

#include <memory>

// Who is one caution away from a suspension and who sits out the next game, from the
// championship's games in date order.
class DisciplineTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    int camp = 0;
    int rossi = 0;
    int games = 0; // games added so far, dated a week apart

    // A game with the players' cautions ("A") and sendings-off ("E"), e.g. {{rossi, "AA"}}.
    void game(const QList<QPair<int, QString>> &events)
    {
        const int id =
            fx->addGame(2024, camp, QDate(2024, 9, 1).addDays(7 * games++).toString(Qt::ISODate));
        for (const auto &[player, codes] : events)
            for (const QChar code : codes)
                fx->addGameRow(id, player,
                               code == u'A' ? QStringLiteral("AMM") : QStringLiteral("ESP"));
    }
    data::Discipline standing(int player)
    {
        return data::disciplines(2024, camp).value(player, data::Discipline::Clear);
    }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        camp = fx->addChampionship(QStringLiteral("SERIE A"));
        rossi = fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2024, camp);
        games = 0;
    }
    void cleanup() { fx.reset(); }

    // Cautions one a game; the standing after each game, in order.
    void cautionsLeadToSuspensions_data()
    {
        QTest::addColumn<QString>("thresholds"); // empty: the default
        QTest::addColumn<QString>("games");      // per game: "A" a caution, "E" sent off, "-" none
        QTest::addColumn<QString>("standings");  // per game: "c" clear, "w" warned, "s" suspended
        QTest::newRow("default 5") << ""
                                   << "AAAAA--"
                                   << "cccwscc";
        QTest::newRow("5 then 4") << "5,4"
                                  << "AAAAA-AAA-A"
                                  << "cccwscccwws";
        QTest::newRow("the last repeats") << "2,1"
                                          << "A-A-A-A"
                                          << "wwscscs";
        QTest::newRow("sent off: the next game only") << ""
                                                      << "E--"
                                                      << "scc";
        QTest::newRow("not counted") << "none"
                                     << "AAAAAAE-"
                                     << "ccccccsc";
    }
    void cautionsLeadToSuspensions()
    {
        QFETCH(QString, thresholds);
        QFETCH(QString, games);
        QFETCH(QString, standings);
        if (!thresholds.isEmpty())
            data::saveCautionThresholds(camp, thresholds == QLatin1String("none") ? QString()
                                                                                  : thresholds);
        QString seen;
        for (const QChar g : games) {
            game(g == u'-' ? QList<QPair<int, QString>>{}
                           : QList<QPair<int, QString>>{{rossi, QString(g)}});
            const data::Discipline d = standing(rossi);
            seen += d == data::Discipline::Warned      ? u'w'
                    : d == data::Discipline::Suspended ? u's'
                                                       : u'c';
        }
        QCOMPARE(seen, standings);
    }

    // Another championship's games and invalid rows do not count.
    void onlyThisChampionshipsValidRows()
    {
        const int other = fx->addChampionship(QStringLiteral("COPPA"));
        for (int i = 0; i < 4; ++i)
            game({{rossi, QStringLiteral("A")}});
        QCOMPARE(standing(rossi), data::Discipline::Warned);
        const int cup = fx->addGame(2024, other, QStringLiteral("2025-01-01"));
        fx->addGameRow(cup, rossi, QStringLiteral("AMM"));
        const int freed = fx->addGame(2024, camp, QStringLiteral("2025-01-02"));
        fx->addGameRow(freed, rossi, QStringLiteral("AMM"), {}, 0);
        QCOMPARE(standing(rossi), data::Discipline::Warned);
    }

    // Going into a game, the games from it on do not count: a player sent off in the game
    // before sits it out, whatever came after.
    void standingGoingIntoAGame()
    {
        game({{rossi, QStringLiteral("E")}});
        game({});
        const int third = fx->addGame(2024, camp, QStringLiteral("2024-12-01"));
        QCOMPARE(standing(rossi), data::Discipline::Clear);
        const int second = fx->scalar(QStringLiteral("SELECT IdGara FROM Gare WHERE Data=?"),
                                      {QDate(2024, 9, 8).toString(Qt::ISODate)})
                               .toInt();
        QCOMPARE(data::disciplines(2024, camp, second).value(rossi), data::Discipline::Suspended);
        QCOMPARE(data::disciplines(2024, camp, third).value(rossi, data::Discipline::Clear),
                 data::Discipline::Clear);
    }

    void thresholdsAreChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one") << "5" << true;
        QTest::newRow("list with blanks") << " 5, 4 ,3" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("zero") << "5,0" << false;
        QTest::newRow("empty part") << "5,,3" << false;
        QTest::newRow("letters") << "cinque" << false;
    }
    void thresholdsAreChecked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QCOMPARE(data::parseThresholds(typed).has_value(), valid);
    }
};

VELMORA_TEST(DisciplineTest)
#include "tst_discipline.moc"
