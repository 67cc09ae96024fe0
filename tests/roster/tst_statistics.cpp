/*
 * Checks the figures that the Form1 roster grid computes from game rows. Each test uses the
 * Fixture to build a season, a championship, enrolments, games and rows, then opens a fresh Form1
 * and reads grid cells. oneGame is table-driven: each data row gives a list of (Tipo, minute)
 * pairs for one game, that game's added time, and the seven figures expected. After the row is
 * clicked, the player card must show the same seven figures. The other tests cover rows that are
 * not valid, rows of another enrolment, players with no rows and recomputing on refresh.
 */
#include "roster/Form1.h"
#include "roster/PlayerCard.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using Rows = QList<QPair<QString, QVariant>>; // Tipo, Min

class StatisticsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Id of the championship that init creates. Every test puts its enrolments and games in it,
    // with season 2010.
    int camp = 0;

    // The roster's seven figures of row 1: Pres, Reti, Amm, Esp., S.av, S.fa, Min.g.
    static QStringList figures(const Form1 &form, int row = 1)
    {
        QStringList f;
        // Columns 5 to 8 and 10 to 12. Column 9, the suspensions, is skipped, so it is never part
        // of these seven figures.
        for (int c : {5, 6, 7, 8, 10, 11, 12})
            f << form.Fgrid->TextMatrix(row, c);
        return f;
    }

