/*
 * Tests the roster window's player card: loading a player when a roster row is clicked, what each
 * box accepts, how a save checks and stores values, the save question asked before a changed card
 * is replaced, and removal of a player. Each test gets a fresh fixture from init with two seasons,
 * one championship and two players enrolled in 2010, and cleanup fails the case if any window is
 * left open. Tests drive the form through the drive helpers and queue answers in a MsgRecorder
 * before the action that shows a message. They read columns back through stored() to check what
 * reached the database.
 */
#include "roster/Form1.h"
#include "roster/PlayerCard.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

// Each private slot is a Qt Test case, and a slot ending in _data supplies the rows that the slot
// of the same name fetches with QFETCH.
class CardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Id of the "Serie D" championship that both players are enrolled in, reused when a game is
    // added for the removal test.
    int camp = 0;
    int dAngelo = 0; // IdGio of D'ANGELO, row 1 by name
    int rossi = 0;   // IdGio of ROSSI, row 2

    // The column name is spliced into the text with arg, because only values can be bound; the
    // IdGio is bound. The raw QVariant is returned so callers can tell NULL from 0 or an empty
    // string. For example, after init stored("Peso", rossi) reads 78.
    QVariant stored(const char *column, int idGio)
    {
        return fx->scalar(
            QStringLiteral("SELECT %1 FROM Giocatori WHERE IdGio=?").arg(QLatin1String(column)),
            {idGio});
    }

