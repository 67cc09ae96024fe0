/*
 * Qt Test cases that drive the game editor (FrmGare) over a fixture store and check how goals,
 * cards and substitutions are added, refused, marked, removed and written to DatiGare. init builds
 * a fresh GameClub for every test function and data row. Each test opens an editor with Carica and
 * activate, drives its combo boxes and buttons through the drive helpers, and records message
 * boxes with MsgRecorder, whose queued answers reply to questions. It then compares the editor's
 * list, grids and stored rows. cleanup fails any test that left a window open, so each test closes
 * its editor. rowAt and lastRowid read DatiGare by rowid, so a test can tell which physical row a
 * write took.
 */
#include "GameClub.h"
#include "games/FrmGare.h"
#include "support/Drive.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

class GameEventsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GameClub> club;
    // Ids of the club's first four players, set in init; the tests use them wherever a stored
    // row's IdGio is checked.
    int bianchi = 0, neri = 0, rossi = 0, verdi = 0;

    // One row as "Valid IdGara Tipo IdGio Min", Min left out when Null.
    QString rowAt(qint64 rowid)
    {
        // The query selects by rowid rather than by game, so a test can follow one physical row
        // even after it is freed or reused by another game.
        QSqlQuery q = data::run(QStringLiteral("SELECT Valid,IdGara,Tipo,IdGio,Min FROM DatiGare "
                                               "WHERE rowid=?"),
                                {rowid});
        // "none" keeps a missing row apart from a row whose cells are all Null, which would give
        // an empty string.
        if (!q.next())
            return QStringLiteral("none");
        QStringList cells;
        // Null cells are skipped rather than printed empty, so a card row has four words (for
        // example "1 5 ESP 3") and a goal row has five.
        for (int c = 0; c < 5; ++c)
            if (!q.value(c).isNull())
                cells << q.value(c).toString();
        return cells.join(u' ');
    }
    qint64 lastRowid()
    {
        // The highest rowid is the row appended last; a free row that gets reused keeps its older
        // rowid and is not found here.
        return club->fx.scalar(QStringLiteral("SELECT max(rowid) FROM DatiGare")).toLongLong();
    }

    // An existing game with ROSSI and BIANCHI starting and VERDI and NERI on the bench.
    int existingGame()
    {
        // Two TIT and two RIS rows give the editor a line-up to offer in its player boxes;
        // club->game() returns the new game's id.
        const int game = club->game();
        club->fx.addGameRow(game, rossi, QStringLiteral("TIT"));
        club->fx.addGameRow(game, bianchi, QStringLiteral("TIT"));
        club->fx.addGameRow(game, verdi, QStringLiteral("RIS"));
        club->fx.addGameRow(game, neri, QStringLiteral("RIS"));
        return game;
    }

    void open(FrmGare &editor, int game)
    {
        // Carica loads the game before the window is shown, and 0 loads a new game. A failed
        // QVERIFY here only leaves this helper, but QTest still marks the test failed.
        editor.Carica(game);
        QVERIFY(drive::activate(editor));
    }

