/*
 * Tests the games list window FormGare against a fresh GameClub fixture per test: each test writes
 * games and game rows through club->fx, opens the list, drives it with clicks and checks the grid,
 * the message boxes and the store. MsgRecorder records the boxes shown and answers them from its
 * queued answers. ModalHook records which modal windows open and runs a test's callback inside
 * them, so a test can act in the editor, formation or line-up window before control returns to the
 * list. cleanup requires that no window is left, so each test closes what it opened, and some
 * tests reach the list from the main window Form1 instead.
 */
#include "GameClub.h"
#include "games/FormGare.h"
#include "games/FrmGare.h"
#include "lineups/FrmFormGara.h"
#include "lineups/FrmFormazione.h"
#include "roster/Form1.h"
#include "support/Drive.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

class FormGareTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GameClub> club;

    // Writes a game straight into Gare for the fixture's championship, with Recupero fixed at 3
    // and the season defaulting to 2010. It returns the game's id, read back as the largest
    // IdGara. A null QVariant for a team or a goal count binds as NULL, which is how the list's
    // empty cells are produced.
    int addGame(const QVariant &date, const QVariant &teamA, const QVariant &teamB,
                const QVariant &goalsA, const QVariant &goalsB, int season = 2010)
    {
        club->fx.sql(QStringLiteral("INSERT INTO Gare (Stagione,Camp,Data,SqA,SqB,GolA,GolB,"
                                    "Recupero) VALUES (?,?,?,?,?,?,?,3)"),
                     {season, club->camp, date, teamA, teamB, goalsA, goalsB});
        return club->fx.scalar(QStringLiteral("SELECT max(IdGara) FROM Gare")).toInt();
    }
    // Reads one grid row's texts from column 1 onward, leaving out the fixed column 0; on row 0
    // this gives the column titles.
    QStringList row(const Grid &grid, int r)
    {
        QStringList cells;
        for (int c = 1; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

private slots:
    // A fresh fixture for each test, so the ids and row counts in the checks start from the same
    // data.
    void init() { club = std::make_unique<GameClub>(); }
    void cleanup()
    {
        // Fails the test if any window is still open, which is why each test closes what it opened
        // before returning.
        QVERIFY(club->fx.noWindowsLeft());
        club.reset();
    }

    // Games are ordered by date and, on one date, by id: the two 12/09 games come out as early
    // then sameDay because early was inserted first, and the 03/10 game follows them.
    void gamesByDateThenId()
    {
        const int late = addGame("2010-10-03", "VELMORA", "ROVIGO", 2, 1);
        const int early = addGame("2010-09-12", "ASTI", "", QVariant(), QVariant());
        const int sameDay = addGame("2010-09-12", "PAVIA", "VELMORA", 0, 0);
        addGame("2010-09-19", "ALTRA", "STAGIONE", 1, 1, 2009); // another season

        FormGare list;
        // The title names the season as 2010-11 from the fixture's 2010 season, followed by the
        // championship.
        QCOMPARE(list.windowTitle(), QStringLiteral("VELMORA - GARE STAGIONE 2010-11 Juniores"));
        // The header plus the three 2010 games; the 2009 game is left out of this season's list.
        QCOMPARE(list.Fgrid->Rows(), 4);
        QCOMPARE(row(*list.Fgrid, 0),
                 (QStringList{"ID", "Data", "Partita", "SqB", "RIS.", "GolB"}));
        // A game with an empty SqB and Null goals is still listed: Partita joins the teams as
        // "ASTI - ", the score shows " - " and GolB stays empty.
        QCOMPARE(row(*list.Fgrid, 1),
                 (QStringList{QString::number(early), "12/09/2010", "ASTI - ", "", " - ", ""}));
        // Same date as early but a larger id, so it follows early; the score joins GolA and GolB
        // as "0 - 0".
        QCOMPARE(row(*list.Fgrid, 2), (QStringList{QString::number(sameDay), "12/09/2010",
                                                   "PAVIA - VELMORA", "VELMORA", "0 - 0", "0"}));
        QCOMPARE(row(*list.Fgrid, 3), (QStringList{QString::number(late), "03/10/2010",
                                                   "VELMORA - ROVIGO", "ROVIGO", "2 - 1", "1"}));
        // The second team and goals stay behind the joined columns.
        QVERIFY(!columnShown(*list.Fgrid, 4));
        QVERIFY(!columnShown(*list.Fgrid, 6));
        // Grid column 3 is Partita, the joined teams, which stays visible.
        QVERIFY(columnShown(*list.Fgrid, 3));
    }

    // Each of these buttons acts on the selected game, so each must refuse when the list has no
    // game row.
    void nothingSelectedOnAnEmptyList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("open") << "BtnRicGara";
        QTest::newRow("delete") << "BtnEliGara";
        QTest::newRow("line-up") << "BtnFormazione";
    }
    void nothingSelectedOnAnEmptyList()
    {
        QFETCH(QString, button);
        // Only a 2009 game exists, so the 2010 list holds the header row alone.
        addGame("2010-09-19", "ALTRA", "STAGIONE", 1, 1, 2009);
        FormGare list;
        MsgRecorder rec;
        ModalHook modal;
        QVERIFY(drive::activate(list));
        QCOMPARE(list.Fgrid->Rows(), 1);
        // The button is found by its object name, so the data column must match the names the form
        // gives its buttons.
        list.findChild<QPushButton *>(button)->click();
        // Exactly one information box, no modal window opened, and the 2009 game still in the
        // store.
        QCOMPARE(rec.calls.size(), 1);
        QCOMPARE(rec.last().text, QStringLiteral("Selezionare una GARA"));
        QCOMPARE(rec.last().title, QStringLiteral("AVVISO"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        QVERIFY(modal.shown.isEmpty());
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 1);
        list.close();
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered no") << false;
        QTest::newRow("answered yes") << true;
    }
    void deletion()
    {
        QFETCH(bool, yes);
        // Two games: gone, the later one, is the second data row and gets one row of each of six
        // types at minute 30; kept gets a single TIT row.
        const int kept = club->game(QStringLiteral("2010-09-05"));
        const int gone = club->game(QStringLiteral("2010-09-12"));
        for (const char *tipo : {"TIT", "RETE", "AMM", "SF", "SA", "RIS"})
            club->fx.addGameRow(gone, club->players.at(0), QString::fromLatin1(tipo), 30);
        club->fx.addGameRow(kept, club->players.at(1), QStringLiteral("TIT"));

        FormGare list;
        MsgRecorder rec;
        // The queued answer replies to the deletion confirmation.
        rec.answers << (yes ? ui::Answer::Yes : ui::Answer::No);
        QVERIFY(drive::activate(list));
        // Row 2 is the 12/09 game, gone, since the list sorts by date.
        QVERIFY(drive::clickRow(*list.Fgrid, 2));
        list.BtnEliGara->click();

        QCOMPARE(rec.calls.at(0).text, QStringLiteral("GARA ID N° %1 ?").arg(gone));
        QCOMPARE(rec.calls.at(0).title, QStringLiteral("CONFERMI ELIMINAZIONE"));
        // The confirmation defaults to its second button, so No is the default answer.
        QVERIFY(rec.calls.at(0).defaultSecond);
        QCOMPARE(rec.calls.at(0).icon, ui::Icon::Question);
        QCOMPARE(rec.calls.at(0).buttons, ui::Buttons::YesNo);
        // Answered No: the confirmation is the only box, and the game, its six rows and the list's
        // header plus two rows are as before.
        if (!yes) {
            QCOMPARE(rec.calls.size(), 1);
            QCOMPARE(club->fx.count(QStringLiteral("Gare")), 2);
            QCOMPARE(club->rows(gone).size(), 6);
            QCOMPARE(list.Fgrid->Rows(), 3);
        } else {
            // Answered Yes: a success box with an empty title follows the confirmation.
            QCOMPARE(rec.last().text, QStringLiteral("GARA eliminata con successo"));
            QCOMPARE(rec.last().icon, ui::Icon::Information);
            QCOMPARE(rec.last().title, QString());
            QCOMPARE(club->fx.count(QStringLiteral("Gare"), QStringLiteral("IdGara=?"), {gone}), 0);
            // Every row of the game is freed for reuse, none removed; the other game's stay.
            QCOMPARE(club->fx.count(QStringLiteral("DatiGare"), QStringLiteral("IdGara=?"), {gone}),
                     6);
            QVERIFY(club->rows(gone).isEmpty());
            QCOMPARE(club->rows(kept).size(), 1);
            // The list is read again and holds only the kept game's id in column 1.
            QCOMPARE(entries(*list.Fgrid, 1), QStringList{QString::number(kept)});
        }
        list.close();
    }

    // The store refuses the removal half-way: the game and its rows stay as they were.
    void deletionIsAllOrNothing()
    {
        // Deletes from Gare are refused with the text "partita bloccata", and the list shows the
        // store's own text under the title Errore.
        const int game = club->game();
        club->fx.addGameRow(game, club->players.at(0), QStringLiteral("TIT"));
        club->fx.refuse(QStringLiteral("keep"), QStringLiteral("BEFORE DELETE ON Gare"),
                        QStringLiteral("partita bloccata"));
        FormGare list;
        MsgRecorder rec;
        rec.answers << ui::Answer::Yes;
        QVERIFY(drive::activate(list));
        QVERIFY(drive::clickRow(*list.Fgrid, 1));
        list.BtnEliGara->click();
        QCOMPARE(rec.last().text, QStringLiteral("partita bloccata"));
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 1);
        // The game's single TIT row still reads back, so the freeing of its rows did not stay
        // either.
        QCOMPARE(club->rows(game), QStringList{QStringLiteral("TIT %1").arg(club->players.at(0))});
        // Header plus the game: the list still shows it.
        QCOMPARE(list.Fgrid->Rows(), 2);
        list.close();
    }

    void deletionOfAGameGoneMeanwhile()
    {
        const int game = club->game();
        club->fx.addGameRow(game, club->players.at(0), QStringLiteral("TIT"));
        FormGare list;
        MsgRecorder rec;
        rec.answers << ui::Answer::Yes;
        // The game leaves the store after the list has loaded it but before it is shown, so the
        // grid still offers it to click.
        club->fx.sql(QStringLiteral("DELETE FROM Gare"));
        QVERIFY(drive::activate(list));
        QVERIFY(drive::clickRow(*list.Fgrid, 1));
        list.BtnEliGara->click();
        // The failed delete reports "Durante l'eliminazione" under Errore with no icon, and the
        // list, read again, has only its header.
        QCOMPARE(rec.last().text, QStringLiteral("Durante l'eliminazione"));
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(rec.last().icon, ui::Icon::None);
        QVERIFY(club->rows(game).isEmpty());
        QCOMPARE(list.Fgrid->Rows(), 1);
        list.close();
    }

    // The editor opens on the clicked game, by the button or by a double click, and the
    // list is read again when it closes.
    void openingAGame_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("button") << false;
        QTest::newRow("double click") << true;
    }
    void openingAGame()
    {
        QFETCH(bool, doubleClick);
        club->game(QStringLiteral("2010-09-05"));
        const int second = club->game(QStringLiteral("2010-09-12"));
        FormGare list;
        ModalHook modal;
        QString title;
        // Runs while the editor is modal: it keeps the editor's title and adds a third game, so
        // the 4 rows afterwards, header plus three games, show the list was read again.
        modal.on<FrmGare>([&](FrmGare &editor) {
            title = editor.windowTitle();
            club->game(QStringLiteral("2010-09-19"));
        });
        QVERIFY(drive::activate(list));
        if (doubleClick) {
            // Row 2 is the 12/09 game, whose id the editor's title must carry.
            QVERIFY(drive::doubleClickRow(*list.Fgrid, 2));
        } else {
            QVERIFY(drive::clickRow(*list.Fgrid, 2));
            list.BtnRicGara->click();
        }
        QCOMPARE(modal.shown, QStringList{"FrmGare"});
        QCOMPARE(title, QStringLiteral("VELMORA - MODIFICA GARA ID N° %1").arg(second));
        QCOMPARE(list.Fgrid->Rows(), 4);
        list.close();
    }

    // Back from the editor the list has the keyboard, on the game just written or opened.
    void backOnTheListAfterTheEditor_data()
    {
        QTest::addColumn<bool>("newGame");
        QTest::newRow("new") << true;
        QTest::newRow("opened") << false;
    }
    void backOnTheListAfterTheEditor()
    {
        QFETCH(bool, newGame);
        club->game(QStringLiteral("2010-09-05"));
        const int third = club->game(QStringLiteral("2010-09-19"));
        MsgRecorder msg;
        ModalHook modal;
        // The game expected under the cursor: the opened row 2 is the 19/09 game, third; a new
        // game replaces it.
        int current = third;
        modal.on<FrmGare>([&](FrmGare &editor) {
            QVERIFY(drive::activate(editor));
            if (newGame)
                current = club->game(QStringLiteral("2010-09-12"));
            editor.close();
        });
        FormGare list;
        QVERIFY(drive::activate(list));
        if (newGame) {
            list.BtnInsGara->click();
        } else {
            QVERIFY(drive::clickRow(*list.Fgrid, 2));
            list.BtnRicGara->click();
        }
        QCOMPARE(modal.shown.last(), QStringLiteral("FrmGare"));
        // QTRY_COMPARE waits, as the list becomes active again only through later events after the
        // modal editor closes.
        QTRY_COMPARE(QApplication::activeWindow(), &list);
        QCOMPARE(QApplication::focusWidget(), list.Fgrid);
        // The current row's column 1 holds the id of the game just written or opened.
        QCOMPARE(list.Fgrid->TextMatrix(list.Fgrid->Row(), 1), QString::number(current));
        list.close();
    }

    // The teams take the width the window gains; the other columns keep theirs.
    void teamsTakeAWiderWindow()
    {
        club->game();
        FormGare list;
        QVERIFY(drive::activate(list));
        const QHeaderView &header = *list.Fgrid->horizontalHeader();
        // Column 0 is the fixed one: the grid's column c is the header's c - 1.
        QList<int> before;
        // Section sizes by header index, taken before the resize.
        for (int c = 0; c < header.count(); ++c)
            before << header.sectionSize(c);
        list.resize(list.width() + 300, list.height());
        // Header section 2 is grid column 3, Partita: it takes between 250 and 300 of the 300
        // extra pixels.
        QTRY_VERIFY(header.sectionSize(2) > before.at(2) + 250);
        QVERIFY(header.sectionSize(2) <= before.at(2) + 300);
        // Sections 0, 1 and 4 are ID, Data and RIS., which keep their widths; sections 3 and 5 are
        // the hidden SqB and GolB.
        for (int c : {0, 1, 4})
            QCOMPARE(header.sectionSize(c), before.at(c));
        list.close();
    }

    // A new game passes through the season formation first, and starts from the formation
    // as the user left it there.
    void newGamePassesThroughTheFormation()
    {
        club->fx.addFormation(club->players.at(0), QStringLiteral("TIT")); // BIANCHI
        FormGare list;
        ModalHook modal;
        QString title;
        QStringList starters;
        // The formation window opens first; adding ROSSI there before closing is what must reach
        // the editor's starters.
        modal.on<FrmFormazione>([&](FrmFormazione &formation) {
            QVERIFY(drive::activate(formation));
            QVERIFY(drive::clickEntry(*formation.List1, QStringLiteral("C - ROSSI")));
            formation.BtnAdd->click();
            formation.BtnChiudi->click();
        });
        modal.on<FrmGare>([&](FrmGare &editor) {
            title = editor.windowTitle();
            // ComboSost2 lists the starters as read after the formation window closed: BIANCHI
            // from the store, plus ROSSI just added.
            starters = entries(*editor.ComboSost2);
            // A game written while the editor is open makes the list, read again, show header plus
            // one row.
            club->game();
        });
        QVERIFY(drive::activate(list));
        list.BtnInsGara->click();
        QCOMPARE(modal.shown, (QStringList{"FrmFormazione", "FrmGare"}));
        QCOMPARE(title, QStringLiteral("VELMORA - INSERIMENTO GARA"));
        QCOMPARE(starters, (QStringList{"BIANCHI", "ROSSI"}));
        QCOMPARE(list.Fgrid->Rows(), 2);
        // BtnChiudi hides the list.
        list.BtnChiudi->click();
        QVERIFY(!list.isVisible());
    }

    // The line-up window opens on the selected game, named by its teams; the list is not
    // read again afterwards, as the line-up shows nowhere in it.
    void lineUpOfTheSelectedGame()
    {
        // Written directly with both teams so that the line-up title can name them.
        club->fx.sql(QStringLiteral("INSERT INTO Gare (Stagione,Camp,Data,SqA,SqB,GolA,GolB) "
                                    "VALUES (2010,?,'2010-09-05','VELMORA','ASTI',1,0)"),
                     {club->camp});
        const int game = club->fx.scalar(QStringLiteral("SELECT max(IdGara) FROM Gare")).toInt();
        FormGare list;
        ModalHook modal;
        QString title;
        // In the line-up window NERI is added and another game is written before closing, so the
        // list's row count afterwards shows whether it was read again.
        modal.on<FrmFormGara>([&](FrmFormGara &lineup) {
            title = lineup.windowTitle();
            QVERIFY(drive::activate(lineup));
            QVERIFY(drive::clickEntry(*lineup.List1, QStringLiteral("C - NERI")));
            lineup.BtnAdd->click();
            club->game(QStringLiteral("2010-09-12"));
            lineup.close();
        });
        QVERIFY(drive::activate(list));
        QVERIFY(drive::clickRow(*list.Fgrid, 1));
        list.BtnFormazione->click();
        QCOMPARE(title, QStringLiteral("VELMORA - FORMAZIONE: VELMORA - ASTI"));
        // Adding from the line-up wrote a TIT row for NERI, players.at(1), in the selected game.
        QCOMPARE(club->rows(game), QStringList{QStringLiteral("TIT %1").arg(club->players.at(1))});
        // Still header plus one although a second game now exists, so the list was not read again.
        QCOMPARE(list.Fgrid->Rows(), 2);
        list.close();
    }

    void gamesNeedASelection_data()
    {
        QTest::addColumn<bool>("noSeason");
        QTest::newRow("no season") << true;
        QTest::newRow("no championship") << false;
    }
    void gamesNeedASelection()
    {
        QFETCH(bool, noSeason);
        // Removing every season or every championship leaves the main window with nothing
        // selected.
        if (noSeason)
            club->fx.sql(QStringLiteral("DELETE FROM Stagioni"));
        else
            club->fx.sql(QStringLiteral("DELETE FROM Campionati"));
        Form1 form;
        MsgRecorder rec;
        ModalHook modal;
        // One information box and no modal window: the games list does not open without both
        // selections.
        form.BtnGare->click();
        QCOMPARE(rec.texts(), QStringList{"Selezionare prima STAGIONE e CAMPIONATO"});
        QCOMPARE(rec.last().title, QStringLiteral("AVVISO"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        QVERIFY(modal.shown.isEmpty());
    }

    // Back in the main window, the figures no longer count a deleted game.
    void figuresAfterADeletion()
    {
        // ROSSI gets a TIT row and a RETE row at minute 10 in each of two games.
        const int rossi = club->players.at(2);
        const int first = club->game(QStringLiteral("2010-09-05"));
        const int second = club->game(QStringLiteral("2010-09-12"));
        for (int game : {first, second}) {
            club->fx.addGameRow(game, rossi, QStringLiteral("TIT"));
            club->fx.addGameRow(game, rossi, QStringLiteral("RETE"), 10);
        }
        Form1 form;
        QVERIFY(drive::activate(form));
        // ROSSI is the third entry of column 2, which the checks read at grid row 3; before the
        // deletion both games count.
        QCOMPARE(entries(*form.Fgrid, 2).indexOf("ROSSI"), 2);
        QCOMPARE(form.Fgrid->TextMatrix(3, 5), QStringLiteral("2")); // presences
        QCOMPARE(form.Fgrid->TextMatrix(3, 6), QStringLiteral("2")); // goals

        MsgRecorder rec;
        rec.answers << ui::Answer::Yes;
        ModalHook modal;
        QString title;
        // The list opened from the main window deletes its row 2, the 12/09 game, and closes; the
        // queued Yes answers the confirmation.
        modal.on<FormGare>([&](FormGare &list) {
            title = list.windowTitle();
            QVERIFY(drive::activate(list));
            QVERIFY(drive::clickRow(*list.Fgrid, 2));
            list.BtnEliGara->click();
            list.BtnChiudi->click();
        });
        form.BtnGare->click();
        QCOMPARE(title, QStringLiteral("VELMORA - GARE STAGIONE 2010-11 Juniores"));
        // After the list closes, the main window shows its figures from the one game left: one
        // presence, one goal, and 90 in column 12.
        QCOMPARE(form.Fgrid->TextMatrix(3, 5), QStringLiteral("1"));
        QCOMPARE(form.Fgrid->TextMatrix(3, 6), QStringLiteral("1"));
        QCOMPARE(form.Fgrid->TextMatrix(3, 12), QStringLiteral("90"));
        form.close();
    }
};

VELMORA_TEST(FormGareTest)
#include "tst_formgare.moc"