private slots:
    // Runs before each test function and each of its data rows. The saveQuestion test expects the
    // two seasons to appear in the season combo as "2009-10" and "2010-11".
    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->addSeason(2009);
        fx->addSeason(2010);
        camp = fx->addChampionship(QStringLiteral("Serie D"));
        // D'ANGELO gets full registry data, and the apostrophes in the name and the place must
        // come through the load unchanged.
        const int a = fx->addPerson(QStringLiteral("D'ANGELO LUCA"), QStringLiteral("1992-04-09"),
                                    QStringLiteral("L'AQUILA"), QStringLiteral("ITALIA"),
                                    QStringLiteral("CI AB123"));
        // Enrolled with no role and no season values, so its card shows no role, an empty weight
        // and 0 suspensions.
        dAngelo = fx->enrol(a, 2010, camp);
        // ROSSI is enrolled with role "A" and only a name in the registry, so its place of birth
        // loads as an empty box.
        rossi = fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2010, camp,
                          QStringLiteral("A"));
        // These season values are what later tests expect to find unchanged whenever a save is
        // refused or cancelled, for example Peso 78 and Squalifiche 1.
        fx->sql(QStringLiteral("UPDATE Giocatori SET Peso=78,Altezza=181,Scadenza='30/06/2012',"
                               "SocPre='Pro Vercelli',Squalifiche=1 WHERE IdGio=?"),
                {rossi});
    }
    // Runs after each case; a dialog or window still open fails it before the fixture and its
    // database are dropped.
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // A click on a row, on one of its cells or on its fixed cell, loads the card.
    void loadShowsRegistryAndSeasonData_data()
    {
        // The value goes to clickRow as the column clicked: -1 is the row named "on a cell", and 0
        // is the fixed cell.
        QTest::addColumn<int>("col");
        QTest::newRow("on a cell") << -1;
        QTest::newRow("on the fixed cell") << 0;
    }
    void loadShowsRegistryAndSeasonData()
    {
        QFETCH(int, col);
        Form1 form;
        // Records every message box shown while it lives; the test ends by checking that neither
        // load showed one.
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1, col));
        QCOMPARE(form.card->TxtId->text(), QString::number(dAngelo));
        QCOMPARE(form.card->TxtNome->text(), QStringLiteral("D'ANGELO LUCA"));
        // Stored as 1992-04-09 and shown day first: 09/04/1992.
        QCOMPARE(form.card->TxtData->text(), QStringLiteral("09/04/1992"));
        QCOMPARE(form.card->TxtLuogo->text(), QStringLiteral("L'AQUILA"));
        QCOMPARE(form.card->TxtPaese->text(), QStringLiteral("ITALIA"));
        QCOMPARE(form.card->TxtDoc->text(), QStringLiteral("CI AB123"));
        // No role stored, so the combo selects nothing rather than its first entry.
        QCOMPARE(form.card->ComboRuolo->currentIndex(), -1);
        QCOMPARE(form.card->TxtPeso->text(), QString());
        QCOMPARE(form.card->TxtSqual->text(), QStringLiteral("0")); // Null suspensions show 0
        QVERIFY(!form.card->modified());

        // Moving from one unchanged card to another must load straight away, with no save
        // question.
        QVERIFY(drive::clickRow(*form.Fgrid, 2, col));
        // Checks that the roster selection followed the click as well as the card.
        QCOMPARE(form.Fgrid->Row(), 2);
        QCOMPARE(form.card->TxtNome->text(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(form.card->ComboRuolo->currentText(), QStringLiteral("A"));
        QCOMPARE(form.card->TxtPeso->text(), QStringLiteral("78"));
        QCOMPARE(form.card->TxtAltezza->text(), QStringLiteral("181"));
        QCOMPARE(form.card->TxtScadenza->text(), QStringLiteral("30/06/2012"));
        QCOMPARE(form.card->TxtSocieta->text(), QStringLiteral("Pro Vercelli"));
        QCOMPARE(form.card->TxtSqual->text(), QStringLiteral("1"));
        QCOMPARE(form.card->TxtLuogo->text(), QString()); // Null place
        QVERIFY(!form.card->modified());
        QVERIFY(rec.calls.isEmpty());
    }

    // What the user types or chooses in each box of the card, and what saving it stores.
    // Display boxes take nothing; the others keep as many characters as their column holds.
    void boxesTakeWhatTheUserTypes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // empty: the box keeps what the load put there
        QTest::addColumn<QString>("column"); // empty: the card stays unchanged
        QTest::addColumn<QString>("expected");
        // This is 56 characters, longer than the 30 of the contract box; the club row doubles it
        // to 112 so that it also exceeds the 50 of its box.
        const QString longText = QStringLiteral("Unione Sportiva Dilettantistica Pro Vercelli "
                                                "1892 Calcio");
        // The weight box holds three characters, so of "1234" only "123" is taken and saved.
        QTest::newRow("weight") << "TxtPeso"
                                << "1234"
                                << "123"
                                << "Peso"
                                << "123";
        QTest::newRow("height") << "TxtAltezza"
                                << "1855"
                                << "185"
                                << "Altezza"
                                << "185";
        QTest::newRow("contract") << "TxtScadenza" << longText << longText.left(30) << "Scadenza"
                                  << longText.left(30);
        QTest::newRow("previous club") << "TxtSocieta" << longText + longText << longText.left(50)
                                       << "SocPre" << longText.left(50);
        // The suspensions box holds two characters: "123" becomes "12".
        QTest::newRow("suspensions") << "TxtSqual"
                                     << "123"
                                     << "12"
                                     << "Squalifiche"
                                     << "12";
        // The role is chosen from the combo list rather than typed.
        QTest::newRow("role") << "ComboRuolo"
                              << "C"
                              << "C"
                              << "Ruolo"
                              << "C";
        // Display boxes, including goals and minutes: typing "99" leaves the loaded text, names no
        // column and leaves the card unchanged.
        for (const char *box :
             {"TxtNome", "TxtData", "TxtLuogo", "TxtPaese", "TxtDoc", "TxtReti", "TxtMin"})
            QTest::newRow(box) << box << "99" << QString() << QString() << QString();
    }
    void boxesTakeWhatTheUserTypes()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        // Boxes are found by object name; a combo is chosen from, and any other box must be a line
        // edit that is typed into.
        if (auto *combo = form.findChild<QComboBox *>(box)) {
            QVERIFY(drive::choose(*combo, typed));
            QCOMPARE(combo->currentText(), shown);
        } else {
            auto *line = form.findChild<QLineEdit *>(box);
            QVERIFY(line);
            // Kept so that a display box can be checked to still show what the load put in it.
            const QString before = line->text();
            drive::type(*line, typed);
            QCOMPARE(line->text(), shown.isEmpty() ? before : shown);
            if (column.isEmpty()) // and looks as if it took nothing
                QCOMPARE(line->palette().color(QPalette::Base),
                         form.palette().color(QPalette::Window));
        }
        // Only a box that names a column marks the card as changed.
        QCOMPARE(form.card->modified(), !column.isEmpty());

        // Leaving the player asks for the changes, and only then.
        MsgRecorder rec;
        // Queued for the save question; it stays unused when the card was not changed.
        rec.answers << ui::Answer::Yes;
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        QCOMPARE(form.card->TxtNome->text(), QStringLiteral("D'ANGELO LUCA"));
        if (column.isEmpty()) {
            QVERIFY(rec.calls.isEmpty());
            // Still 78, the value from init, so leaving an unchanged card wrote nothing.
            QCOMPARE(stored("Peso", rossi).toInt(), 78);
        } else {
            QCOMPARE(rec.texts(), QStringList{"Salvare le modifiche apportate ?"});
            // The column from the data row is read back and compared as text, so the numeric 123
            // matches "123".
            QCOMPARE(stored(column.toLatin1().constData(), rossi).toString(), expected);
        }
    }

    // Each row types a weight, suspensions and a club into ROSSI's card, clears the contract box
    // and saves, then checks what was stored and how the weight reads after a reload.
    void saveWritesByTheRules_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("suspensions");
        QTest::addColumn<QString>("club");
        // A null QVariant here means the column must be stored as NULL.
        QTest::addColumn<QVariant>("storedWeight");
        QTest::addColumn<int>("storedSuspensions");
        QTest::addColumn<QVariant>("storedClub");
        QTest::addColumn<QString>("shownWeight"); // when the card is loaded again
        QTest::newRow("numbers") << "75"
                                 << "3"
                                 << "Nuova Pro Patria" << QVariant(75.0) << 3
                                 << QVariant("Nuova Pro Patria") << "75";
        // Empty weight and club store NULL, while empty suspensions store 0 rather than NULL, as
        // the later check requires.
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << "" << QVariant() << 0 << QVariant() << "";
        // A weight has decimals after a comma or a point, shown with a comma.
        QTest::newRow("decimal comma")
            << "75,5"
            << "0"
            << "Pro Patria" << QVariant(75.5) << 0 << QVariant("Pro Patria") << "75,5";
        // Entered with a point, 75.25 is stored as the number 75.25 and shown again as "75,25".
        QTest::newRow("decimal point")
            << "75.25"
            << "0"
            << "Pro Patria" << QVariant(75.25) << 0 << QVariant("Pro Patria") << "75,25";
        // The number boxes take nothing else; a suspension box left with none stores 0.
        QTest::newRow("other characters")
            << "7x5kg"
            << "2x"
            << "L'Aquila Calcio" << QVariant(75.0) << 2 << QVariant("L'Aquila Calcio") << "75";
        // When no typed key is taken the expected values are the loaded ones, 78 and 1, while the
        // club box stores the single space it was given.
        QTest::newRow("no digits") << "ab"
                                   << "-"
                                   << " " << QVariant(78.0) << 1 << QVariant(" ") << "78";
    }
    void saveWritesByTheRules()
    {
        QFETCH(QString, weight);
        QFETCH(QString, suspensions);
        QFETCH(QString, club);
        QFETCH(QVariant, storedWeight);
        QFETCH(int, storedSuspensions);
        QFETCH(QVariant, storedClub);
        QFETCH(QString, shownWeight);
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        drive::type(*form.card->TxtPeso, weight);
        drive::type(*form.card->TxtSqual, suspensions);
        drive::type(*form.card->TxtSocieta, club);
        // Clearing the contract box checks that an empty text is stored as NULL.
        drive::type(*form.card->TxtScadenza, QString());
        // Waits up to 3000 ms for SALVA to become enabled before clicking it.
        QTRY_VERIFY_WITH_TIMEOUT(form.BtnSalva->isEnabled(), 3000);
        form.BtnSalva->click();
        QVERIFY(!form.card->modified());

        const QVariant w = stored("Peso", rossi);
        // Nullness is compared first, and only then the value, as doubles so that 75 and 75.0
        // match.
        QCOMPARE(w.isNull(), storedWeight.isNull());
        if (!w.isNull())
            QCOMPARE(w.toDouble(), storedWeight.toDouble());
        QCOMPARE(stored("Squalifiche", rossi).toInt(), storedSuspensions);
        // Suspensions are never left NULL, not even after empty boxes.
        QVERIFY(!stored("Squalifiche", rossi).isNull());
        QCOMPARE(stored("SocPre", rossi).isNull(), storedClub.isNull());
        QCOMPARE(stored("SocPre", rossi).toString(), storedClub.toString());
        QVERIFY(stored("Scadenza", rossi).isNull());
        QCOMPARE(stored("Ruolo", rossi).toString(), QStringLiteral("A")); // untouched
        // Height was not typed into, so it keeps the 181 from init.
        QCOMPARE(stored("Altezza", rossi).toInt(), 181);
        // The roster row shows what was saved at once.
        QCOMPARE(form.Fgrid->TextMatrix(2, 9), QString::number(storedSuspensions));
        QCOMPARE(form.Fgrid->TextMatrix(2, 4), QStringLiteral("A"));
        // Leaving the row and coming back reloads the card from the database, so the next check
        // sees the stored weight in display form.
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        QCOMPARE(form.card->TxtPeso->text(), shownWeight);
    }

    // A key that a number box does not take is refused with a word in the status bar.
    void numberBoxesSayWhatTheyTake_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("said");
        // Letters are refused and the comma is kept: "7a5,5kg" becomes "75,5".
        QTest::newRow("weight") << "TxtPeso"
                                << "7a5,5kg"
                                << "75,5"
                                << "Il PESO si scrive in cifre, con la virgola per i decimali "
                                   "(es. 75,5)";
        // Height takes whole centimetres only, so the point is refused and "1.82" becomes "182".
        QTest::newRow("height") << "TxtAltezza"
                                << "1.82"
                                << "182"
                                << "L'ALTEZZA si scrive in centimetri, solo cifre (es. 182)";
        // No letter is taken, so the box keeps the stored 1.
        QTest::newRow("suspensions") << "TxtSqual"
                                     << "abc"
                                     << "1" // as stored
                                     << "Le SQUALIFICHE si scrivono in cifre, al massimo 99";
    }
    void numberBoxesSayWhatTheyTake()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, said);
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        // Empty before typing, so the message checked afterwards comes from the refused keys.
        QCOMPARE(form.statusBar()->currentMessage(), QString());
        drive::type(*form.findChild<QLineEdit *>(box), typed);
        QCOMPARE(form.findChild<QLineEdit *>(box)->text(), shown);
        QCOMPARE(form.statusBar()->currentMessage(), said);
        MsgRecorder rec;
        // If typing changed the card, closing asks the save question; "No" lets the window close
        // without saving, so cleanup finds no window left.
        rec.answers << ui::Answer::No;
        form.close();
    }

    // A box whose text is not a number, typed or stored by another program, stops the save:
    // nothing is written and the card keeps the changes.
    void saveRefusesWhatIsNotANumber_data()
    {
        QTest::addColumn<QString>("before"); // set by another program before the card loads
        QTest::addColumn<QString>("weight"); // typed; empty: not typed
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        // "75," and "." get past the key filter, but neither is a whole number, so the save is
        // refused.
        QTest::newRow("weight ending in a comma") << ""
                                                  << "75,"
                                                  << "PESO non valido"
                                                  << "TxtPeso";
        QTest::newRow("weight of a point alone") << ""
                                                 << "."
                                                 << "PESO non valido"
                                                 << "TxtPeso";
        // Set through SQL, because the height box would not take the point if it were typed.
        QTest::newRow("height with decimals") << "Altezza=1.82"
                                              << ""
                                              << "ALTEZZA non valida"
                                              << "TxtAltezza";
        QTest::newRow("suspensions with decimals") << "Squalifiche=1.5"
                                                   << ""
                                                   << "SQUALIFICHE non valide"
                                                   << "TxtSqual";
    }
    void saveRefusesWhatIsNotANumber()
    {
        QFETCH(QString, before);
        QFETCH(QString, weight);
        QFETCH(QString, message);
        QFETCH(QString, box);
        // A server's integer column cannot hold 1.5: no other program can leave it there.
        if (before.startsWith(QLatin1String("Squalifiche")))
            VELMORA_FILE_ONLY();
        // The data row's text is spliced in as the SET clause; the id is bound.
        if (!before.isEmpty())
            fx->sql(QStringLiteral("UPDATE Giocatori SET %1 WHERE IdGio=?").arg(before), {rossi});
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        if (!weight.isEmpty())
            drive::type(*form.card->TxtPeso, weight);
        // Typing the club makes the card changed, so SALVA is enabled even in rows where no weight
        // is typed.
        drive::type(*form.card->TxtSocieta, QStringLiteral("Pro Patria"));
        QTRY_VERIFY_WITH_TIMEOUT(form.BtnSalva->isEnabled(), 3000);
        form.BtnSalva->click();
        // Exactly one message is shown, the one for the box at fault.
        QCOMPARE(rec.texts(), QStringList{message});
        QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
        // Focus is moved to the box at fault so the user can correct it.
        QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit *>(box));
        QVERIFY(form.card->modified());
        // The club typed in the same save was not written either, so the check stops the whole
        // save before any column is written.
        QCOMPARE(stored("SocPre", rossi).toString(), QStringLiteral("Pro Vercelli"));
        QCOMPARE(stored("Peso", rossi).toDouble(), 78.0);
    }

    // Values longer than their boxes or with control characters, written by another program,
    // show as they are (the card finds the person by such a name too) and stay so when the
    // user saves a change elsewhere on the card; typing still stops at the box's length.
    void longStoredValuesSurviveAnotherChange()
    {
        // The phrase is 31 characters with its tab; repeated 300 times it gives 9300, far past the
        // 30 of the contract box.
        const QString expiry = QStringLiteral("fino al termine della stagione\t").repeated(300);
        const QString club = QString(10000, u'C');
        // Peso 1000 has four digits for a three-character box, Altezza 12345 has five, and
        // Squalifiche 100 has three for a two-character box.
        fx->sql(QStringLiteral("UPDATE Giocatori SET Peso=1000,Altezza=12345,Scadenza=?,SocPre=?,"
                               "Squalifiche=100 WHERE IdGio=?"),
                {expiry, club, rossi});
        // The tab in the stored name must not stop the registry row from being found, and the
        // place ROMA shows that it was read.
        fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome=?,LuogoNas='ROMA' WHERE Nome=?"),
                {QStringLiteral("ROSSI\tMARIO"), QStringLiteral("ROSSI MARIO")});
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        // The place is checked to show the registry row was found, and the empty recorder that no
        // error was shown.
        QCOMPARE(form.card->TxtLuogo->text(), QStringLiteral("ROMA"));
        QVERIFY(rec.calls.isEmpty());
        QCOMPARE(form.card->TxtSocieta->text(), club);
        // The role is the only edit; the save must write the other stored values back whole, not
        // cut to their boxes' lengths.
        QVERIFY(drive::choose(*form.card->ComboRuolo, QStringLiteral("C")));
        QTRY_VERIFY_WITH_TIMEOUT(form.BtnSalva->isEnabled(), 3000);
        form.BtnSalva->click();
        QVERIFY(!form.card->modified());
        QCOMPARE(stored("Ruolo", rossi).toString(), QStringLiteral("C"));
        QCOMPARE(stored("Peso", rossi).toDouble(), 1000.0);
        QCOMPARE(stored("Altezza", rossi).toDouble(), 12345.0);
        QCOMPARE(stored("Scadenza", rossi).toString(), expiry);
        QCOMPARE(stored("SocPre", rossi).toString(), club);
        QCOMPARE(stored("Squalifiche", rossi).toInt(), 100);

        // Another player's card takes no more than the box's length again.
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        drive::type(*form.card->TxtPeso, QStringLiteral("1234"));
        QCOMPARE(form.card->TxtPeso->text(), QStringLiteral("123"));
        // Of the 10000 typed characters only the first 50 are taken.
        drive::type(*form.card->TxtSocieta, club);
        QCOMPARE(form.card->TxtSocieta->text(), club.left(50));
    }

    // Tabs and line breaks pasted with a value are dropped, in the number boxes before
    // their digits are checked.
    void pastedControlCharactersAreDropped()
    {
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        // The tab is dropped before the digits are checked, so "8\t2" reads 82 rather than being
        // refused.
        drive::paste(*form.card->TxtPeso, QStringLiteral("8\t2"));
        QCOMPARE(form.card->TxtPeso->text(), QStringLiteral("82"));
        // The trailing carriage return and line feed are dropped, leaving 179.
        drive::paste(*form.card->TxtAltezza, QStringLiteral("179\r\n"));
        // The control character \x01 is dropped, leaving 3.
        drive::paste(*form.card->TxtSqual, QStringLiteral("3\x01"));
        drive::paste(*form.card->TxtScadenza, QStringLiteral("30/06/2013\n"));
        // Both the \x1f after "Pro" and the trailing tab are dropped, leaving "Pro Patria".
        drive::paste(*form.card->TxtSocieta, QStringLiteral("Pro\x1f Patria\t"));
        QTRY_VERIFY_WITH_TIMEOUT(form.BtnSalva->isEnabled(), 3000);
        form.BtnSalva->click();
        QVERIFY(!form.card->modified());
        QCOMPARE(stored("Peso", rossi).toDouble(), 82.0);
        QCOMPARE(stored("Altezza", rossi).toDouble(), 179.0);
        QCOMPARE(stored("Squalifiche", rossi).toInt(), 3);
        QCOMPARE(stored("Scadenza", rossi).toString(), QStringLiteral("30/06/2013"));
        QCOMPARE(stored("SocPre", rossi).toString(), QStringLiteral("Pro Patria"));
    }

    // A card that shows no role never clears or changes the stored one.
    void saveWithoutARoleKeepsTheStoredRole_data()
    {
        QTest::addColumn<QVariant>("before"); // the role when the card is loaded
        QTest::addColumn<QVariant>("after");  // the role when the card is saved
        // None stored before or after: the save must leave the role NULL.
        QTest::newRow("none stored") << QVariant() << QVariant();
        // Another program sets role "D" after the card loaded with no role; the save must keep
        // "D".
        QTest::newRow("stored meanwhile") << QVariant() << QVariant("D");
        // "X" is not in the combo list, so the card shows no role, and "X" must be kept.
        QTest::newRow("a code the list lacks") << QVariant("X") << QVariant("X");
    }
    void saveWithoutARoleKeepsTheStoredRole()
    {
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        // D'ANGELO's role is set before the card loads.
        fx->sql(QStringLiteral("UPDATE Giocatori SET Ruolo=? WHERE IdGio=?"), {before, dAngelo});
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        // In every row the combo shows no selection, including the unknown code "X".
        QCOMPARE(form.card->ComboRuolo->currentIndex(), -1);
        // The second write happens after the load, behind the open card.
        fx->sql(QStringLiteral("UPDATE Giocatori SET Ruolo=? WHERE IdGio=?"), {after, dAngelo});
        drive::type(*form.card->TxtPeso, QStringLiteral("70"));
        QTRY_VERIFY_WITH_TIMEOUT(form.BtnSalva->isEnabled(), 3000);
        // The write meanwhile is another's change: written over, on the user's word.
        MsgRecorder msg;
        // Each row expects exactly one message, answered with Overwrite, before the save goes
        // ahead.
        msg.answers = {ui::Answer::Overwrite};
        form.BtnSalva->click();
        QCOMPARE(msg.calls.size(), 1);

        QCOMPARE(stored("Peso", dAngelo).toInt(), 70);
        // The suspensions that were NULL are stored as 0 by the save.
        QCOMPARE(stored("Squalifiche", dAngelo).toInt(), 0);
        QCOMPARE(stored("Ruolo", dAngelo).isNull(), after.isNull());
        QCOMPARE(stored("Ruolo", dAngelo).toString(), after.toString());
    }

    // Whatever replaces or clears a changed card asks first: "Sì" saves, "No" drops the change,
    // "Annulla" leaves the card and the window as they were.
    void saveQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        // Answers are stored as int because the data column is declared as int.
        const int yes = int(ui::Answer::Yes), no = int(ui::Answer::No),
                  cancel = int(ui::Answer::Cancel);
        // Yes and No are tried for three of the ways; Cancel is tried for all sixteen ways of
        // leaving the card.
        for (const char *how : {"grid", "season", "exit"}) {
            QTest::addRow("%s, yes", how) << how << yes;
            QTest::addRow("%s, no", how) << how << no;
        }
        for (const char *how :
             {"grid", "fixed", "key", "double", "sort", "season", "camp", "insert", "person",
              "registry", "seasons", "championships", "games", "exit", "close", "ctrl+q"})
            QTest::addRow("%s, cancel", how) << how << cancel;
    }
    void saveQuestion()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        // A second championship gives the championship combo something to change to.
        fx->addChampionship(QStringLiteral("Coppa"));
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        // ROSSI's card is changed from 78 to 90, so every way of leaving it must ask first.
        drive::type(*form.card->TxtPeso, QStringLiteral("90"));

        MsgRecorder rec;
        // Records windows opened while it lives; after a Cancel, hook.shown must stay empty.
        ModalHook hook;
        // The same answer is queued twice; the checks below look only at the last message.
        rec.answers << ui::Answer(answer) << ui::Answer(answer);
        if (how == "grid")
            QVERIFY(drive::clickRow(*form.Fgrid, 1));
        else if (how == "fixed")
            QVERIFY(drive::clickRow(*form.Fgrid, 1, 0));
        else if (how == "key") {
            // From row 2, the Up key moves the roster selection to row 1.
            form.Fgrid->setFocus();
            drive::key(Qt::Key_Up);
        } else if (how == "double")
            QVERIFY(drive::doubleClickRow(*form.Fgrid, 1));
        else if (how == "sort")
            drive::clickWidget(*form.Opt_1);
        else if (how == "season")
            drive::choose(*form.ComboStag, QStringLiteral("2009-10"));
        else if (how == "camp")
            drive::choose(*form.ComboCamp, QStringLiteral("Coppa"));
        else if (how == "insert")
            form.BtnInsGio->click();
        else if (how == "person")
            form.BtnAna->click();
        else if (how == "registry")
            form.mnuAna->trigger();
        else if (how == "seasons")
            form.mnuStag->trigger();
        else if (how == "championships")
            form.mnuCamp->trigger();
        else if (how == "games")
            form.BtnGare->click();
        else if (how == "exit")
            form.BtnEsci->click();
        else if (how == "close")
            form.close();
        else
            drive::key(Qt::Key_Q, Qt::ControlModifier);

        // Every way checked must show the save question, with the title, icon and three buttons
        // below.
        QVERIFY(!rec.calls.isEmpty());
        QCOMPARE(rec.last().text, QStringLiteral("Salvare le modifiche apportate ?"));
        QCOMPARE(rec.last().title, QStringLiteral("AVVISO"));
        QCOMPARE(rec.last().icon, ui::Icon::Question);
        QCOMPARE(rec.last().buttons, ui::Buttons::YesNoCancel);
        // Only "Sì" writes the 90; "No" and "Annulla" leave the 78 from init.
        QCOMPARE(stored("Peso", rossi).toInt(), answer == int(ui::Answer::Yes) ? 90 : 78);
        // For Yes or No, the action must then go ahead: the new player or season is shown, or the
        // window closes.
        if (answer != int(ui::Answer::Cancel)) {
            if (how == "grid")
                QCOMPARE(form.card->TxtNome->text(), QStringLiteral("D'ANGELO LUCA"));
            if (how == "season")
                QCOMPARE(form.ComboStag->currentText(), QStringLiteral("2009-10"));
            if (how == "exit")
                QVERIFY(!form.isVisible());
            else
                QVERIFY(!form.card->modified());
            return;
        }
        // Cancelled: the same card, still changed, in the same window, nothing opened.
        QVERIFY(form.isVisible());
        QVERIFY(hook.shown.isEmpty());
        QCOMPARE(form.card->TxtNome->text(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(form.card->TxtPeso->text(), QStringLiteral("90"));
        QVERIFY(form.card->modified());
        QVERIFY(form.BtnSalva->isEnabled());
        QCOMPARE(form.Fgrid->Row(), 2);
        QCOMPARE(form.ComboStag->currentText(), QStringLiteral("2010-11"));
        QCOMPARE(form.ComboCamp->currentText(), QStringLiteral("Serie D"));
        QVERIFY(form.Opt_0->isChecked());
        QVERIFY(!form.Opt_1->isChecked());
    }

    // Unchanged or saved cards ask nothing; without a player nothing can be typed into the card.
    void noQuestionWithoutChanges()
    {
        Form1 form;
        MsgRecorder rec;
        ModalHook hook;
        QVERIFY(drive::activate(form));
        // Before any row is clicked, every box that takes input is disabled, and so is SALVA.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 form.card->TxtPeso, form.card->TxtAltezza, form.card->TxtScadenza,
                 form.card->TxtSocieta, form.card->TxtSqual, form.card->ComboRuolo})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!form.BtnSalva->isEnabled());
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        QVERIFY(form.card->TxtPeso->isEnabled());
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        form.mnuAna->trigger(); // the refresh clears the card
        QCOMPARE(form.card->TxtId->text(), QString());
        QVERIFY(!form.card->TxtPeso->isEnabled());

        // The form is activated again after the registry menu, before the next row is clicked.
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        drive::type(*form.card->TxtPeso, QStringLiteral("72"));
        // A saved card leaves nothing to ask, so closing shows no message at all.
        form.BtnSalva->click();
        form.close();
        QVERIFY(rec.calls.isEmpty());
        QVERIFY(!form.isVisible());
        QCOMPARE(stored("Peso", dAngelo).toInt(), 72);
    }

    // "&SALVA" is enabled as soon as a loaded card changes, so Alt+S right after typing saves;
    // after saving the focus is back on the roster.
    void saveIsEnabledByTheFirstChange()
    {
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        QVERIFY(!form.BtnSalva->isEnabled());
        // Typing 182 is the only change, and SALVA must be enabled by it.
        drive::type(*form.card->TxtAltezza, QStringLiteral("182"), false);
        QVERIFY(form.BtnSalva->isEnabled());
        // Alt+S is the mnemonic of "&SALVA", so the height is saved without a mouse click.
        drive::key(Qt::Key_S, Qt::AltModifier);
        QCOMPARE(stored("Altezza", rossi).toInt(), 182);
        QVERIFY(!form.BtnSalva->isEnabled());
        // Waits until focus is back on the roster after the save.
        QTRY_VERIFY(form.Fgrid->hasFocus());

        // A role chosen is a change of the card too.
        QVERIFY(drive::choose(*form.card->ComboRuolo, QStringLiteral("P")));
        QVERIFY(form.BtnSalva->isEnabled());
        rec.answers << ui::Answer::No;
        QVERIFY(drive::clickRow(*form.Fgrid, 1)); // the other player, unchanged
        QCOMPARE(rec.texts(), QStringList{"Salvare le modifiche apportate ?"});
        // Answering "No" drops the change: SALVA is disabled again and the stored role stays "A".
        QVERIFY(!form.BtnSalva->isEnabled());
        QCOMPARE(stored("Ruolo", rossi).toString(), QStringLiteral("A"));
    }

    // ROSSI has valid formation and game rows, while D'ANGELO has only rows with Valid 0, which
    // must not block removal.
    void removalIsRefusedWhileRowsReferToThePlayer()
    {
        const int game = fx->addGame(2010, camp);
        fx->addFormation(rossi, QStringLiteral("TIT"));
        fx->addGameRow(game, rossi, QStringLiteral("TIT"));
        fx->addFormation(dAngelo, QStringLiteral("RIS"), 0); // freed rows do not count
        fx->addGameRow(game, dAngelo, QStringLiteral("RIS"), QVariant(), 0);
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));

        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        rec.answers << ui::Answer::Yes;
        // Confirmed with Yes, the removal is refused because a formation row refers to ROSSI.
        form.BtnElimina->click();
        QCOMPARE(rec.texts(), (QStringList{"Eliminazione Giocatore ROSSI MARIO ?",
                                           "Il Giocatore è presente nella Formazione"}));
        QCOMPARE(rec.calls.at(0).title, QStringLiteral("CONFERMI"));
        QVERIFY(rec.calls.at(0).defaultSecond); // Return answers "No"
        QCOMPARE(rec.calls.at(0).icon, ui::Icon::Question);
        QCOMPARE(rec.calls.at(0).buttons, ui::Buttons::YesNo);
        // The refusal is a second message with its own title and the Information icon.
        QCOMPARE(rec.last().title, QStringLiteral("Impossibile procedere"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);

        // With the formation row freed, the refusal moves on to the games.
        fx->sql(QStringLiteral("UPDATE Formazione SET Valid=0 WHERE IdGio=?"), {rossi});
        rec.answers << ui::Answer::Yes;
        form.BtnElimina->click();
        QCOMPARE(rec.last().text, QStringLiteral("Il Giocatore è presente nelle GARE"));

        // With no valid rows left, answering "No" to the confirmation must still keep both
        // players.
        fx->sql(QStringLiteral("UPDATE DatiGare SET Valid=0 WHERE IdGio=?"), {rossi});
        rec.answers << ui::Answer::No;
        form.BtnElimina->click();
        QCOMPARE(fx->count(QStringLiteral("Giocatori")), 2);

        // Confirmed this time, the enrolment is removed: the roster keeps one player row besides
        // the fixed header row, and the card is cleared.
        rec.answers << ui::Answer::Yes;
        form.BtnElimina->click();
        QCOMPARE(fx->count(QStringLiteral("Giocatori")), 1);
        QCOMPARE(form.Fgrid->Rows(), 2);
        QCOMPARE(form.Fgrid->TextMatrix(1, 2), QStringLiteral("D'ANGELO LUCA"));
        QCOMPARE(form.card->TxtId->text(), QString());
        // Only the enrolment is removed; both registry rows stay.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 2); // the person stays
    }

    void removalOfARowGoneMeanwhile()
    {
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        // The enrolment is deleted behind the open card before removal is tried.
        fx->sql(QStringLiteral("DELETE FROM Giocatori WHERE IdGio=?"), {dAngelo});
        // Another's removal is asked about first; gone over, nothing is left to remove.
        rec.answers << ui::Answer::Yes << ui::Answer::Overwrite;
        form.BtnElimina->click();
        QCOMPARE(rec.calls.size(), 3);
        QCOMPARE(rec.last().text, QStringLiteral("Durante l'eliminazione"));
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(rec.last().icon, ui::Icon::None);
    }

    // Removing the player goes over the card as loaded: another PC's change since is asked
    // about, and "Annulla" keeps the player.
    void removalAfterAChangeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        // Overwrite removes the player, leaving 0 rows for the id; Cancel keeps the one row.
        QTest::newRow("Sovrascrivi") << int(ui::Answer::Overwrite) << 0;
        QTest::newRow("Annulla") << int(ui::Answer::Cancel) << 1;
    }
    void removalAfterAChangeAsks()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        // Another program changes the previous club after the card loaded, so the removal first
        // asks about that change.
        fx->sql(QStringLiteral("UPDATE Giocatori SET SocPre='ASTI' WHERE IdGio=?"), {dAngelo});
        rec.answers << ui::Answer::Yes << ui::Answer(answer);
        form.BtnElimina->click();
        QCOMPARE(rec.calls.size(), 2);
        // The change question offers Reload, Overwrite and Cancel.
        QCOMPARE(rec.last().buttons, ui::Buttons::ReloadOverwriteCancel);
        QCOMPARE(fx->count(QStringLiteral("Giocatori"), QStringLiteral("IdGio=%1").arg(dAngelo)),
                 left);
    }

    void cardRowsGoneMeanwhile()
    {
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        // ROSSI's enrolment is gone before the row is clicked, so the card fails to load and shows
        // an error.
        fx->sql(QStringLiteral("DELETE FROM Giocatori WHERE IdGio=?"), {rossi});
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        QCOMPARE(rec.texts(), QStringList{"Durante lettura dati giocatore"});
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(rec.last().icon, ui::Icon::None);
        QVERIFY(!form.card->TxtPeso->isEnabled()); // nothing to type into a card that did not load

        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        // This time the row is deleted after the card loaded, so the save meets a missing row.
        fx->sql(QStringLiteral("DELETE FROM Giocatori WHERE IdGio=?"), {dAngelo});
        drive::type(*form.card->TxtPeso, QStringLiteral("1"));
        // Removed by another: asked first; written over, there is nothing left to write.
        rec.clear();
        rec.answers << ui::Answer::Overwrite;
        form.BtnSalva->click();
        // Two messages are expected: the change question with Reload, Overwrite and Cancel, then
        // the save error.
        QCOMPARE(rec.calls.size(), 2);
        QCOMPARE(rec.calls.first().buttons, ui::Buttons::ReloadOverwriteCancel);
        QCOMPARE(rec.last().text, QStringLiteral("Durante salvataggio dati giocatore"));
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        // The failed save keeps the typed "1" and the card stays changed.
        QVERIFY(form.card->modified());
        QCOMPARE(form.card->TxtPeso->text(), QStringLiteral("1"));
    }

    // The registry row is read by name: without it the card stops before the season data.
    void personGoneMeanwhile()
    {
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        // The registry row is renamed, so the lookup by the roster's name finds nothing.
        fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome='ROSSI M.' WHERE Nome='ROSSI MARIO'"));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        QCOMPARE(rec.texts(), QStringList{"Durante lettura dati anagrafici"});
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(rec.last().icon, ui::Icon::None);
        // The name still reads ROSSI MARIO, not the renamed value, and the weight stays empty
        // because the season data was never read.
        QCOMPARE(form.card->TxtNome->text(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(form.card->TxtPeso->text(), QString());
    }
};

VELMORA_TEST(CardTest)
#include "tst_card.moc"
