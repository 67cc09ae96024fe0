/*
 * Tests the game editor FrmGare: Carica(0) prepares a new game from the season formation, and
 * Carica with an id loads that game's date, teams, score, added time and rows into its boxes,
 * lists and the cards and substitutions grids. init builds a fresh GameClub, keeps the ids of its
 * first four players and fixes today at 26/09/2010, so new-game dates and the two-digit year rule
 * are repeatable. The helpers turn grid rows into "|"-joined text, add up column widths and list
 * the ids carried by combo items, which the checks compare with the names shown. Further tests
 * cover the modified flag, date rewriting, resizing and cancelling.
 */
#include "GameClub.h"
#include "core/Dates.h"
#include "games/FrmGare.h"
#include "support/Drive.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Flattens the rows from "from" onward into their cell texts from column 1, joined with "|"; from
// 0 includes the header row, from 1 leaves it out.
QStringList gridRows(const Grid &grid, int from)
{
    QStringList rows;
    for (int r = from; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Widths of the grid's columns, by the grid's numbers (column 0 is the fixed one).
int widthOf(const Grid &grid, const QList<int> &cols)
{
    // Grid column c is header section c - 1: for the substitutions grid, {4, 5} adds sections 3
    // and 4.
    int width = 0;
    for (int c : cols)
        width += grid.horizontalHeader()->sectionSize(c - 1);
    return width;
}

// Item data as text, that is the player ids behind the names, compared with id() values.
QStringList ids(const QComboBox &combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemData(i).toString();
    return list;
}

} // namespace

class FrmGareTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GameClub> club;
    // Player ids of the fixture's first four players, in the order of club->players.
    int bianchi = 0, neri = 0, rossi = 0, verdi = 0;

    // An id as the text that the grids and combo data show.
    QString id(int idGio) { return QString::number(idGio); }

private slots:
    void init()
    {
        club = std::make_unique<GameClub>();
        bianchi = club->players.at(0);
        neri = club->players.at(1);
        rossi = club->players.at(2);
        verdi = club->players.at(3);
        // Today is fixed, so a new game's date reads 26/09/2010 and the two-digit year rule of the
        // date tests gives the same years on every run.
        core::setToday(QDate(2010, 9, 26));
    }
    void cleanup()
    {
        // Fails if a window stays open, so tests that activate the editor close it.
        QVERIFY(club->fx.noWindowsLeft());
        club.reset();
    }

    void numberListsStartUnchosen()
    {
        FrmGare editor;
        editor.Carica(0);
        // Goals run from 0 to 20, hence 21 items, the last one reading 20.
        QCOMPARE(editor.ComboGolA->count(), 21);
        QCOMPARE(editor.ComboGolB->itemText(20), QStringLiteral("20"));
        QCOMPARE(entries(*editor.ComboRec).join(u','), QStringLiteral("0,1,2,3,4,5,6,7,8,9,10"));
        // Minutes run from 1° to 100°, one item each.
        QCOMPARE(editor.ComboMin1->count(), 100);
        QCOMPARE(editor.ComboMin2->itemText(0), QStringLiteral("1°"));
        QCOMPARE(editor.ComboMin2->itemText(99), QStringLiteral("100°"));
        // Filled but with no item chosen, so none shows a value until one is picked or loaded.
        for (QComboBox *list : {editor.ComboGolA, editor.ComboGolB, editor.ComboRec,
                                editor.ComboMin1, editor.ComboMin2, editor.ComboGio})
            QCOMPARE(list->currentText(), QString());
        // The substitutions grid keeps its header row even when empty: two untitled id columns,
        // then MIN., Entra and Esce; the cards grid has no rows at all.
        QCOMPARE(gridRows(*editor.Fgrid2, 0), QStringList{"||MIN.|Entra|Esce"});
        QCOMPARE(editor.Fgrid1->Rows(), 0);
        QCOMPARE(editor.TxtSqA->maxLength(), 50);
    }

    // The names take the width the window gains; the other columns keep theirs.
    void namesTakeAWiderWindow_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QList<int>>("names");
        QTest::newRow("cards") << "Fgrid1" << QList<int>{2};
        QTest::newRow("substitutions") << "Fgrid2" << QList<int>{4, 5};
    }
    void namesTakeAWiderWindow()
    {
        QFETCH(QString, grid);
        QFETCH(QList<int>, names);
        MsgRecorder rec;
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        // Found by the object name given in the data column.
        const Grid &g = *editor.findChild<Grid *>(grid);
        const int before = widthOf(g, names);
        // Column 3 is the card type in Fgrid1 and the minute in Fgrid2; either way it must keep
        // its width.
        const int minute = widthOf(g, {3});
        editor.resize(editor.width() + 300, editor.height());
        // The name columns together gain between 250 and 300 of the 300 extra pixels; in Fgrid2
        // the gain is shared by Entra and Esce.
        QTRY_VERIFY(widthOf(g, names) > before + 250);
        QVERIFY(widthOf(g, names) <= before + 300);
        QCOMPARE(widthOf(g, {3}), minute);
        editor.close();
    }

    // A new game's players come from the season formation, as it is now.
    void newGameTakesTheFormation()
    {
        // Formation: VERDI and BIANCHI as starters, NERI as reserve, ROSSI a starter but
        // withdrawn.
        club->fx.addFormation(verdi, QStringLiteral("TIT"));
        club->fx.addFormation(neri, QStringLiteral("RIS"));
        club->fx.addFormation(bianchi, QStringLiteral("TIT"));
        club->fx.addFormation(rossi, QStringLiteral("TIT"), 0); // withdrawn
        // Another season's formation is not this one.
        const int other =
            club->fx.enrol(club->fx.addPerson(QStringLiteral("ALTRI")), 2009, club->camp);
        club->fx.addFormation(other, QStringLiteral("TIT"));

        FrmGare editor;
        editor.Carica(0);
        QCOMPARE(editor.windowTitle(), QStringLiteral("VELMORA - INSERIMENTO GARA"));
        // Every player of the 2010 formation except the withdrawn ROSSI and the 2009 player,
        // sorted by name: VERDI was added first yet comes last.
        QCOMPARE(entries(*editor.ComboGio), (QStringList{"BIANCHI", "NERI", "VERDI"}));
        QCOMPARE(ids(*editor.ComboGio), (QStringList{id(bianchi), id(neri), id(verdi)}));
        // ComboSost2 holds the starters and ComboSost1 the reserves, each item carrying its player
        // id.
        QCOMPARE(entries(*editor.ComboSost2), (QStringList{"BIANCHI", "VERDI"}));
        QCOMPARE(ids(*editor.ComboSost2), (QStringList{id(bianchi), id(verdi)}));
        QCOMPARE(entries(*editor.ComboSost1), QStringList{"NERI"});
        QCOMPARE(ids(*editor.ComboSost1), QStringList{id(neri)});
        // A new game is dated today, fixed at 26/09/2010 in init.
        QCOMPARE(editor.TxtData->text(), QStringLiteral("26/09/2010"));
        // A new game counts as modified before anything is typed.
        QVERIFY(editor.isModified());
    }

    void existingGameIsShown()
    {
        const int game = club->game(QStringLiteral("2010-09-12"));
        // The doubled quote is SQL escaping: the team is stored as L'AQUILA.
        club->fx.sql(QStringLiteral("UPDATE Gare SET SqA='VELMORA',SqB='L''AQUILA',GolA=3,"
                                    "GolB=1,Recupero=5 WHERE IdGara=?"),
                     {game});
        // TIT rows for ROSSI and BIANCHI, RIS rows for VERDI and for NERI, whose row is freed.
        club->fx.addGameRow(game, rossi, QStringLiteral("TIT"));
        club->fx.addGameRow(game, bianchi, QStringLiteral("TIT"));
        club->fx.addGameRow(game, verdi, QStringLiteral("RIS"));
        club->fx.addGameRow(game, neri, QStringLiteral("RIS"), QVariant(), 0); // freed
        club->fx.addGameRow(game, rossi, QStringLiteral("RETE"), 23);
        club->fx.addGameRow(game, bianchi, QStringLiteral("RETE"));
        club->fx.addGameRow(game, rossi, QStringLiteral("ESP"));
        club->fx.addGameRow(game, bianchi, QStringLiteral("AMM"));
        club->fx.addGameRow(game, verdi, QStringLiteral("SF"), 60);
        club->fx.addGameRow(game, rossi, QStringLiteral("SA"), 60);

        FrmGare editor;
        editor.Carica(game);
        QCOMPARE(editor.windowTitle(),
                 QStringLiteral("VELMORA - MODIFICA GARA ID N° %1").arg(game));
        QCOMPARE(editor.TxtData->text(), QStringLiteral("12/09/2010"));
        QCOMPARE(editor.TxtSqA->text(), QStringLiteral("VELMORA"));
        QCOMPARE(editor.TxtSqB->text(), QStringLiteral("L'AQUILA"));
        QCOMPARE(editor.ComboGolA->currentText(), QStringLiteral("3"));
        QCOMPARE(editor.ComboGolB->currentText(), QStringLiteral("1"));
        QCOMPARE(editor.ComboRec->currentText(), QStringLiteral("5"));
        // The players come from the game's rows, not from the formation: NERI's freed row leaves
        // him out.
        QCOMPARE(entries(*editor.ComboGio), (QStringList{"BIANCHI", "ROSSI", "VERDI"}));
        QCOMPARE(entries(*editor.ComboSost2), (QStringList{"BIANCHI", "ROSSI"}));
        QCOMPARE(entries(*editor.ComboSost1), QStringList{"VERDI"});
        // A goal without a minute shows as minute 0, and comes first.
        QCOMPARE(entries(*editor.ListMar), (QStringList{"BIANCHI (0°)", "ROSSI (23°)"}));
        // The cards grid holds the AMM and ESP rows; BIANCHI's comes first although it was written
        // after ROSSI's.
        QCOMPARE(gridRows(*editor.Fgrid1, 0),
                 (QStringList{id(bianchi) + "|BIANCHI|AMM", id(rossi) + "|ROSSI|ESP"}));
        // The SF at 60 for VERDI and the SA at 60 for ROSSI become one row: VERDI comes on, ROSSI
        // goes off.
        QCOMPARE(gridRows(*editor.Fgrid2, 1),
                 QStringList{id(verdi) + "|" + id(rossi) + "|60°|VERDI|ROSSI"});
        // The id columns stay in the grids but are hidden.
        QVERIFY(!columnShown(*editor.Fgrid1, 1));
        QVERIFY(!columnShown(*editor.Fgrid2, 1));
        QVERIFY(!columnShown(*editor.Fgrid2, 2));
        // Loading alone leaves the game unmodified.
        QVERIFY(!editor.isModified());
    }

    // Two substitutions at one minute pair up in the order their rows were written, so
    // that each grid row shows one player coming on and one going off.
    void substitutionsPairByMinuteInWrittenOrder()
    {
        const int game = club->game();
        // At 75, NERI and VERDI come on while ROSSI and BIANCHI go off; pairing by written order
        // gives NERI for ROSSI and VERDI for BIANCHI.
        club->fx.addGameRow(game, neri, QStringLiteral("SF"), 75);
        club->fx.addGameRow(game, rossi, QStringLiteral("SA"), 75);
        club->fx.addGameRow(game, verdi, QStringLiteral("SF"), 75);
        club->fx.addGameRow(game, bianchi, QStringLiteral("SA"), 75);
        club->fx.addGameRow(game, verdi, QStringLiteral("SA"), 80); // nobody came on
        club->fx.addGameRow(game, neri, QStringLiteral("SF"), 85);  // nobody went off
        FrmGare editor;
        editor.Carica(game);
        // The lone SA at 80 gets a row with empty incoming cells; the expected list has no row for
        // the lone SF at 85.
        QCOMPARE(gridRows(*editor.Fgrid2, 1),
                 (QStringList{id(neri) + "|" + id(rossi) + "|75°|NERI|ROSSI",
                              id(verdi) + "|" + id(bianchi) + "|75°|VERDI|BIANCHI",
                              "|" + id(verdi) + "|80°||VERDI"}));
    }

    // Rows written by other tools may hold Nulls: they load as empty boxes.
    void nullColumnsLoadEmpty()
    {
        // Only season and championship are set, so date, teams, goals and added time are Null.
        club->fx.sql(QStringLiteral("INSERT INTO Gare (Stagione,Camp) VALUES (2010,?)"),
                     {club->camp});
        const int game = club->fx.scalar(QStringLiteral("SELECT max(IdGara) FROM Gare")).toInt();
        FrmGare editor;
        MsgRecorder rec;
        editor.Carica(game);
        // No message box while loading.
        QVERIFY(rec.calls.isEmpty());
        for (QLineEdit *box : {editor.TxtData, editor.TxtSqA, editor.TxtSqB})
            QCOMPARE(box->text(), QString());
        for (QComboBox *list : {editor.ComboGolA, editor.ComboGolB, editor.ComboRec})
            QCOMPARE(list->currentText(), QString());
    }

    void missingGame()
    {
        FrmGare editor;
        MsgRecorder rec;
        // No game has this id: loading shows a critical error and the boxes stay empty.
        editor.Carica(4242);
        QCOMPARE(rec.texts(), QStringList{"Durante caricamento gara"});
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(rec.last().icon, ui::Icon::Critical);
        QCOMPARE(editor.TxtSqA->text(), QString());
    }

    // Leaving the date box rewrites a date in the short form; the years follow the game
    // rule (on 26/09/2010 a game year "60" is 2060).
    void dateIsRewrittenOnLeavingTheBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Worked example: "5/3/2009" becomes "05/03/09", with two-digit day, month and year; dots
        // are read like slashes.
        QTest::newRow("day first") << "5/3/2009"
                                   << "05/03/09";
        QTest::newRow("dots") << "5.3.2009"
                              << "05/03/09";
        QTest::newRow("short year") << "1/2/60"
                                    << "01/02/60";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        // Text that is not a date is left as typed.
        QTest::newRow("no date stays") << "domenica"
                                       << "domenica";
    }
    void dateIsRewrittenOnLeavingTheBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        // drive::type leaves the box afterwards, and focus moves on to TxtSqA.
        drive::type(*editor.TxtData, typed);
        QCOMPARE(editor.TxtData->text(), shown);
        QVERIFY(editor.TxtSqA->hasFocus());
        editor.close();
    }

    // Opening an existing game changes nothing; entering and leaving its date box rewrites
    // the four-digit year, which counts as a change; so does a team or a score.
    void changesMarkTheGameModified_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("modified");
        QTest::newRow("nothing") << "" << false;
        // Picking an added time of 7 leaves the game unmodified.
        QTest::newRow("added time") << "recupero" << false;
        QTest::newRow("date box passed through") << "data" << true;
        QTest::newRow("team typed") << "squadra" << true;
        QTest::newRow("score chosen") << "gol" << true;
    }
    void changesMarkTheGameModified()
    {
        QFETCH(QString, change);
        QFETCH(bool, modified);
        // Loaded with the date 12/09/2010, which passing through the box rewrites to 12/09/10.
        const int game = club->game(QStringLiteral("2010-09-12"));
        FrmGare editor;
        editor.Carica(game);
        QVERIFY(drive::activate(editor));
        if (change == "recupero")
            QVERIFY(drive::choose(*editor.ComboRec, QStringLiteral("7")));
        else if (change == "data")
            drive::enterAndLeave(*editor.TxtData);
        else if (change == "squadra")
            drive::type(*editor.TxtSqB, QStringLiteral("PAVIA"));
        else if (change == "gol")
            QVERIFY(drive::choose(*editor.ComboGolB, QStringLiteral("4")));
        QCOMPARE(editor.isModified(), modified);
        if (change == "data")
            QCOMPARE(editor.TxtData->text(), QStringLiteral("12/09/10"));
        editor.close();
    }

    // Cancelling writes nothing, by the button or by the close box.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("ANNULLA") << false;
        QTest::newRow("close box") << true;
    }
    void cancelWritesNothing()
    {
        QFETCH(bool, closeBox);
        // A starter in the formation, so that the new game has a player to write.
        club->fx.addFormation(rossi, QStringLiteral("TIT"));
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        drive::type(*editor.TxtSqA, QStringLiteral("VELMORA"));
        drive::type(*editor.TxtSqB, QStringLiteral("ASTI"));
        QVERIFY(drive::choose(*editor.ComboGolA, QStringLiteral("1")));
        QVERIFY(drive::choose(*editor.ComboGolB, QStringLiteral("0")));
        if (closeBox)
            editor.close();
        else
            editor.BtnAnnulla->click();
        QVERIFY(!editor.isVisible());
        // Neither the game nor any of its rows reached the store.
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 0);
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare")), 0);
    }
};

VELMORA_TEST(FrmGareTest)
#include "tst_frmgare.moc"