private slots:
    void init()
    {
        // A new Fixture for each test function and for each data row, so no rows are carried over
        // from one case to the next.
        fx = std::make_unique<Fixture>();
        fx->addSeason(2010);
        camp = fx->addChampionship(QStringLiteral("Serie D"));
    }
    void cleanup()
    {
        // Checked before the fixture is released, so a test that leaves a window open fails here.
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void oneGame_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("addedTime");
        QTest::addColumn<QStringList>("expected");
        // A starter counts 90 minutes; the 4 added minutes are not included.
        QTest::newRow("starter") << Rows{{"TIT", {}}} << 4
                                 << QStringList{"1", "0", "0", "0", "0", "0", "90"};
        // Coming off at 70 counts exactly 70 minutes, again without the added time.
        QTest::newRow("starter off at 70") << Rows{{"TIT", {}}, {"SA", 70}} << 4
                                           << QStringList{"1", "0", "0", "0", "1", "0", "70"};
        // 24 = 90 + 4 added minutes − 70, the minute of coming on.
        QTest::newRow("on at 70") << Rows{{"SF", 70}} << 4
                                  << QStringList{"1", "0", "0", "0", "0", "1", "24"};
        // The expected 23 matches 80 − 60 + 3 added minutes. S.av and S.fa are both 1 in the same
        // game.
        QTest::newRow("on at 60, off at 80")
            << Rows{{"SF", 60}, {"SA", 80}} << 3 << QStringList{"1", "0", "0", "0", "1", "1", "23"};
        QTest::newRow("two goals and both cards")
            << Rows{{"TIT", {}}, {"RETE", 10}, {"RETE", 55}, {"AMM", {}}, {"ESP", {}}} << 4
            << QStringList{"1", "2", "1", "1", "0", "0", "90"};
        QTest::newRow("bench only")
            << Rows{{"RIS", {}}} << 4 << QStringList{"0", "0", "0", "0", "0", "0", "0"};
        // With no minute, coming on counts the whole game: 90 + 5 = 95.
        QTest::newRow("on with no minute")
            << Rows{{"SF", {}}} << 5 << QStringList{"1", "0", "0", "0", "0", "1", "95"};
        // With no minute, coming off counts 0 minutes, but it still counts as one S.av.
        QTest::newRow("off with no minute")
            << Rows{{"TIT", {}}, {"SA", {}}} << 4 << QStringList{"1", "0", "0", "0", "1", "0", "0"};
        // Lower-case codes match nothing, so even the row with a minute leaves every figure at 0.
        QTest::newRow("codes are case-sensitive") << Rows{{"tit", {}}, {"Rete", 3}} << 4
                                                  << QStringList{"0", "0", "0", "0", "0", "0", "0"};
    }
    void oneGame()
    {
        QFETCH(Rows, rows);
        QFETCH(int, addedTime);
        QFETCH(QStringList, expected);
        // The game's date is fixed; only its added time changes between data rows.
        const int gio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2010, camp);
        const int game = fx->addGame(2010, camp, QStringLiteral("2010-09-05"), addedTime);
        for (const auto &[tipo, minute] : rows)
            fx->addGameRow(game, gio, tipo, minute);

        Form1 form;
        QVERIFY(drive::activate(form));
        QCOMPARE(figures(form), expected);
        // The card copies the figures from the roster.
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        const QStringList card{form.card->TxtPresenze->text(), form.card->TxtReti->text(),
                               form.card->TxtAmm->text(),      form.card->TxtEsp->text(),
                               form.card->TxtSostA->text(),    form.card->TxtSostF->text(),
                               form.card->TxtMin->text()};
        QCOMPARE(card, expected);
    }

    // Only this enrolment's valid rows count, over every game.
    void onlyValidRowsOfThisEnrolmentCount()
    {
        const int person = fx->addPerson(QStringLiteral("ROSSI"), QStringLiteral("1990-01-31"));
        const int gio = fx->enrol(person, 2010, camp);
        const int other = fx->addChampionship(QStringLiteral("Coppa"));
        const int sameManElsewhere = fx->enrol(person, 2010, other);
        // Added time is 2 for g1, 6 for g2 and 0 for the cup game.
        const int g1 = fx->addGame(2010, camp, QStringLiteral("2010-09-05"), 2);
        const int g2 = fx->addGame(2010, camp, QStringLiteral("2010-09-12"), 6);
        const int cup = fx->addGame(2010, other, QStringLiteral("2010-09-15"), 0);

        fx->addGameRow(g1, gio, QStringLiteral("TIT"));
        fx->addGameRow(g1, gio, QStringLiteral("RETE"), 30);
        fx->addGameRow(g2, gio, QStringLiteral("SF"), 46); // 90 + 6 - 46 = 50
        fx->addGameRow(g2, gio, QStringLiteral("RETE"), 80);
        fx->addGameRow(g2, gio, QStringLiteral("TIT"), QVariant(), 0); // freed: never counted
        fx->addGameRow(g2, gio, QStringLiteral("ESP"), QVariant(), 0);
        // The same person enrolled in Coppa. These rows belong to the other enrolment and must not
        // reach the Serie D figures.
        fx->addGameRow(cup, sameManElsewhere, QStringLiteral("TIT"));
        fx->addGameRow(cup, sameManElsewhere, QStringLiteral("AMM"));

        Form1 form;
        QVERIFY(drive::activate(form));
        // 2 appearances (start in g1, on in g2). 2 goals, at 30 and 80. The ESP row is not valid,
        // so expulsions stay 0. Minutes are 90 from g1 plus 50 from g2, which is 140; g1's 2 added
        // minutes are not counted for a starter.
        QCOMPARE(figures(form), (QStringList{"2", "2", "0", "0", "0", "1", "140"}));
        // The birth date given as year-month-day is shown as day/month/year.
        QCOMPARE(form.Fgrid->TextMatrix(1, 3), QStringLiteral("31/01/1990"));
        // Choosing Coppa reloads the roster for the other enrolment: one start, one caution, and
        // 90 minutes because that game has 0 added time.
        QVERIFY(drive::choose(*form.ComboCamp, QStringLiteral("Coppa")));
        QCOMPARE(figures(form), (QStringList{"1", "0", "1", "0", "0", "0", "90"}));
    }

    void playerNeverLinedUpShowsZeros()
    {
        fx->enrol(fx->addPerson(QStringLiteral("BIANCHI"), QStringLiteral("2001-07-05")), 2010,
                  camp);
        fx->enrol(fx->addPerson(QStringLiteral("VERDI")), 2010, camp);
        Form1 form;
        // No drive::activate call: the grid is already filled when the form is constructed.
        QCOMPARE(figures(form, 1), QStringList(7, "0"));
        QCOMPARE(figures(form, 2), QStringList(7, "0"));
        QCOMPARE(form.Fgrid->TextMatrix(1, 3), QStringLiteral("05/07/2001"));
        // The second player has no birth date, so the cell is empty.
        QCOMPARE(form.Fgrid->TextMatrix(2, 3), QString());
        QCOMPARE(form.Fgrid->TextMatrix(1, 9), QString()); // suspensions never saved
    }

    // The roster's figures follow the rows at every refresh.
    void refreshRecomputes()
    {
        const int gio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2010, camp);
        const int game = fx->addGame(2010, camp);
        Form1 form;
        QCOMPARE(form.Fgrid->TextMatrix(1, 5), QStringLiteral("0"));
        // This row is added after the form has read the roster, so the grid still shows 0 until it
        // reads again.
        fx->addGameRow(game, gio, QStringLiteral("TIT"));
        // Clicking Opt_1 makes the form read the roster again, and the new row is picked up.
        form.Opt_1->click();
        QCOMPARE(form.Fgrid->TextMatrix(1, 5), QStringLiteral("1"));
        QCOMPARE(form.Fgrid->TextMatrix(1, 12), QStringLiteral("90"));
    }
};

VELMORA_TEST(StatisticsTest)
#include "tst_statistics.moc"