private slots:
    void init()
    {
        // A new club per test, and per data row, so no stored rows or triggers carry over from one
        // case to the next.
        club = std::make_unique<GameClub>();
        bianchi = club->players.at(0);
        neri = club->players.at(1);
        rossi = club->players.at(2);
        verdi = club->players.at(3);
    }
    void cleanup()
    {
        // This is checked before the club is dropped, so a test that leaves a window open fails
        // here rather than in a later test.
        QVERIFY(club->fx.noWindowsLeft());
        club.reset();
    }

    // Another PC's change to the game since the editor loaded it (here a goal it added) is
    // asked about at the editor's next write: "Ricarica" shows that game and writes nothing
    // of the click, "Sovrascrivi" writes the click's row too, "Annulla" writes nothing. The
    // editor's own writes never ask.
    void gameChangedMeanwhile_data()
    {
        // The answer is kept as an int column and turned back into ui::Answer when the recorder is
        // set up.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("stored"); // the goals afterwards
        QTest::addColumn<QStringList>("shown");
        // With Overwrite the list shows only the editor's own goal and not the one added
        // meanwhile; with Cancel it shows neither.
        QTest::newRow("Ricarica") << int(ui::Answer::Reload) << QStringList{"RETE 2 10"}
                                  << QStringList{"NERI (10°)"};
        QTest::newRow("Sovrascrivi")
            << int(ui::Answer::Overwrite) << QStringList{"RETE 2 10", "RETE 3 23"}
            << QStringList{"ROSSI (23°)"};
        QTest::newRow("Annulla") << int(ui::Answer::Cancel) << QStringList{"RETE 2 10"}
                                 << QStringList();
    }
    void gameChangedMeanwhile()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        const int game = existingGame();
        FrmGare editor;
        open(editor, game);
        // The goal written after Carica is what makes the store differ from what the editor
        // loaded.
        club->fx.addGameRow(game, neri, QStringLiteral("RETE"), 10);
        QVERIFY(drive::choose(*editor.ComboGio, QStringLiteral("ROSSI")));
        QVERIFY(drive::choose(*editor.ComboMin1, QStringLiteral("23°")));
        MsgRecorder rec;
        rec.answers = {ui::Answer(answer)};
        // The click asks exactly one question, with Reload, Overwrite and Cancel buttons, and the
        // recorder replies with the row's answer.
        editor.BtnAddGol->click();
        QCOMPARE(rec.calls.size(), 1);
        QCOMPARE(rec.last().buttons, ui::Buttons::ReloadOverwriteCancel);
        QStringList goals;
        // Only RETE rows are compared; the prefix test relies on club->rows giving each row as
        // text that starts with its Tipo.
        for (const QString &row : club->rows(game))
            if (row.startsWith(QLatin1String("RETE")))
                goals << row;
        const QString neriId = QString::number(neri), rossiId = QString::number(rossi);
        // In each expected row " 2 " becomes neri's id and " 3 " rossi's, so "RETE 2 10" is
        // compared as RETE, neri's id, 10.
        for (QString &row : stored)
            row.replace(QLatin1String(" 2 "), QLatin1Char(' ') + neriId + QLatin1Char(' '))
                .replace(QLatin1String(" 3 "), QLatin1Char(' ') + rossiId + QLatin1Char(' '));
        QCOMPARE(goals, stored);
        QStringList listed;
        for (int i = 0; i < editor.ListMar->count(); ++i)
            listed << editor.ListMar->item(i)->text();
        QCOMPARE(listed, shown);
        // The next write goes over what the editor now holds, without a question.
        rec.clear();
        QVERIFY(drive::choose(*editor.ComboGio, QStringLiteral("VERDI")));
        editor.findChild<QPushButton *>(QStringLiteral("BtnAddAE_0"))->click();
        // After Reload or Overwrite the editor has caught up with the store and the card is
        // written without a question. After Cancel the store still holds a goal the editor never
        // loaded, so the question comes again.
        QCOMPARE(rec.calls.size(), answer == int(ui::Answer::Cancel) ? 1 : 0);
        editor.close();
    }

    // A missing choice is named, and the user is put where the choice is made; the player
    // is asked for before the minute.
    void missingChoices_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("chosen"); // list name = entry
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString player = QStringLiteral("Selezionare prima un GIOCATORE");
        // focus holds the objectName expected on QApplication::focusWidget after the message.
        QTest::newRow("goal, nothing") << "BtnAddGol" << QStringList() << player << "ComboGio";
        QTest::newRow("goal, minute only")
            << "BtnAddGol" << QStringList{"ComboMin1=23°"} << player << "ComboGio";
        QTest::newRow("goal, player only")
            << "BtnAddGol" << QStringList{"ComboGio=ROSSI"} << "Selezionare MINUTO"
            << "ComboMin1";
        // Cards need only the player; no minute is checked for them, and card rows elsewhere are
        // stored without one.
        QTest::newRow("caution") << "BtnAddAE_0" << QStringList() << player << "ComboGio";
        QTest::newRow("sending-off") << "BtnAddAE_1" << QStringList() << player << "ComboGio";
        // For a substitution ComboSost1 is checked first, then ComboSost2, then ComboMin2, and
        // these messages lack the "prima" of the goal case.
        QTest::newRow("substitution, nothing")
            << "BtnAddSost" << QStringList{"ComboMin2=60°"} << "Selezionare GIOCATORE"
            << "ComboSost1";
        QTest::newRow("substitution, reserve only")
            << "BtnAddSost" << QStringList{"ComboSost1=VERDI"} << "Selezionare GIOCATORE"
            << "ComboSost2";
        QTest::newRow("substitution, no minute")
            << "BtnAddSost" << QStringList{"ComboSost1=VERDI", "ComboSost2=ROSSI"}
            << "Selezionare MINUTO"
            << "ComboMin2";
        QTest::newRow("goal removal")
            << "BtnRemGol" << QStringList() << "Selezionare prima una MARCATURA"
            << "ListMar";
        // Removing with no card or no substitution present shows no message, so message and focus
        // are both empty.
        QTest::newRow("card removal, no cards") << "BtnRemAE" << QStringList() << ""
                                                << "";
        QTest::newRow("substitution removal, none") << "BtnRemSost" << QStringList() << ""
                                                    << "";
    }
    void missingChoices()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, chosen);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const int game = existingGame();
        const int rowsBefore = club->fx.count(QStringLiteral("DatiGare"));
        FrmGare editor;
        open(editor, game);
        for (const QString &choice : chosen)
            QVERIFY(drive::choose(*editor.findChild<QComboBox *>(choice.section('=', 0, 0)),
                                  choice.section('=', 1)));
        MsgRecorder rec;
        editor.findChild<QPushButton *>(button)->click();
        if (message.isEmpty()) {
            QVERIFY(rec.calls.isEmpty());
        } else {
            QCOMPARE(rec.texts(), QStringList{message});
            QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
            QCOMPARE(rec.last().title, QString());
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        }
        // No case writes a row, whether it shows a message or not.
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare")), rowsBefore);
        // The loaded game has no events: ListMar is empty, Fgrid1 has no header row, and Fgrid2's
        // single row is its header, giving 1.
        QCOMPARE(editor.ListMar->count() + editor.Fgrid1->Rows() + editor.Fgrid2->Rows(), 1);
        editor.close();
    }

    // Events must describe a game that could have been played: a starter goes off once, a
    // reserve comes on once, nothing happens after the added time. The contradiction is
    // refused when added, and nothing changes.
    void impossibleEventsAreRefused_data()
    {
        // first, when given, is a substitution entered before the checked click; it must be
        // accepted without any message.
        QTest::addColumn<QStringList>("first"); // a substitution added before: in, out, minute
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("chosen"); // list name = entry
        QTest::addColumn<QString>("message");    // empty: accepted
        // ROSSI went off at 60 for VERDI, so a second substitution taking ROSSI off at 80
        // contradicts it.
        QTest::newRow("off twice")
            << QStringList{"VERDI", "ROSSI", "60°"} << "BtnAddSost"
            << QStringList{"ComboSost1=NERI", "ComboSost2=ROSSI", "ComboMin2=80°"}
            << "ROSSI è già uscito al 60°";
        QTest::newRow("on twice") << QStringList{"VERDI", "ROSSI", "60°"} << "BtnAddSost"
                                  << QStringList{"ComboSost1=VERDI", "ComboSost2=BIANCHI",
                                                 "ComboMin2=70°"}
                                  << "VERDI è già entrato al 60°";
        // ComboRec is the added time: with 2 the last minute is 92, so 100 is refused; with 0, 91
        // is refused.
        QTest::newRow("substitution after the end")
            << QStringList() << "BtnAddSost"
            << QStringList{"ComboRec=2", "ComboSost1=NERI", "ComboSost2=BIANCHI", "ComboMin2=100°"}
            << "Il minuto supera la durata della gara (90 + 2)";
        QTest::newRow("goal after the end")
            << QStringList() << "BtnAddGol"
            << QStringList{"ComboRec=0", "ComboGio=ROSSI", "ComboMin1=91°"}
            << "Il minuto supera la durata della gara (90 + 0)";
        // With 4 added minutes 94 is still inside 90 + 4, and NERI for BIANCHI uses neither player
        // of the first substitution, so it is accepted.
        QTest::newRow("in the added time")
            << QStringList{"VERDI", "ROSSI", "60°"} << "BtnAddSost"
            << QStringList{"ComboRec=4", "ComboSost1=NERI", "ComboSost2=BIANCHI", "ComboMin2=94°"}
            << "";
    }
    void impossibleEventsAreRefused()
    {
        QFETCH(QStringList, first);
        QFETCH(QString, button);
        QFETCH(QStringList, chosen);
        QFETCH(QString, message);
        const int game = existingGame();
        FrmGare editor;
        open(editor, game);
        MsgRecorder rec;
        if (!first.isEmpty()) {
            QVERIFY(drive::choose(*editor.ComboSost1, first.at(0)));
            QVERIFY(drive::choose(*editor.ComboSost2, first.at(1)));
            QVERIFY(drive::choose(*editor.ComboMin2, first.at(2)));
            // The game exists, so this substitution is written at once.
            editor.BtnAddSost->click();
            QVERIFY(rec.calls.isEmpty());
        }
        // Rows and substitutions are counted after the first substitution, so only the checked
        // click's effect is measured.
        const int rowsBefore = club->fx.count(QStringLiteral("DatiGare"));
        const int substitutions = editor.Fgrid2->Rows();
        for (const QString &choice : chosen)
            QVERIFY(drive::choose(*editor.findChild<QComboBox *>(choice.section('=', 0, 0)),
                                  choice.section('=', 1)));
        editor.findChild<QPushButton *>(button)->click();
        if (message.isEmpty()) {
            QVERIFY(rec.calls.isEmpty());
            QCOMPARE(editor.Fgrid2->Rows(), substitutions + 1);
        } else {
            QCOMPARE(rec.texts(), QStringList{message});
            QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
            QCOMPARE(club->fx.count(QStringLiteral("DatiGare")), rowsBefore);
            QCOMPARE(editor.Fgrid2->Rows(), substitutions);
            // A refused goal leaves ListMar empty as well, since the game had no goals.
            QCOMPARE(editor.ListMar->count(), 0);
        }
        // Queued before close, so the question that closing asks is answered and the window can
        // close.
        rec.answers << ui::Answer::No; // the added time chosen is not to be saved
        editor.close();
    }

    // A game stored by another tool with events that no game could have had opens with
    // them in red, the reason as their tip; the events that fit are left as they are.
    void impossibleStoredEventsAreMarked()
    {
        const int game = existingGame();
        // VERDI is a reserve who comes on only at 70 (his SF row), so his goal at 30 cannot have
        // happened.
        club->fx.addGameRow(game, rossi, QStringLiteral("RETE"), 20);
        club->fx.addGameRow(game, verdi, QStringLiteral("RETE"), 30);
        club->fx.addGameRow(game, verdi, QStringLiteral("SF"), 70);
        club->fx.addGameRow(game, rossi, QStringLiteral("SA"), 70);
        // ROSSI's second SA row at 80 has him going off again after going off at 70.
        club->fx.addGameRow(game, neri, QStringLiteral("SF"), 80);
        club->fx.addGameRow(game, rossi, QStringLiteral("SA"), 80);
        FrmGare editor;
        open(editor, game);
        // Both goals are listed, and Fgrid2 holds its header plus both substitutions, including
        // the impossible ones.
        QCOMPARE(editor.ListMar->count(), 2);
        QCOMPARE(editor.Fgrid2->Rows(), 3);
        QStringList marks;
        for (int i = 0; i < editor.ListMar->count(); ++i) {
            const QListWidgetItem *goal = editor.ListMar->item(i);
            marks << goal->text() + " | " + goal->toolTip();
            // A goal is red exactly when it has a tooltip, so a fitting goal has neither.
            QCOMPARE(goal->foreground().color() == Qt::red, !goal->toolTip().isEmpty());
        }
        // Row 0 of Fgrid2 is the header, so substitutions start at row 1; column 3 holds the
        // minute and RowMark the reason.
        for (int r = 1; r < editor.Fgrid2->Rows(); ++r)
            marks << editor.Fgrid2->TextMatrix(r, 3) + " | " + editor.Fgrid2->RowMark(r);
        QCOMPARE(marks,
                 (QStringList{"ROSSI (20°) | ", "VERDI (30°) | rete al 30°, ma è entrato al 70°",
                              "70° | ", "80° | esce all'80°, ma è già uscito al 70°"}));
        editor.close();
    }

    // A new game keeps its events in the window until it is saved.
    void newGameEventsStayInTheWindow()
    {
        // addFormation sets the line-up a new game starts with, since there are no game rows to
        // load it from.
        club->fx.addFormation(rossi, QStringLiteral("TIT"));
        club->fx.addFormation(verdi, QStringLiteral("RIS"));
        FrmGare editor;
        // Game 0 is new: its events stay in the window and nothing reaches DatiGare, as the final
        // count checks.
        open(editor, 0);
        QVERIFY(drive::choose(*editor.ComboGio, QStringLiteral("ROSSI")));
        QVERIFY(drive::choose(*editor.ComboMin1, QStringLiteral("23°")));
        editor.BtnAddGol->click();
        editor.BtnAddGol->click(); // twice at one minute: nothing prevents it
        // The caution goes to ROSSI, still chosen in ComboGio; cards take no minute.
        editor.BtnAddAE_0->click();
        QVERIFY(drive::choose(*editor.ComboGio, QStringLiteral("VERDI")));
        editor.BtnAddAE_1->click();
        QVERIFY(drive::choose(*editor.ComboSost1, QStringLiteral("VERDI")));
        QVERIFY(drive::choose(*editor.ComboSost2, QStringLiteral("ROSSI")));
        QVERIFY(drive::choose(*editor.ComboMin2, QStringLiteral("60°")));
        editor.BtnAddSost->click();

        QCOMPARE(entries(*editor.ListMar), (QStringList{"ROSSI (23°)", "ROSSI (23°)"}));
        QCOMPARE(editor.Fgrid1->Rows(), 2); // no header row: cards from row 0
        QCOMPARE(editor.Fgrid1->TextMatrix(0, 2) + " " + editor.Fgrid1->TextMatrix(0, 3),
                 QStringLiteral("ROSSI AMM"));
        QCOMPARE(editor.Fgrid1->TextMatrix(1, 2) + " " + editor.Fgrid1->TextMatrix(1, 3),
                 QStringLiteral("VERDI ESP"));
        // In Fgrid1, column 1 holds the player's id, column 2 the name and column 3 the card kind.
        QCOMPARE(editor.Fgrid1->TextMatrix(1, 1), QString::number(verdi));
        QCOMPARE(entries(*editor.Fgrid2, 3), QStringList{"60°"});
        QCOMPARE(entries(*editor.Fgrid2, 4), QStringList{"VERDI"});
        QCOMPARE(entries(*editor.Fgrid2, 5), QStringList{"ROSSI"});
        // In Fgrid2, columns 1 and 2 hold the ids of the players coming on and going off, column 3
        // the minute, and columns 4 and 5 their names.
        QCOMPARE(editor.Fgrid2->TextMatrix(1, 1), QString::number(verdi));
        QCOMPARE(editor.Fgrid2->TextMatrix(1, 2), QString::number(rossi));
        // A reserve who came on stays a reserve; the players' lists do not change.
        QCOMPARE(entries(*editor.ComboSost1), QStringList{"VERDI"});
        QCOMPARE(entries(*editor.ComboSost2), QStringList{"ROSSI"});
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare")), 0);
        editor.close();
    }

    // An existing game's events are written at once, each on the first free row of the
    // whole table: with one free row, a substitution's "SF" takes it and its "SA" is new.
    void existingGameEventsTakeFreeRowsFirst()
    {
        // The other game's goal is stored with Valid 0, the last argument, which makes it the one
        // free row in the table.
        const int other = club->game(QStringLiteral("2010-08-29"));
        club->fx.addGameRow(other, neri, QStringLiteral("RETE"), 88, 0);
        const qint64 freeRow = lastRowid();
        const int game = existingGame();
        FrmGare editor;
        open(editor, game);

        QVERIFY(drive::choose(*editor.ComboSost1, QStringLiteral("VERDI")));
        QVERIFY(drive::choose(*editor.ComboSost2, QStringLiteral("ROSSI")));
        QVERIFY(drive::choose(*editor.ComboMin2, QStringLiteral("60°")));
        // A substitution writes two rows: SF for the player coming on takes the free row, now
        // moved to this game, and SA for the player going off is appended.
        editor.BtnAddSost->click();
        QCOMPARE(rowAt(freeRow), QStringLiteral("1 %1 SF %2 60").arg(game).arg(verdi));
        QCOMPARE(rowAt(lastRowid()), QStringLiteral("1 %1 SA %2 60").arg(game).arg(rossi));
        QCOMPARE(entries(*editor.Fgrid2, 4), QStringList{"VERDI"});

        QVERIFY(drive::choose(*editor.ComboGio, QStringLiteral("BIANCHI")));
        QVERIFY(drive::choose(*editor.ComboMin1, QStringLiteral("17°")));
        editor.BtnAddGol->click();
        QCOMPARE(rowAt(lastRowid()), QStringLiteral("1 %1 RETE %2 17").arg(game).arg(bianchi));
        // The sending-off goes to BIANCHI, still chosen for the goal, and is stored without a
        // minute.
        editor.BtnAddAE_1->click();
        QCOMPARE(rowAt(lastRowid()), QStringLiteral("1 %1 ESP %2").arg(game).arg(bianchi));
        // Stagione and Camp are written on event rows too; here the row is expected to carry 2010
        // and the club's camp.
        QCOMPARE(club->fx
                     .scalar(QStringLiteral("SELECT Stagione||'/'||Camp FROM DatiGare "
                                            "WHERE rowid=?"),
                             {lastRowid()})
                     .toString(),
                 QStringLiteral("2010/%1").arg(club->camp));
        QCOMPARE(entries(*editor.ListMar), QStringList{"BIANCHI (17°)"});
        // An existing game's events go straight to the store, so the editor holds nothing unsaved.
        QVERIFY(!editor.isModified());
        editor.close();
    }

    // Removing frees exactly the row that the entry shows, and leaves its columns as they
    // were, so that the row can be reused.
    void removalFreesTheRowShown()
    {
        const int game = existingGame();
        // Seven event rows on top of the four line-up rows: two goals with a minute, one without,
        // two cards and two substitutions at 75.
        club->fx.addGameRow(game, rossi, QStringLiteral("RETE"), 23);
        club->fx.addGameRow(game, rossi, QStringLiteral("RETE"), 50);
        const qint64 secondGoal = lastRowid();
        // No minute is given: Min stays Null, and the list shows the goal at 0°.
        club->fx.addGameRow(game, verdi, QStringLiteral("RETE")); // shown at minute 0
        const qint64 noMinute = lastRowid();
        club->fx.addGameRow(game, bianchi, QStringLiteral("AMM"));
        club->fx.addGameRow(game, rossi, QStringLiteral("ESP"));
        const qint64 sendingOff = lastRowid();
        club->fx.addGameRow(game, neri, QStringLiteral("SF"), 75);
        club->fx.addGameRow(game, rossi, QStringLiteral("SA"), 75);
        club->fx.addGameRow(game, verdi, QStringLiteral("SF"), 75);
        const qint64 verdiOn = lastRowid();
        club->fx.addGameRow(game, bianchi, QStringLiteral("SA"), 75);
        const qint64 bianchiOff = lastRowid();
        FrmGare editor;
        MsgRecorder rec;
        open(editor, game);

        // The list is ordered by minute: VERDI (0°), ROSSI (23°), ROSSI (50°).
        QVERIFY(drive::clickEntry(*editor.ListMar, QStringLiteral("ROSSI (50°)")));
        editor.BtnRemGol->click();
        QCOMPARE(entries(*editor.ListMar), (QStringList{"VERDI (0°)", "ROSSI (23°)"}));
        // Freeing only sets Valid to 0; game, type, player and minute stay, so the row still reads
        // as the goal.
        QCOMPARE(rowAt(secondGoal), QStringLiteral("0 %1 RETE %2 50").arg(game).arg(rossi));
        QVERIFY(drive::clickEntry(*editor.ListMar, QStringLiteral("VERDI (0°)")));
        editor.BtnRemGol->click();
        QCOMPARE(rowAt(noMinute), QStringLiteral("0 %1 RETE %2").arg(game).arg(verdi));
        QCOMPARE(entries(*editor.ListMar), QStringList{"ROSSI (23°)"});

        // Fgrid1 has no header, so row 0 is the AMM and row 1 the ESP.
        QVERIFY(drive::clickRow(*editor.Fgrid1, 1));
        editor.BtnRemAE->click();
        QCOMPARE(editor.Fgrid1->Rows(), 1);
        QCOMPARE(editor.Fgrid1->TextMatrix(0, 3), QStringLiteral("AMM"));
        QCOMPARE(rowAt(sendingOff), QStringLiteral("0 %1 ESP %2").arg(game).arg(rossi));

        // Row 2 is VERDI on for BIANCHI; both of its rows are freed, and NERI on for ROSSI
        // remains.
        QVERIFY(drive::clickRow(*editor.Fgrid2, 2));
        editor.BtnRemSost->click();
        QCOMPARE(entries(*editor.Fgrid2, 4), QStringList{"NERI"});
        QCOMPARE(rowAt(verdiOn).left(2), QStringLiteral("0 "));
        QCOMPARE(rowAt(bianchiOff).left(2), QStringLiteral("0 "));
        QVERIFY(rec.calls.isEmpty());
        // club->rows lists only valid rows: 4 line-up, 1 goal, 1 card and the 2 rows of the
        // remaining substitution.
        QCOMPARE(club->rows(game).size(), 4 + 1 + 1 + 2);

        // The last card and the last substitution leave the grids empty.
        editor.BtnRemAE->click();
        QCOMPARE(editor.Fgrid1->Rows(), 0);
        QVERIFY(drive::clickRow(*editor.Fgrid2, 1));
        editor.BtnRemSost->click();
        // Only Fgrid2's header row is left.
        QCOMPARE(editor.Fgrid2->Rows(), 1);
        // Only the four line-up rows and ROSSI's goal at 23 remain valid.
        QCOMPARE(club->rows(game).size(), 5);
        editor.close();
    }

    // A row that has gone meanwhile is another's change, asked about first; written over,
    // the missing row is reported and the entry leaves the window all the same.
    void removalOfARowGoneMeanwhile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("messages");
        // Each count includes the question and ends with the error; the substitution, stored as
        // two rows, expects one message more.
        QTest::newRow("goal") << "RETE" << 2;
        QTest::newRow("card") << "AMM" << 2;
        QTest::newRow("substitution") << "SF" << 3;
    }
    void removalOfARowGoneMeanwhile()
    {
        QFETCH(QString, kind);
        QFETCH(int, messages);
        const int game = existingGame();
        // For a substitution, ROSSI's row is SA and VERDI's is SF at the same minute, which makes
        // one substitution.
        club->fx.addGameRow(game, rossi, kind == "SF" ? QStringLiteral("SA") : kind, 40);
        if (kind == "SF")
            club->fx.addGameRow(game, verdi, QStringLiteral("SF"), 40);
        FrmGare editor;
        MsgRecorder rec;
        rec.answers = {ui::Answer::Overwrite};
        open(editor, game);
        // Every event row of every game is freed after Carica, so the row the editor shows is gone
        // from the valid rows.
        club->fx.sql(QStringLiteral("UPDATE DatiGare SET Valid=0 WHERE Tipo NOT IN ('TIT','RIS')"));
        if (kind == "RETE") {
            QVERIFY(drive::clickEntry(*editor.ListMar, 0));
            editor.BtnRemGol->click();
        } else if (kind == "AMM") {
            editor.BtnRemAE->click(); // the only card is the current row
        } else {
            QVERIFY(drive::clickRow(*editor.Fgrid2, 1));
            editor.BtnRemSost->click();
        }
        QCOMPARE(rec.calls.size(), messages);
        QCOMPARE(rec.last().text, QStringLiteral("Durante eliminazione"));
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(rec.last().icon, ui::Icon::None);
        // Whatever the kind, the entry is gone from the window; the 1 left is Fgrid2's header.
        QCOMPARE(editor.ListMar->count() + editor.Fgrid1->Rows() + editor.Fgrid2->Rows(), 1);
        editor.close();
    }

    // When the store refuses a change, nothing of it is written and the window's lists
    // stay as they were.
    void refusedChangesLeaveTheListsAsTheyWere()
    {
        const int game = existingGame();
        club->fx.addGameRow(game, rossi, QStringLiteral("RETE"), 10);
        // refuse adds triggers that fail with "disco pieno": noOff on inserting an SA row, noFree
        // on setting Valid to 0. The substitution's SF row is written before its SA fails.
        club->fx.refuse(QStringLiteral("noOff"), QStringLiteral("BEFORE INSERT ON DatiGare"),
                        QStringLiteral("disco pieno"), QStringLiteral("NEW.Tipo='SA'"));
        club->fx.refuse(QStringLiteral("noFree"),
                        QStringLiteral("BEFORE UPDATE OF Valid ON DatiGare"),
                        QStringLiteral("disco pieno"), QStringLiteral("NEW.Valid=0"));
        const QStringList rowsBefore = club->rows(game);
        FrmGare editor;
        MsgRecorder rec;
        open(editor, game);

        QVERIFY(drive::choose(*editor.ComboSost1, QStringLiteral("VERDI")));
        QVERIFY(drive::choose(*editor.ComboSost2, QStringLiteral("ROSSI")));
        QVERIFY(drive::choose(*editor.ComboMin2, QStringLiteral("60°")));
        editor.BtnAddSost->click();
        QCOMPARE(rec.texts(), QStringList{"disco pieno"});
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        // The refused substitution is not shown; Fgrid2 holds only its header.
        QCOMPARE(editor.Fgrid2->Rows(), 1);

        QVERIFY(drive::clickEntry(*editor.ListMar, 0));
        editor.BtnRemGol->click();
        // The goal removal meets noFree, which adds a second message and keeps the goal listed.
        QCOMPARE(rec.calls.size(), 2);
        QCOMPARE(entries(*editor.ListMar), QStringList{"ROSSI (10°)"});
        QCOMPARE(club->rows(game), rowsBefore); // the "SF" row went back with its "SA"
        editor.close();
    }
};

VELMORA_TEST(GameEventsTest)
#include "tst_gameevents.moc"
