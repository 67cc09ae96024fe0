/*
 * Qt Test cases for saving a game from the editor. They cover the order of the header checks, what
 * a new game writes to Gare and DatiGare, how an unchanged, redated, renamed or vanished existing
 * game is saved, and a failed save and its retry. They also check the main window's figures once a
 * game is entered from the games list. init builds a club of eighteen players named by squad() and
 * fixes today's date through core::setToday, which a new game with no typed date takes as its
 * Data. fillHeader, addGoal and addSubstitution drive the editor as a user would. gameRow and
 * typeOf read a game's row back together with the stored types of its number columns, so the same
 * checks run on SQLite and on a server store.
 */
#include "GameClub.h"
#include "core/Dates.h"
#include "games/FormGare.h"
#include "games/FrmGare.h"
#include "roster/Form1.h"
#include "support/Drive.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Eighteen names, each number padded to two digits, so 9 gives "GIOCATORE 09".
QStringList squad()
{
    QStringList names;
    for (int i = 1; i <= 18; ++i)
        names << QStringLiteral("GIOCATORE %1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// name(i) counts from 1: name(1) is the first squad entry, the player at club->players.at(0), as
// id(i) below relies on.
QString name(int i)
{
    return QStringLiteral("GIOCATORE %1").arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

class GameSaveTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GameClub> club;

    // The type a value is stored as, as SQLite names it.
    static QString typeOf(const char *column)
    {
        // On a server pg_typeof gives the type's name, and NULL is spelt 'null' so that it reads
        // as SQLite's typeof does.
        return teststore::onServer()
                   ? QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' ELSE pg_typeof(%1)::text END")
                         .arg(QLatin1String(column))
                   : QStringLiteral("typeof(%1)").arg(QLatin1String(column));
    }

    QString gameRow(int idGara)
    {
        // Eleven cells joined with '|': the eight stored values, then the types of GolA, GolB and
        // Recupero, for example "...|2|1|4|integer|integer|integer".
        QSqlQuery q = data::run(
            QStringLiteral("SELECT Stagione,Camp,Data,SqA,SqB,GolA,GolB,Recupero,%1,%2,%3 "
                           "FROM Gare WHERE IdGara=?")
                .arg(typeOf("GolA"), typeOf("GolB"), typeOf("Recupero")),
            {idGara});
        if (!q.next())
            return QStringLiteral("none");
        QStringList cells;
        for (int c = 0; c < 11; ++c)
            cells << q.value(c).toString();
        return cells.join(u'|');
    }
    int newestGame()
    {
        return club->fx.scalar(QStringLiteral("SELECT max(IdGara) FROM Gare")).toInt();
    }

    // Types the game's header as a user does.
    void fillHeader(FrmGare &editor, const QString &a, const QString &b, const QString &goalsA,
                    const QString &goalsB)
    {
        drive::type(*editor.TxtSqA, a);
        drive::type(*editor.TxtSqB, b);
        // An empty score leaves its combo untouched, so validation can meet a missing result.
        if (!goalsA.isEmpty())
            QVERIFY(drive::choose(*editor.ComboGolA, goalsA));
        if (!goalsB.isEmpty())
            QVERIFY(drive::choose(*editor.ComboGolB, goalsB));
    }
    void addGoal(FrmGare &editor, const QString &player, const QString &minute)
    {
        QVERIFY(drive::choose(*editor.ComboGio, player));
        QVERIFY(drive::choose(*editor.ComboMin1, minute));
        editor.BtnAddGol->click();
    }
    void addSubstitution(FrmGare &editor, const QString &in, const QString &out,
                         const QString &minute)
    {
        QVERIFY(drive::choose(*editor.ComboSost1, in));
        QVERIFY(drive::choose(*editor.ComboSost2, out));
        QVERIFY(drive::choose(*editor.ComboMin2, minute));
        editor.BtnAddSost->click();
    }

private slots:
    void init()
    {
        // The club gets the eighteen squad names, so players.at(i) is the player shown as name(i +
        // 1).
        club = std::make_unique<GameClub>(squad());
        core::setToday(QDate(2010, 9, 26));
    }
    void cleanup()
    {
        QVERIFY(club->fx.noWindowsLeft());
        club.reset();
    }

    // The checks come in this order; each puts the user where the fault is, and nothing
    // is written. A team name of blanks only is no name.
    void validation_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("teamA");
        QTest::addColumn<QString>("teamB");
        QTest::addColumn<QString>("goalsA");
        QTest::addColumn<QString>("goalsB");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // An empty date is the first check and leaves every other field unfilled.
        QTest::newRow("no date") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "Inserire DATA della Gara"
                                 << "TxtData";
        // A well-formed date that has no such day gets its own message, still with focus on
        // TxtData.
        QTest::newRow("no such date") << "31/02/2010"
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "DATA non valida"
                                      << "TxtData";
        QTest::newRow("no first team") << "1/9/2010"
                                       << ""
                                       << "ASTI"
                                       << "1"
                                       << "1"
                                       << "Inserire Nome 1° SQUADRA"
                                       << "TxtSqA";
        QTest::newRow("no second team") << "1/9/2010"
                                        << "VELMORA"
                                        << ""
                                        << "1"
                                        << "1"
                                        << "Inserire Nome 2° SQUADRA"
                                        << "TxtSqB";
        // The score is checked after both names. Focus goes to ComboGolA when it is missing, and
        // to ComboGolB only when ComboGolA is set.
        QTest::newRow("no score") << "1/9/2010"
                                  << "VELMORA"
                                  << "ASTI"
                                  << ""
                                  << ""
                                  << "Inserire RISULTATO"
                                  << "ComboGolA";
        QTest::newRow("first score only") << "1/9/2010"
                                          << "VELMORA"
                                          << "ASTI"
                                          << "2"
                                          << ""
                                          << "Inserire RISULTATO"
                                          << "ComboGolB";
        QTest::newRow("second score only") << "1/9/2010"
                                           << "VELMORA"
                                           << "ASTI"
                                           << ""
                                           << "2"
                                           << "Inserire RISULTATO"
                                           << "ComboGolA";
        // A name of blanks only fails the same way as an empty one.
        QTest::newRow("blank first team") << "1/9/2010"
                                          << "  "
                                          << "ASTI"
                                          << "1"
                                          << "1"
                                          << "Inserire Nome 1° SQUADRA"
                                          << "TxtSqA";
        QTest::newRow("blank second team") << "1/9/2010"
                                           << "VELMORA"
                                           << " "
                                           << "1"
                                           << "1"
                                           << "Inserire Nome 2° SQUADRA"
                                           << "TxtSqB";
        // Blanks around names are accepted; the check below expects the stored names trimmed.
        QTest::newRow("blanks around names") << "1/9/2010"
                                             << " VELMORA  "
                                             << "  ASTI "
                                             << "0"
                                             << "0"
                                             << ""
                                             << "";
    }
    void validation()
    {
        QFETCH(QString, date);
        QFETCH(QString, teamA);
        QFETCH(QString, teamB);
        QFETCH(QString, goalsA);
        QFETCH(QString, goalsB);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FrmGare editor;
        // Carica(0) opens an empty new game; the date box is typed even when the row's date is
        // empty.
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        drive::type(*editor.TxtData, date);
        fillHeader(editor, teamA, teamB, goalsA, goalsB);
        MsgRecorder rec;
        editor.BtnSalva->click();
        if (message.isEmpty()) {
            // On success the editor closes by itself and exactly one Gare row is stored.
            QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});
            QVERIFY(!editor.isVisible());
            QCOMPARE(club->fx.count(QStringLiteral("Gare")), 1);
            QCOMPARE(club->fx.scalar(QStringLiteral("SELECT SqA||'|'||SqB FROM Gare")).toString(),
                     teamA.trimmed() + QLatin1Char('|') + teamB.trimmed());
            return;
        }
        QCOMPARE(rec.texts(), QStringList{message});
        QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
        QCOMPARE(rec.last().title, QString());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // After a failed check the editor stays open and no Gare row is written.
        QVERIFY(editor.isVisible());
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 0);
        editor.close();
    }

    // Return in the header saves, as "&SALVA" does.
    void returnSavesTheGame()
    {
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        drive::type(*editor.TxtData, QStringLiteral("1/9/2010"));
        fillHeader(editor, QStringLiteral("VELMORA"), QStringLiteral("OSPITI"), QStringLiteral("1"),
                   QStringLiteral("0"));
        MsgRecorder rec;
        // The key goes to the widget that has focus after fillHeader; no button is clicked.
        drive::key(Qt::Key_Return);
        QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});
        QVERIFY(!editor.isVisible());
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 1);
    }

    // A new game with 11 starters, 7 reserves, 2 goals, a caution and 3 substitutions:
    // its row, then 27 rows of its own, the free rows of the table taken first.
    void newGameWritesItsLineUpAndEvents()
    {
        // The first 11 players start and the other 7 are reserves, the line-up the new game opens
        // with.
        for (int i = 0; i < 18; ++i)
            club->fx.addFormation(club->players.at(i),
                                  i < 11 ? QStringLiteral("TIT") : QStringLiteral("RIS"));
        const int old = club->game(QStringLiteral("2010-09-05"));
        // Five goals of an older game, stored with Valid 0: these are the free rows the new game
        // should take first.
        for (int i = 0; i < 5; ++i)
            club->fx.addGameRow(old, club->players.at(0), QStringLiteral("RETE"), 30 + i, 0);
        const int rowsBefore = club->fx.count(QStringLiteral("DatiGare"));

        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        fillHeader(editor, QStringLiteral("VELMORA"), QStringLiteral("L'AQUILA"),
                   QStringLiteral("2"), QStringLiteral("1"));
        // The added time chosen in ComboRec is stored as Recupero, the 4 in the expected row.
        QVERIFY(drive::choose(*editor.ComboRec, QStringLiteral("4")));
        addGoal(editor, name(9), QStringLiteral("23°"));
        addGoal(editor, name(3), QStringLiteral("81°"));
        QVERIFY(drive::choose(*editor.ComboGio, name(5)));
        editor.BtnAddAE_0->click();
        addSubstitution(editor, name(12), name(1), QStringLiteral("46°"));
        addSubstitution(editor, name(13), name(2), QStringLiteral("60°"));
        // name(3) scored at 81 and goes off at 85, so every event fits and the save asks nothing.
        addSubstitution(editor, name(14), name(3), QStringLiteral("85°"));
        MsgRecorder rec;
        editor.BtnSalva->click();

        QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        QCOMPARE(rec.last().title, QString());
        QVERIFY(!editor.isVisible());
        const int game = newestGame();
        // Data comes from the fixed today, since TxtData was not typed; GolA, GolB and Recupero
        // must be stored as integers, not text.
        QCOMPARE(gameRow(game), QStringLiteral("2010|%1|2010-09-26|VELMORA|L'AQUILA|2|1|4|"
                                               "integer|integer|integer")
                                    .arg(club->camp));
        // The five free rows were taken first, so the rows stand in the order written.
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare"), QStringLiteral("Valid=0")), 0);
        // 27 = 11 + 7 line-up rows, 2 goals, 1 card and 3 × 2 substitution rows; 5 of them reuse
        // freed rows and 22 are appended.
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare")), rowsBefore - 5 + 27);
        QStringList expected;
        const auto id = [&](int i) { return QString::number(club->players.at(i - 1)); };
        for (int i = 1; i <= 11; ++i)
            expected << "TIT " + id(i);
        for (int i = 12; i <= 18; ++i)
            expected << "RIS " + id(i);
        expected << "RETE " + id(9) + " 23"
                 << "RETE " + id(3) + " 81"
                 << "AMM " + id(5) << "SF " + id(12) + " 46"
                 << "SA " + id(1) + " 46"
                 << "SF " + id(13) + " 60"
                 << "SA " + id(2) + " 60"
                 << "SF " + id(14) + " 85"
                 << "SA " + id(3) + " 85";
        QCOMPARE(club->rows(game), expected);
        // A reused row's old minute does not survive on a line-up row.
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare"),
                                QStringLiteral("IdGara=? AND Tipo='TIT' AND Min IS NOT NULL"),
                                {game}),
                 0);
    }

    // A goal typed before the substitution that brings its scorer on is allowed while
    // typing; the save lists what does not fit, and No goes back to mend it.
    void eventsThatCannotHaveHappenedAreListedAtSave()
    {
        for (int i = 0; i < 18; ++i)
            club->fx.addFormation(club->players.at(i),
                                  i < 11 ? QStringLiteral("TIT") : QStringLiteral("RIS"));
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        fillHeader(editor, QStringLiteral("VELMORA"), QStringLiteral("ASTI"), "2", "0");
        QVERIFY(drive::choose(*editor.ComboRec, QStringLiteral("2")));
        // name(12) is a reserve who never comes on, yet is given a goal.
        addGoal(editor, name(12), QStringLiteral("30°"));
        // name(2) is a starter who goes off at 60 in the substitution below, yet is given a goal
        // at 70.
        addGoal(editor, name(2), QStringLiteral("70°"));
        addSubstitution(editor, name(13), name(2), QStringLiteral("60°"));
        MsgRecorder rec;
        rec.answers << ui::Answer::No;
        // No is queued for the save's question, so nothing is stored and the editor stays open.
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(),
                 QStringList{"Questi eventi non descrivono una gara possibile:\n" + name(12) +
                             ": rete al 30°, ma non è entrato\n" + name(2) +
                             ": rete al 70°, ma è uscito al 60°\n\nSalvare comunque?"});
        QCOMPARE(rec.last().buttons, ui::Buttons::YesNo);
        // No is the default button of the question.
        QVERIFY(rec.last().defaultSecond);
        QVERIFY(editor.isVisible());
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 0);

        // Mended: his substitution before the goal, the other goal before the substitution.
        QVERIFY(drive::clickEntry(*editor.ListMar, name(2) + QStringLiteral(" (70°)")));
        editor.BtnRemGol->click();
        // The new goal at 50 comes before name(2) goes off at 60, and the substitution at 20
        // brings name(12) on before his goal at 30.
        addGoal(editor, name(2), QStringLiteral("50°"));
        addSubstitution(editor, name(12), name(1), QStringLiteral("20°"));
        rec.calls.clear();
        // With every event fitting, the save asks nothing and goes straight to the success
        // message.
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 1);
    }

    void newGameWithNothingButItsHeader()
    {
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        fillHeader(editor, QStringLiteral("VELMORA"), QStringLiteral("ASTI"), "0", "0");
        MsgRecorder rec;
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 1);
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare")), 0);
        // An added time left unchosen is stored as 0.
        QVERIFY(gameRow(newestGame()).contains(QStringLiteral("|0|0|0|integer")));
    }

    // A store made by another tool, where IdGara is no row key, and old game rows whose
    // game has gone: the new game still gets a number of its own and only its own rows.
    void newGameNumberIsNeverInUse()
    {
        // Gare is rebuilt with no key on IdGara, so nothing in the table keeps game numbers apart.
        club->fx.sql(QStringLiteral("DROP TABLE Gare"));
        club->fx.sql(QStringLiteral("CREATE TABLE Gare (IdGara INTEGER, Stagione INTEGER, "
                                    "Camp INTEGER, Data DATE, SqA TEXT, SqB TEXT, GolA INTEGER, "
                                    "GolB INTEGER, Recupero INTEGER)"));
        club->fx.sql(
            QStringLiteral("INSERT INTO Gare VALUES (5,2010,?,'2010-09-01','A','B',0,0,0)"),
            {club->camp});
        // An orphan DatiGare row for game 7, above the only Gare row, game 5; the new game must
        // get 8 and own none of these rows.
        club->fx.addGameRow(7, club->players.at(0), QStringLiteral("RETE"), 10);
        // A server meets a table made by another tool when it connects.
        if (teststore::onServer())
            QCOMPARE(club->fx.reopen(), QString());
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        fillHeader(editor, QStringLiteral("VELMORA"), QStringLiteral("ASTI"), "0", "0");
        MsgRecorder rec;
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});
        QCOMPARE(newestGame(), 8);
        QVERIFY(club->rows(8).isEmpty());
    }

    void existingGameUnchangedWritesNothing()
    {
        const int game = club->game();
        club->fx.addGameRow(game, club->players.at(0), QStringLiteral("TIT"));
        const QString before = gameRow(game);
        // The trigger fails any update of Gare with "riscritta", so the save passes only if it
        // writes nothing.
        club->fx.refuse(QStringLiteral("untouched"), QStringLiteral("BEFORE UPDATE ON Gare"),
                        QStringLiteral("riscritta"));
        FrmGare editor;
        editor.Carica(game);
        QVERIFY(drive::activate(editor));
        MsgRecorder rec;
        editor.BtnSalva->click();
        // Saving an unchanged game shows no message at all, not even a success.
        QVERIFY(rec.calls.isEmpty());
        QVERIFY(!editor.isVisible());
        QCOMPARE(gameRow(game), before);
    }

    // A retyped date rewrites the game's row, with the current selection, and nothing else.
    void retypedDateRewritesTheGameOnly()
    {
        const int game = club->game(QStringLiteral("2010-09-05"));
        // Camp is set to 99; the save writes the club's camp back, as the expected row shows.
        club->fx.sql(QStringLiteral("UPDATE Gare SET Camp=99 WHERE IdGara=?"), {game});
        club->fx.addGameRow(game, club->players.at(0), QStringLiteral("RETE"), 12);
        const QStringList rows = club->rows(game);
        FrmGare editor;
        editor.Carica(game);
        QVERIFY(drive::activate(editor));
        // A two-digit year is typed; it is stored as 2010.
        drive::type(*editor.TxtData, QStringLiteral("6/9/10"));
        MsgRecorder rec;
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(), QStringList{"GARA modificata con successo"});
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        QVERIFY(!editor.isVisible());
        QCOMPARE(gameRow(game), QStringLiteral("2010|%1|2010-09-06|CASA|OSPITI|0|0|4|"
                                               "integer|integer|integer")
                                    .arg(club->camp));
        // The game's event rows are left as they were.
        QCOMPARE(club->rows(game), rows);
    }

    // Team names longer than their boxes or with control characters, written by another
    // program, stay as they are when the user saves a change of the score.
    void longStoredTeamNamesSurviveAnotherChange()
    {
        const int game = club->game();
        // Both names are longer than their boxes, and teamB also holds tabs; they are stored
        // directly, not typed.
        const QString teamA = QString(10000, u'A');
        const QString teamB = QStringLiteral("SQUADRA\tOSPITE ").repeated(50).trimmed();
        club->fx.sql(QStringLiteral("UPDATE Gare SET SqA=?,SqB=? WHERE IdGara=?"),
                     {teamA, teamB, game});
        FrmGare editor;
        editor.Carica(game);
        QVERIFY(drive::activate(editor));
        // Only the score changes; the names the editor loaded must go back unchanged, neither cut
        // short nor cleaned.
        QVERIFY(drive::choose(*editor.ComboGolA, QStringLiteral("2")));
        MsgRecorder rec;
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(), QStringList{"GARA modificata con successo"});
        QCOMPARE(gameRow(game), QStringLiteral("2010|%1|2010-09-05|%2|%3|2|0|4|"
                                               "integer|integer|integer")
                                    .arg(club->camp)
                                    .arg(teamA, teamB));
    }

    // Tabs, line breaks and other control characters pasted with a name are dropped; what
    // remains is saved.
    void pastedControlCharactersAreDropped()
    {
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        // The trailing carriage return and line feed are dropped from the date as well.
        drive::paste(*editor.TxtData, QStringLiteral("5/9/2010\r\n"));
        drive::paste(*editor.TxtSqA, QStringLiteral("VELMORA\tCALCIO\n"));
        QCOMPARE(editor.TxtSqA->text(), QStringLiteral("VELMORACALCIO"));
        // \x01 and \x1f are control characters; once dropped, "ASTI" is left.
        drive::paste(*editor.TxtSqB, QStringLiteral("AS\x01TI\x1f"));
        QVERIFY(drive::choose(*editor.ComboGolA, QStringLiteral("1")));
        QVERIFY(drive::choose(*editor.ComboGolB, QStringLiteral("0")));
        MsgRecorder rec;
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});
        // Sections 2 to 4 are Data, SqA and SqB.
        QCOMPARE(gameRow(newestGame()).section(u'|', 2, 4),
                 QStringLiteral("2010-09-05|VELMORACALCIO|ASTI"));
    }

    void existingGameGoneMeanwhile()
    {
        const int game = club->game();
        FrmGare editor;
        editor.Carica(game);
        QVERIFY(drive::activate(editor));
        drive::type(*editor.TxtSqB, QStringLiteral("PAVIA"));
        // Every game is deleted after the editor has loaded it.
        club->fx.sql(QStringLiteral("DELETE FROM Gare"));
        // Removed by another PC: asked first; written over, there is no game left to write.
        MsgRecorder rec;
        rec.answers = {ui::Answer::Overwrite};
        editor.BtnSalva->click();
        // The question comes first, then after Overwrite the error; the editor closes all the
        // same.
        QCOMPARE(rec.calls.size(), 2);
        QCOMPARE(rec.calls.first().buttons, ui::Buttons::ReloadOverwriteCancel);
        QCOMPARE(rec.last().text, QStringLiteral("Durante il salvataggio"));
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(rec.last().icon, ui::Icon::None);
        QVERIFY(!editor.isVisible());
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 0);
    }

    // The store fails on the tenth row of the new game: nothing of it is kept, the editor
    // stays open with everything it holds, and a second "&SALVA" stores it all.
    void failedSaveLeavesNoTraceAndCanBeRepeated()
    {
        for (int i = 0; i < 11; ++i)
            club->fx.addFormation(club->players.at(i), QStringLiteral("TIT"));
        // The trigger refuses a DatiGare row once its game already has nine, so the tenth insert
        // fails; the new game would have 12 rows (11 starters and 1 goal).
        club->fx.refuse(
            QStringLiteral("tenth"), QStringLiteral("BEFORE INSERT ON DatiGare"),
            QStringLiteral("database or disk is full"),
            QStringLiteral("(SELECT count(*) FROM DatiGare WHERE IdGara=NEW.IdGara) >= 9"));
        FrmGare editor;
        editor.Carica(0);
        QVERIFY(drive::activate(editor));
        fillHeader(editor, QStringLiteral("VELMORA"), QStringLiteral("ASTI"), "3", "0");
        addGoal(editor, name(4), QStringLiteral("12°"));
        MsgRecorder rec;
        editor.BtnSalva->click();
        QCOMPARE(rec.texts(), QStringList{"database or disk is full"});
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QVERIFY(editor.isVisible());
        QCOMPARE(club->fx.count(QStringLiteral("Gare")), 0);
        // The Gare row and the nine event rows written before the failure are gone too.
        QCOMPARE(club->fx.count(QStringLiteral("DatiGare")), 0);
        QCOMPARE(entries(*editor.ListMar), QStringList{name(4) + " (12°)"});
        // The editor's lists are intact: ComboSost2 still offers the 11 starters.
        QCOMPARE(editor.ComboSost2->count(), 11);

        // On a server DROP TRIGGER needs the table named with ON, which SQLite does not accept.
        club->fx.sql(QStringLiteral("DROP TRIGGER tenth%1")
                         .arg(teststore::onServer() ? " ON DatiGare" : ""));
        editor.BtnSalva->click();
        QCOMPARE(rec.last().text, QStringLiteral("Nuova GARA inserita con successo"));
        QVERIFY(!editor.isVisible());
        // 12 rows: the 11 starters and the goal.
        QCOMPARE(club->rows(newestGame()).size(), 12);
    }

    // A game entered from the main window counts in the figures as soon as the games list
    // closes: the same figures an independent count of its rows gives.
    void figuresCountTheNewGame()
    {
        club->fx.addFormation(club->players.at(0), QStringLiteral("TIT")); // GIOCATORE 01
        club->fx.addFormation(club->players.at(1), QStringLiteral("TIT")); // GIOCATORE 02
        club->fx.addFormation(club->players.at(2), QStringLiteral("RIS")); // GIOCATORE 03
        Form1 form;
        QVERIFY(drive::activate(form));
        MsgRecorder rec;
        // ModalHook runs a handler as each modal window opens: BtnGare opens the games list
        // FormGare, and its BtnInsGara opens the editor.
        ModalHook modal;
        modal.on<FrmGare>([&](FrmGare &editor) {
            QVERIFY(drive::activate(editor));
            fillHeader(editor, QStringLiteral("VELMORA"), QStringLiteral("ASTI"), "1", "0");
            QVERIFY(drive::choose(*editor.ComboRec, QStringLiteral("3")));
            addGoal(editor, name(1), QStringLiteral("23°"));
            QVERIFY(drive::choose(*editor.ComboGio, name(2)));
            editor.BtnAddAE_0->click();
            addSubstitution(editor, name(3), name(1), QStringLiteral("60°"));
            editor.BtnSalva->click();
        });
        modal.on<FormGare>([&](FormGare &list) {
            QVERIFY(drive::activate(list));
            list.BtnInsGara->click();
            // After the editor has saved and closed, the games list holds its header and the new
            // game.
            QCOMPARE(list.Fgrid->Rows(), 2);
            list.close();
        });
        form.BtnGare->click();
        QCOMPARE(rec.texts(), QStringList{"Nuova GARA inserita con successo"});

        // Pres, Reti, Amm, Esp, S.av, S.fa, Min.g.: the starter who scored went off at 60,
        // the reserve came on at 60 of 90 + 3.
        const auto figures = [&](int row) {
            QStringList cells{form.Fgrid->TextMatrix(row, 2)};
            // Column 2 is the name; the other columns are the seven figures named below.
            for (int c : {5, 6, 7, 8, 10, 11, 12})
                cells << form.Fgrid->TextMatrix(row, c);
            return cells.join(u' ');
        };
        // name(1) started, scored and went off at 60, so he is credited 60 minutes.
        QCOMPARE(figures(1), name(1) + " 1 1 0 0 1 0 60");
        // name(2) played the whole game with a caution and is credited 90, without the added time.
        QCOMPARE(figures(2), name(2) + " 1 0 1 0 0 0 90");
        // name(3) came on at 60 and is credited 33 = 90 + 3 - 60.
        QCOMPARE(figures(3), name(3) + " 1 0 0 0 0 1 33");
        // name(4) is in no line-up, so every figure is 0.
        QCOMPARE(figures(4), name(4) + " 0 0 0 0 0 0 0");
        form.close();
    }
};

VELMORA_TEST(GameSaveTest)
#include "tst_gamesave.moc"
