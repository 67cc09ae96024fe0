/*
 * Tests FrmFormGara, the window that edits one game's line-up. Each test gets a fresh Fixture, a
 * Club seeded on it and a MsgRecorder, and seeds DatiGare rows through addGameRow. It then opens
 * the window, calls Carica with the game and its name, and drives the lists by double-clicks.
 * Results are checked against three things: the entries shown, the questions recorded with the
 * answers queued for them, and the DatiGare rows as Club::rows and Club::freed render them.
 */
#include "app/Module1.h"
#include "data/Certificates.h"
#include "lineups/FrmFormGara.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include "Club.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

// The line-up of one game: what Carica loads and which rows it leaves alone.
class FrmFormGaraTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Club keeps a reference to the fixture and selects season 2024 of SERIE D in Module1, so it
    // is built after the fixture in init.
    std::unique_ptr<Club> club;
    std::unique_ptr<MsgRecorder> msgs;

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        club = std::make_unique<Club>(*fx);
        msgs = std::make_unique<MsgRecorder>();
    }
    // Teardown runs in reverse order of creation: the club holds a reference to the fixture, so it
    // must go before fx.reset, and no window may outlive a test.
    void cleanup()
    {
        msgs.reset();
        club.reset();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void caricaShowsThisGamesLineupOnly()
    {
        // A second game of the same season and championship; none of its rows may appear in this
        // game's lists.
        const int other = fx->addGame(2024, club->serieD, QStringLiteral("2024-08-25"));
        fx->addGameRow(club->game, club->rossi, QStringLiteral("TIT"));
        fx->addGameRow(club->game, club->conti, QStringLiteral("RIS"));
        // Only the TIT and RIS rows of club->game are expected in the lists: the RETE row at
        // minute 20 shows nowhere, and Esposito's TIT row, added with a trailing 0, is absent from
        // ListTit.
        fx->addGameRow(club->game, club->amato, QStringLiteral("RETE"), 20);
        fx->addGameRow(club->game, club->esposito, QStringLiteral("TIT"), {}, 0);
        fx->addGameRow(other, club->bianchi, QStringLiteral("TIT"));
        fx->addGameRow(other, club->zanetti, QStringLiteral("RIS"));

        FrmFormGara w;
        // Before Carica, the title ends at the colon and the labels carry no counts; Carica
        // appends the game's name and a count per list, e.g. one starter gives "TITOLARI (1)".
        QCOMPARE(w.windowTitle(), QStringLiteral("VELMORA - FORMAZIONE: "));
        QCOMPARE(w.lblGio->text(), QStringLiteral("GIOCATORI"));
        QCOMPARE(w.lblTit->text(), QStringLiteral("TITOLARI"));
        QCOMPARE(w.lblRis->text(), QStringLiteral("RISERVE"));
        w.Carica(club->game, QStringLiteral("CASA - OSPITI"));
        QCOMPARE(w.windowTitle(), QStringLiteral("VELMORA - FORMAZIONE: CASA - OSPITI"));
        // List1 still holds all six players of the selected season, including Rossi and Conti, who
        // are already in the line-up.
        QCOMPARE(entries(*w.List1), Club::roster());
        QCOMPARE(entries(*w.ListTit), QStringList{"A - ROSSI MARIO"});
        QCOMPARE(entries(*w.ListRis), QStringList{"C - CONTI PAOLO"});
        QCOMPARE(w.lblTit->text(), QStringLiteral("TITOLARI (1)"));
        QCOMPARE(w.lblRis->text(), QStringLiteral("RISERVE (1)"));
        QVERIFY(msgs->calls.isEmpty());
    }

    // A player sent off in the last game sits out the next: marked in red, and put among the
    // starters only on the user's word; one cautioned four times is marked in orange. An
    // expired certificate asks for either list.
    void suspendedOrUncertifiedAsk_data()
    {
        QTest::addColumn<bool>("starter");
        QTest::addColumn<bool>("yes");
        QTest::newRow("starter, yes") << true << true;
        QTest::newRow("starter, no") << true << false;
        QTest::newRow("reserve") << false << true;
    }
    void suspendedOrUncertifiedAsk()
    {
        QFETCH(bool, starter);
        QFETCH(bool, yes);
        // This earlier game is dated a week before the game lined up, so its ESP and four AMM rows
        // count as the previous game's cards.
        const int earlier = fx->addGame(2024, club->serieD, QStringLiteral("2024-08-01"));
        fx->addGameRow(earlier, club->rossi, QStringLiteral("ESP"));
        for (int i = 0; i < 4; ++i)
            fx->addGameRow(earlier, club->conti, QStringLiteral("AMM"));
        // the game being lined up is the next one
        fx->sql(QStringLiteral("UPDATE Gare SET Data='2024-08-08' WHERE IdGara=?"), {club->game});
        // An expiry date long past, so Amato's certificate reads as expired on the date shown in
        // the tooltip.
        data::saveCertificateExpiry(club->personOf(club->amato), QDate(2020, 1, 31));

        FrmFormGara w;
        w.Carica(club->game, QStringLiteral("CASA - OSPITI"));
        QVERIFY(drive::activate(w));
        const auto entry = [&](const QString &text) {
            return w.List1->findItems(text, Qt::MatchExactly).value(0);
        };
        QCOMPARE(entry("A - ROSSI MARIO")->foreground().color(), QColor(Qt::red));
        QCOMPARE(entry("A - ROSSI MARIO")->toolTip(),
                 QStringLiteral("Squalificato per la prossima gara"));
        // Four cautions give the Grid::markSoon colour rather than red.
        QCOMPARE(entry("C - CONTI PAOLO")->foreground().color(), Grid::markSoon);
        QCOMPARE(entry("D - AMATO LINO")->toolTip(),
                 QStringLiteral("Certificato medico scaduto il 31/01/2020"));

        (starter ? w.OptTit : w.OptRis)->click();
        // In the reserve row the suspension asks nothing, so Rossi enters ListRis without a
        // question, and yes is true there so the contains check holds.
        msgs->answers << (yes ? ui::Answer::Yes : ui::Answer::No);
        QVERIFY(drive::doubleClickEntry(*w.List1, QStringLiteral("A - ROSSI MARIO")));
        QCOMPARE(msgs->calls.size(), starter ? 1 : 0);
        if (starter)
            QCOMPARE(msgs->last().text, QStringLiteral("ROSSI MARIO è squalificato per la "
                                                       "prossima gara: inserirlo tra i "
                                                       "titolari?"));
        QCOMPARE(entries(starter ? *w.ListTit : *w.ListRis).contains("A - ROSSI MARIO"), yes);

        // The certificate question comes for starters and reserves alike, so the recorded calls
        // are cleared to count it alone.
        msgs->clear();
        msgs->answers << (yes ? ui::Answer::Yes : ui::Answer::No);
        QVERIFY(drive::doubleClickEntry(*w.List1, QStringLiteral("D - AMATO LINO")));
        QCOMPARE(msgs->texts(), QStringList{"Il certificato medico di AMATO LINO è scaduto il "
                                            "31/01/2020: inserirlo nella formazione?"});
        QCOMPARE(entries(starter ? *w.ListTit : *w.ListRis).contains("D - AMATO LINO"), yes);
        w.close();
    }

    // A row of this game written under another season is not in the list, so withdrawing
    // must not take it in place of the one shown.
    void withdrawLeavesRowsTheListDoesNotShow()
    {
        // A row for this game and player written under season 2023; by rowid it is the first row,
        // and it must stay valid.
        fx->sql(QStringLiteral("INSERT INTO DatiGare (Valid,IdGara,Stagione,Camp,IdGio,Tipo) "
                               "VALUES (1,?,2023,?,?,'TIT')"),
                {club->game, club->serieD, club->conti});
        fx->addGameRow(club->game, club->conti, QStringLiteral("TIT"));
        QStringList expected = Club::rows(QStringLiteral("DatiGare"));
        // Only the second row, the 2024 TIT row shown in ListTit, is expected freed, with Valid
        // turned to 0 and every other column kept.
        expected[1] = Club::freed(expected[1]);

        FrmFormGara w;
        w.Carica(club->game, QStringLiteral("CASA - OSPITI"));
        QVERIFY(drive::activate(w));
        QCOMPARE(entries(*w.ListTit), QStringList{"C - CONTI PAOLO"});
        // Double-clicking a line-up entry withdraws it; with no goals, cards or substitutions the
        // withdrawal asks nothing.
        QVERIFY(drive::doubleClickEntry(*w.ListTit, QStringLiteral("C - CONTI PAOLO")));
        QVERIFY(msgs->calls.isEmpty());
        QCOMPARE(Club::rows(QStringLiteral("DatiGare")), expected);
        QCOMPARE(w.ListTit->count(), 0);
        w.close();
    }

    // A starter who scored twice and went off, or a reserve who came on and was cautioned:
    // withdrawn from the line-up, his goals, cards and substitutions go with him when the
    // user says so, in the same step; No keeps everything.
    void withdrawingAPlayerWithEventsAsks_data()
    {
        QTest::addColumn<bool>("starter");
        QTest::addColumn<bool>("yes");
        QTest::newRow("starter, yes") << true << true;
        QTest::newRow("starter, no") << true << false;
        QTest::newRow("reserve who came on, yes") << false << true;
        QTest::newRow("reserve who came on, no") << false << false;
    }
    void withdrawingAPlayerWithEventsAsks()
    {
        QFETCH(bool, starter);
        QFETCH(bool, yes);
        const int g = club->game;
        fx->addGameRow(g, club->conti, QStringLiteral("TIT"));
        fx->addGameRow(g, club->conti, QStringLiteral("RETE"), 10);
        fx->addGameRow(g, club->conti, QStringLiteral("RETE"), 30);
        fx->addGameRow(g, club->conti, QStringLiteral("SA"), 75);
        fx->addGameRow(g, club->amato, QStringLiteral("RIS"));
        fx->addGameRow(g, club->amato, QStringLiteral("SF"), 75);
        fx->addGameRow(g, club->amato, QStringLiteral("AMM"));
        fx->addGameRow(g, club->rossi, QStringLiteral("TIT"));
        fx->addGameRow(g, club->rossi, QStringLiteral("RETE"), 50);
        const QStringList before = Club::rows(QStringLiteral("DatiGare"));
        QStringList expected = before;
        // In rowid order, indices 0-3 are Conti's TIT, two RETE and SA rows, and 4-6 are Amato's
        // RIS, SF and AMM; Rossi's rows 7-8 are never touched.
        const QList<int> his = starter ? QList<int>{0, 1, 2, 3} : QList<int>{4, 5, 6};
        // With Yes, all of the player's rows, line-up and events, are freed together; with No, the
        // table stays as before and the entry stays in the list.
        if (yes)
            for (int i : his)
                expected[i] = Club::freed(expected[i]);

        FrmFormGara w;
        w.Carica(g, QStringLiteral("CASA - OSPITI"));
        QVERIFY(drive::activate(w));
        msgs->answers << (yes ? ui::Answer::Yes : ui::Answer::No);
        QListWidget &list = starter ? *w.ListTit : *w.ListRis;
        const QString entry =
            starter ? QStringLiteral("C - CONTI PAOLO") : QStringLiteral("D - AMATO LINO");
        QVERIFY(drive::doubleClickEntry(list, entry));

        QCOMPARE(msgs->texts(),
                 QStringList{"Il GIOCATORE ha reti, cartellini o sostituzioni in questa GARA: "
                             "eliminarli insieme alla formazione?"});
        QCOMPARE(msgs->last().buttons, ui::Buttons::YesNo);
        // The question defaults to its second button, so only an explicit Yes removes the events.
        QVERIFY(msgs->last().defaultSecond);
        QCOMPARE(Club::rows(QStringLiteral("DatiGare")), expected);
        QCOMPARE(entries(list).contains(entry), !yes);
        w.close();
    }
};

VELMORA_TEST(FrmFormGaraTest)
#include "tst_formgara.moc"
