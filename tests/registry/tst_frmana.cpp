/*
 * Exercises the person editor FrmAna with Qt Test, on top of EditorTest, which supplies fx,
 * serieA, open and column used throughout. Tests seed people and enrolments, open the editor for a
 * name or for a new person, type, paste or press keys, then save or cancel. They check the boxes,
 * the recorded message boxes and the rows written to Anagrafica and Giocatori. The tests cover
 * number prediction, capitals, dropped control characters, box lengths, date rewriting, name
 * uniqueness, clothing for the selected season, and saves that are refused as a whole. The last
 * test reaches the editor from the main window's roster.
 */
#include "EditorDriving.h"
#include "Pictures.h"
#include "app/Module1.h"
#include "core/Dates.h"
#include "registry/FormCarica.h"
#include "registry/FrmAna.h"
#include "registry/FrmMedica.h"
#include "roster/Form1.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace editor;

class FrmAnaTest : public EditorTest {
    Q_OBJECT

    QVariant clothing(int idGio)
    {
        // Returns the clothing of one enrolment as a QVariant, so a Null value stays apart from
        // empty text.
        return fx->scalar(QStringLiteral("SELECT Vestiario FROM Giocatori WHERE IdGio=?"), {idGio});
    }

private slots:
    // The number shown is the one the person is stored under, also in a store that never
    // hands out a number twice (as one made by another tool may).
    void newPersonGetsThePredictedNumber_data()
    {
        // greatest is the highest IdAna stored before the editor opens; shown is the four-digit
        // number it must display.
        QTest::addColumn<int>("greatest");
        QTest::addColumn<bool>("noReuse");
        QTest::addColumn<QString>("shown");
        // An empty store shows 0001; with 41 the greatest, 42 is shown as "0042".
        QTest::newRow("empty registry") << 0 << false << "0001";
        QTest::newRow("after a gap") << 41 << false << "0042";
        QTest::newRow("store that does not reuse numbers") << 41 << true << "0042";
    }
    void newPersonGetsThePredictedNumber()
    {
        VELMORA_FILE_ONLY();
        QFETCH(int, greatest);
        QFETCH(bool, noReuse);
        QFETCH(QString, shown);
        // The table is rebuilt with AUTOINCREMENT, and row 42 is inserted and then deleted, so the
        // store's counter remembers 42. A number the store handed out by itself would be 43, yet
        // the person must be shown and stored as 42.
        if (noReuse) {
            fx->sql(QStringLiteral("DROP TABLE Anagrafica"));
            fx->sql(QStringLiteral(
                "CREATE TABLE Anagrafica (IdAna INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT, "
                "DataNas TEXT, LuogoNas TEXT, Paese TEXT, Documento TEXT)"));
            fx->sql(QStringLiteral("INSERT INTO Anagrafica (IdAna,Nome) VALUES (?,'Y')"),
                    {greatest + 1});
            fx->sql(QStringLiteral("DELETE FROM Anagrafica"));
        }
        // With greatest 0 nothing is inserted, so the registry stays empty.
        if (greatest > 0)
            fx->sql(QStringLiteral("INSERT INTO Anagrafica (IdAna,Nome) VALUES (?,'X')"),
                    {greatest});
        QDir(QStringLiteral("Dati/Foto")).removeRecursively();
        FrmAna w;
        QVERIFY(QDir(QStringLiteral("Dati/Foto")).exists());
        QVERIFY(open(w, QString()));
        QCOMPARE(w.TxtId->text(), shown);
        QCOMPARE(w.windowTitle(), QStringLiteral("VELMORA - ANAGRAFICA"));
        // For a new person the medical card button is hidden, the clothing box is disabled and its
        // label is empty.
        QVERIFY(w.BtnMedSan->isHidden());
        QVERIFY(!w.TxtAbb->isEnabled());
        QCOMPARE(w.LblAbb->text(), QString());

        drive::type(*w.TxtNome, QStringLiteral("nuovo"));
        MsgRecorder msg;
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{"Nuovo GIOCATORE inserito con successo"});
        QCOMPARE(msg.last().icon, ui::Icon::Information);
        // The name typed in small letters is stored in capitals under greatest + 1.
        QCOMPARE(column(greatest + 1, QStringLiteral("Nome")).toString(), QStringLiteral("NUOVO"));
        QVERIFY(!w.isVisible());
    }

    // Name, place and country in capitals; an empty date is Null, an empty place empty text.
    void savesANewPerson_data()
    {
        QTest::addColumn<QString>("typedDate");
        QTest::addColumn<QVariant>("storedDate");
        QTest::addColumn<QString>("place");
        // Dates are typed day first and stored as year-month-day: "1/2/1990" becomes "1990-02-01".
        QTest::newRow("full") << "1/2/1990" << QVariant("1990-02-01") << "roma";
        QTest::newRow("empty date and place") << "" << QVariant() << "";
    }
    void savesANewPerson()
    {
        QFETCH(QString, typedDate);
        QFETCH(QVariant, storedDate);
        QFETCH(QString, place);
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QString()));
        drive::type(*w.TxtNome, QStringLiteral("d'amico luca"));
        drive::type(*w.TxtData, typedDate);
        drive::type(*w.TxtLuogo, place);
        drive::type(*w.TxtPaese, QStringLiteral("italia"));
        drive::type(*w.TxtDoc, QStringLiteral("ca 12345 b"));
        w.BtnSalva->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(msg.texts(), QStringList{"Nuovo GIOCATORE inserito con successo"});
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 1);
        // The only row in a fresh store has id 1.
        QCOMPARE(column(1, QStringLiteral("Nome")).toString(), QStringLiteral("D'AMICO LUCA"));
        const QVariant born = column(1, QStringLiteral("DataNas"));
        // Both the nullness and the text are compared, because a Null QVariant and empty text give
        // the same toString.
        QCOMPARE(born.isNull(), storedDate.isNull());
        QCOMPARE(born.toString(), storedDate.toString());
        const QVariant storedPlace = column(1, QStringLiteral("LuogoNas"));
        QVERIFY(!storedPlace.isNull());
        QCOMPARE(storedPlace.toString(), place.toUpper());
        QCOMPARE(column(1, QStringLiteral("Paese")).toString(), QStringLiteral("ITALIA"));
        QCOMPARE(column(1, QStringLiteral("Documento")).toString(), QStringLiteral("ca 12345 b"));
    }

    // Return saves from a box; on a button that has the focus, that button answers it.
    void returnSavesUnlessAnotherButtonHasTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("stored");
        QTest::newRow("in a box") << "TxtDoc" << 1;
        QTest::newRow("on ANNULLA") << "BtnAnnulla" << 0;
    }
    void returnSavesUnlessAnotherButtonHasTheFocus()
    {
        QFETCH(QString, focus);
        QFETCH(int, stored);
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QString()));
        drive::type(*w.TxtNome, QStringLiteral("bruno carlo"));
        // TabFocusReason makes the focus look as if it came by Tab, as a user would reach the
        // widget.
        w.findChild<QWidget *>(focus)->setFocus(Qt::TabFocusReason);
        // Return either saves from a box or presses the focused ANNULLA; both close the window,
        // and the row count tells which happened.
        drive::key(Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), stored);
    }

    void loadsAnExistingPerson()
    {
        MsgRecorder msg;
        // The arguments after the name are the birth date as year-month-day, then place, country
        // and document, matching the columns read back below.
        const int id =
            fx->addPerson(QStringLiteral("ROSSI MARIO"), QStringLiteral("1990-02-01"),
                          QStringLiteral("ROMA"), QStringLiteral("ITALIA"), QStringLiteral("AB1"));
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        QCOMPARE(w.windowTitle(), QStringLiteral("VELMORA - ANAGRAFICA - ROSSI MARIO"));
        // The id is padded with zeros to four digits, so 1 is shown as "0001".
        QCOMPARE(w.TxtId->text(), QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')));
        QCOMPARE(w.TxtNome->text(), QStringLiteral("ROSSI MARIO"));
        // The stored year-month-day date is shown as day/month/year.
        QCOMPARE(w.TxtData->text(), QStringLiteral("01/02/1990"));
        QCOMPARE(w.TxtLuogo->text(), QStringLiteral("ROMA"));
        QCOMPARE(w.TxtPaese->text(), QStringLiteral("ITALIA"));
        QCOMPARE(w.TxtDoc->text(), QStringLiteral("AB1"));
        // The number is only shown, and looks so, as the main window's display boxes do.
        QVERIFY(w.TxtId->isReadOnly());
        QCOMPARE(w.TxtId->palette().color(QPalette::Base), w.palette().color(QPalette::Window));
        // The medical card button appears only once an existing person is loaded.
        QVERIFY(!w.BtnMedSan->isHidden());
        w.BtnAnnulla->click();
        QVERIFY(!w.isVisible());
        // ANNULLA closes with Rejected and shows no message.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(msg.calls.isEmpty());
    }

    // Passing through the boxes changes nothing: the date shown is rewritten to itself.
    void saveWithoutChangeWritesNothing()
    {
        // QVariant() for the place stores Null, which lets the end of the test detect any write.
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"), QStringLiteral("1990-02-01"),
                                     QVariant(), QStringLiteral("ITALIA"));
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        // enterAndLeave moves the focus into each box and out again without typing, which fires
        // the date box's rewrite on leaving.
        drive::enterAndLeave(*w.TxtNome);
        drive::enterAndLeave(*w.TxtData);
        w.BtnSalva->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Not even a success notice appears, since nothing was changed.
        QVERIFY(msg.calls.isEmpty());
        // A write would have turned the Null place into empty text.
        QVERIFY(column(id, QStringLiteral("LuogoNas")).isNull());
    }

    // Texts longer than their boxes or with control characters, written by another program,
    // stay as they are when the user saves a change elsewhere.
    void longStoredTextsSurviveAnotherChange()
    {
        // Every value is longer than its box allows (100 for the name, 50 for the others), and
        // place and document repeat tabs and line breaks.
        const QString name = QString(10000, u'N');
        const QString place = QStringLiteral("SAN GIOVANNI\t").repeated(400);
        const QString country = QString(51, u'I');
        const QString document = QStringLiteral("Carta d'identità\r\n").repeated(300);
        const int id = fx->addPerson(name, QStringLiteral("1990-02-01"), place, country, document);
        MsgRecorder msg;
        FrmAna w;
        // The editor is opened by the whole 10000-character name.
        QVERIFY(open(w, name));
        QCOMPARE(w.TxtNome->text(), name);
        // Only the date is changed, so every other column must come back exactly as stored.
        drive::type(*w.TxtData, QStringLiteral("2/3/1991"));
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
        QCOMPARE(column(id, QStringLiteral("DataNas")).toString(), QStringLiteral("1991-03-02"));
        QCOMPARE(column(id, QStringLiteral("Nome")).toString(), name);
        QCOMPARE(column(id, QStringLiteral("LuogoNas")).toString(), place);
        QCOMPARE(column(id, QStringLiteral("Paese")).toString(), country);
        QCOMPARE(column(id, QStringLiteral("Documento")).toString(), document);
    }

    // Tabs, line breaks and other control characters pasted with a text (copied from a
    // spreadsheet or a mail) are dropped; what remains is saved.
    void pastedControlCharactersAreDropped()
    {
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QString()));
        // A trailing line break is dropped as soon as it is pasted.
        drive::paste(*w.TxtNome, QStringLiteral("ROSSI MARIO\r\n"));
        QCOMPARE(w.TxtNome->text(), QStringLiteral("ROSSI MARIO"));
        // The dropped tab leaves "1/2/1990", which is then saved as a valid date.
        drive::paste(*w.TxtData, QStringLiteral("1/2/1990\t"));
        drive::paste(*w.TxtLuogo, QStringLiteral("\x1bROMA"));
        // A line break inside a word is removed without a space: "ITA\nLIA" becomes "ITALIA".
        drive::paste(*w.TxtPaese, QStringLiteral("ITA\nLIA"));
        // Control characters vanish but the ordinary space stays, leaving "CA 123".
        drive::paste(*w.TxtDoc, QStringLiteral("CA\x01 123\x1f"));
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{"Nuovo GIOCATORE inserito con successo"});
        QCOMPARE(column(1, QStringLiteral("Nome")).toString(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(column(1, QStringLiteral("DataNas")).toString(), QStringLiteral("1990-02-01"));
        QCOMPARE(column(1, QStringLiteral("LuogoNas")).toString(), QStringLiteral("ROMA"));
        QCOMPARE(column(1, QStringLiteral("Paese")).toString(), QStringLiteral("ITALIA"));
        QCOMPARE(column(1, QStringLiteral("Documento")).toString(), QStringLiteral("CA 123"));
    }

    void smallLettersAreWrittenInCapitals()
    {
        // addPerson keeps the small letters as given, so the loaded name differs from its
        // capitalised form.
        const int id = fx->addPerson(QStringLiteral("rossi mario"));
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("rossi mario")));
        // Saving without typing still writes here, because capitalising the name changes it, so
        // the change notice is shown.
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
        QCOMPARE(column(id, QStringLiteral("Nome")).toString(), QStringLiteral("ROSSI MARIO"));
    }

    // Letter case does not count: a name another tool stored in small letters blocks the
    // same name typed in capitals.
    void nameMustBeUnique_data()
    {
        // other is stored exactly as given; opened is the person edited, or empty for a new one;
        // typed replaces the name.
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another person's name") << "BIANCHI ANNA"
                                               << "ROSSI MARIO"
                                               << "bianchi anna" << true;
        QTest::newRow("new person, taken name") << "BIANCHI ANNA"
                                                << ""
                                                << "Bianchi Anna" << true;
        QTest::newRow("stored in small letters, typed in capitals") << "bianchi anna"
                                                                    << ""
                                                                    << "BIANCHI ANNA" << true;
        QTest::newRow("stored in small letters, renamed to it") << "bianchi anna"
                                                                << "ROSSI MARIO"
                                                                << "BIANCHI ANNA" << true;
        // Keeping one's own name is no clash, and the save goes through.
        QTest::newRow("own name kept") << "BIANCHI ANNA"
                                       << "ROSSI MARIO"
                                       << "ROSSI MARIO" << false;
    }
    void nameMustBeUnique()
    {
        QFETCH(QString, other);
        QFETCH(QString, opened);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // A plain INSERT stores the other name with its letter case unchanged.
        fx->sql(QStringLiteral("INSERT INTO Anagrafica (Nome) VALUES (?)"), {other});
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, opened));
        drive::type(*w.TxtNome, typed);
        // The document X9 marks whether any write reached the store.
        drive::type(*w.TxtDoc, QStringLiteral("X9"));
        w.BtnSalva->click();
        // The box shows the name in capitals after pressing save, whether or not the save was
        // refused.
        QCOMPARE(w.TxtNome->text(), typed.toUpper());
        if (refused) {
            // The message quotes the clashing name in capitals even when it is stored in small
            // letters.
            QCOMPARE(msg.texts(), QStringList{"Giocatore 'BIANCHI ANNA' gia esistente"});
            QCOMPARE(msg.last().icon, ui::Icon::Critical);
            QCOMPARE(msg.last().title, QString());
            // A refused save keeps the editor open with everything typed, and writes no row.
            QVERIFY(w.isVisible());
            QCOMPARE(w.TxtDoc->text(), QStringLiteral("X9"));
            QCOMPARE(fx->count(QStringLiteral("Anagrafica"), QStringLiteral("Documento='X9'")), 0);
            w.close();
        } else {
            QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
            QCOMPARE(fx->count(QStringLiteral("Anagrafica"), QStringLiteral("Documento='X9'")), 1);
        }
        // Both outcomes end with the same two rows, so nothing is added or removed.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 2);
    }

    void refusesEmptyNameAndInvalidDate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty name") << ""
                                    << ""
                                    << "Inserire NOME del Giocatore"
                                    << "TxtNome";
        // A name of blanks only counts as empty.
        QTest::newRow("blanks only") << "   "
                                     << ""
                                     << "Inserire NOME del Giocatore"
                                     << "TxtNome";
        // 31/02 is refused because February has no 31st day, not for its form.
        QTest::newRow("impossible date") << "ROSSI MARIO"
                                         << "31/02/1990"
                                         << "DATA non valida"
                                         << "TxtData";
        QTest::newRow("not a date") << "ROSSI MARIO"
                                    << "ieri"
                                    << "DATA non valida"
                                    << "TxtData";
    }
    void refusesEmptyNameAndInvalidDate()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QString()));
        drive::type(*w.TxtNome, name);
        drive::type(*w.TxtData, date);
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{message});
        QCOMPARE(msg.last().icon, ui::Icon::Exclamation);
        QCOMPARE(msg.last().title, QString());
        // The focus moves to the box that needs correcting, named in the data row.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(w.isVisible());
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 0);
        w.close();
    }

    // Typing past a box's length adds nothing.
    void boxesTakeNoMoreThanTheirLength_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("length");
        // The maximum number of characters each box accepts.
        QTest::newRow("name") << "TxtNome" << 100;
        QTest::newRow("place") << "TxtLuogo" << 50;
        QTest::newRow("country") << "TxtPaese" << 50;
        QTest::newRow("document") << "TxtDoc" << 50;
    }
    void boxesTakeNoMoreThanTheirLength()
    {
        QFETCH(QString, box);
        QFETCH(int, length);
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QString()));
        QLineEdit *edit = w.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        // Five characters more than allowed are typed, and the box must keep exactly the maximum.
        drive::type(*edit, QString(length + 5, QLatin1Char('x')));
        QCOMPARE(edit->text().size(), length);
        w.close();
        QVERIFY(msg.calls.isEmpty());
    }

    void dateIsRewrittenOnLeavingTheBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("shown");
        // byClick rows leave the date box by clicking another box instead of by the typing helper.
        QTest::newRow("short form") << "1/2/1990" << false << "01/02/1990";
        QTest::newRow("left by a click") << "1/2/1990" << true << "01/02/1990";
        // Dots are accepted as separators, and the year 85 becomes 1985.
        QTest::newRow("two-digit year") << "5.6.85" << false << "05/06/1985";
        // Nobody is born in the future: on 10/12/2026, "26" is this year and "27" is 1927.
        QTest::newRow("this year") << "1/2/26" << false << "01/02/2026";
        QTest::newRow("next year's digits") << "1/2/27" << false << "01/02/1927";
        QTest::newRow("not a date stays") << "ieri" << false << "ieri";
    }
    void dateIsRewrittenOnLeavingTheBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byClick);
        QFETCH(QString, shown);
        MsgRecorder msg;
        // Today is pinned so that two-digit years resolve the same way on any run.
        core::setToday(QDate(2026, 12, 10));
        FrmAna w;
        QVERIFY(open(w, QString()));
        drive::type(*w.TxtData, typed, !byClick);
        if (byClick) {
            QCOMPARE(w.TxtData->text(), typed);
            QTest::mouseClick(w.TxtLuogo, Qt::LeftButton);
        }
        // The rewrite happens on leaving, whichever way the box is left; text that is not a date
        // stays as typed.
        QCOMPARE(w.TxtData->text(), shown);
        QVERIFY(!w.TxtData->hasFocus());
        w.close();
        QVERIFY(msg.calls.isEmpty());
    }

    // Clothing and the medical card exist only for a person enrolled in the selected season.
    void clothingOnlyWhenEnrolledInTheSeason_data()
    {
        QTest::addColumn<int>("enrolledIn");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enrolled") << 2008 << 2008 << true;
        QTest::newRow("other season") << 2007 << 2008 << false;
        // A selected season of 0 means none is selected, and the season name is left empty to
        // match.
        QTest::newRow("no season selected") << 2008 << 0 << false;
    }
    void clothingOnlyWhenEnrolledInTheSeason()
    {
        QFETCH(int, enrolledIn);
        QFETCH(int, selected);
        QFETCH(bool, enabled);
        MsgRecorder msg;
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // enrol returns the new IdGio, used to give that enrolment its clothing.
        const int idGio = fx->enrol(id, enrolledIn, serieA);
        fx->sql(QStringLiteral("UPDATE Giocatori SET Vestiario='2 tute' WHERE IdGio=?"), {idGio});
        Module1::selectedSeason = selected;
        Module1::selectedSeasonName = selected ? QStringLiteral("2008-09") : QString();
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        QCOMPARE(w.TxtAbb->isEnabled(), enabled);
        QCOMPARE(w.BtnMedSan->isEnabled(), enabled);
        // The medical card button stays visible for a stored person, only enabled or disabled.
        QVERIFY(!w.BtnMedSan->isHidden());
        QCOMPARE(w.LblAbb->text(),
                 enabled ? QStringLiteral("VESTIARIO CONSEGNATO (2008-09)") : QString());
        QCOMPARE(w.TxtAbb->toPlainText(), enabled ? QStringLiteral("2 tute") : QString());
        w.close();
        QVERIFY(msg.calls.isEmpty());
    }

    // The clothing lives on the person's first enrolment of the season by IdGio, here in
    // the championship that is not the selected one.
    void clothingLivesOnTheSeasonsFirstEnrolment_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("text with line breaks") << "2 tute\n1 borsa";
        // An empty box must be stored as Null, not as empty text.
        QTest::newRow("empty is Null") << "";
    }
    void clothingLivesOnTheSeasonsFirstEnrolment()
    {
        QFETCH(QString, typed);
        const int coppa = fx->addChampionship(QStringLiteral("COPPA"));
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // The COPPA enrolment is created first, so it has the lower IdGio, though the selected
        // championship is SERIE A.
        const int first = fx->enrol(id, 2008, coppa);
        const int second = fx->enrol(id, 2008, serieA);
        fx->sql(QStringLiteral("UPDATE Giocatori SET Vestiario=? WHERE IdGio=?"),
                {QStringLiteral("primo"), first});
        fx->sql(QStringLiteral("UPDATE Giocatori SET Vestiario=? WHERE IdGio=?"),
                {QStringLiteral("secondo"), second});
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        // The box shows the first enrolment's clothing, not the selected championship's.
        QCOMPARE(w.TxtAbb->toPlainText(), QStringLiteral("primo"));
        // typeLines is used because the clothing box is a multi-line plain-text editor.
        drive::typeLines(*w.TxtAbb, typed);
        QCOMPARE(w.TxtAbb->toPlainText(), typed);
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
        const QVariant stored = clothing(first);
        QCOMPARE(stored.isNull(), typed.isEmpty());
        QCOMPARE(stored.toString(), typed);
        // The other enrolment of the same season keeps its own clothing.
        QCOMPARE(clothing(second).toString(), QStringLiteral("secondo"));
    }

    void rowsVanishedBeforeSaving_data()
    {
        QTest::addColumn<QString>("vanished");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("storedName");
        // A person removed meanwhile is another PC's change: see the conflict tests.
        QTest::newRow("enrolment") << "Giocatori"
                                   << "Durante lettura vestiario"
                                   << "Errore"
                                   << "ROSSI MARIA";
    }
    void rowsVanishedBeforeSaving()
    {
        QFETCH(QString, vanished);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, storedName);
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        fx->enrol(id, 2008, serieA);
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        // The enrolment rows are deleted after the editor has loaded them.
        fx->sql(QStringLiteral("DELETE FROM ") + vanished);
        drive::type(*w.TxtNome, QStringLiteral("ROSSI MARIA"));
        drive::typeLines(*w.TxtAbb, QStringLiteral("2 tute"));
        w.BtnSalva->click();
        // The message has title Errore and no icon, yet the dialog still closes as Accepted with
        // the new name stored.
        QCOMPARE(msg.texts(), QStringList{message});
        QCOMPARE(msg.last().title, title);
        QCOMPARE(msg.last().icon, ui::Icon::None);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(column(id, QStringLiteral("Nome")).toString(), storedName);
        // A row whose stored name is empty would expect no person row; the one row given keeps the
        // person.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), storedName.isEmpty() ? 0 : 1);
    }

    // Person and clothing are written together or not at all: when the store refuses the
    // clothing, the person row stays as it was and the editor keeps what was typed.
    void refusedClothingWritesNothing()
    {
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        const int idGio = fx->enrol(id, 2008, serieA);
        // The store is given a trigger that rejects any update of the clothing column with the
        // text "vestiario bloccato".
        fx->refuse(QStringLiteral("Rifiuta"),
                   QStringLiteral("BEFORE UPDATE OF Vestiario ON Giocatori"),
                   QStringLiteral("vestiario bloccato"));
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        drive::type(*w.TxtNome, QStringLiteral("rossi maria"));
        drive::typeLines(*w.TxtAbb, QStringLiteral("2 tute"));
        w.BtnSalva->click();
        // A single error box that passes on the store's own text.
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.last().title, QStringLiteral("Errore"));
        QCOMPARE(msg.last().icon, ui::Icon::Critical);
        QVERIFY2(msg.last().text.contains(QStringLiteral("vestiario bloccato")),
                 qPrintable(msg.last().text));
        QVERIFY(w.isVisible());
        QCOMPARE(w.TxtNome->text(), QStringLiteral("ROSSI MARIA"));
        QCOMPARE(w.TxtAbb->toPlainText(), QStringLiteral("2 tute"));
        // The name is unchanged, so the person row written before the clothing was undone too.
        QCOMPARE(column(id, QStringLiteral("Nome")).toString(), QStringLiteral("ROSSI MARIO"));
        QVERIFY(clothing(idGio).isNull());

        // Once the store accepts it, the same press writes both.
        fx->sql(QStringLiteral("DROP TRIGGER Rifiuta%1")
                    .arg(teststore::onServer() ? " ON Giocatori" : ""));
        // The same window saves again with the values still typed, now writing both.
        w.BtnSalva->click();
        QCOMPARE(msg.last().text, QStringLiteral("GIOCATORE modificato con successo"));
        QCOMPARE(column(id, QStringLiteral("Nome")).toString(), QStringLiteral("ROSSI MARIA"));
        QCOMPARE(clothing(idGio).toString(), QStringLiteral("2 tute"));
        QVERIFY(!w.isVisible());
    }

    void unknownNameClosesTheWindowWhenShown()
    {
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        MsgRecorder msg;
        FrmAna w;
        QString name = QStringLiteral("NESSUNO");
        // Carica is called without showing the window, so its error box comes first and the id box
        // stays empty.
        w.Carica(name);
        QCOMPARE(msg.texts(), QStringList{"Errore durante l'apertura"});
        QCOMPARE(msg.last().icon, ui::Icon::Critical);
        QCOMPARE(msg.last().title, QString());
        QCOMPARE(w.TxtId->text(), QString());
        // Once shown, the window closes itself; QTRY_VERIFY waits because that closing comes
        // through the event loop.
        drive::activate(w);
        QTRY_VERIFY(!w.isVisible());
    }

    void medicalCardOpensForThePerson()
    {
        MsgRecorder msg;
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        fx->enrol(id, 2008, serieA);
        ModalHook modal;
        QString title;
        // The hook is typed on FrmMedica, so the handler receives the card itself.
        modal.on<FrmMedica>([&](FrmMedica &card) { title = card.windowTitle(); });
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        // The name is changed but not saved, and the card's title already uses the typed name with
        // the season name.
        drive::type(*w.TxtNome, QStringLiteral("ROSSI M."));
        w.BtnMedSan->click();
        QCOMPARE(modal.shown, QStringList{"FrmMedica"});
        QCOMPARE(title, QStringLiteral("SCHEDA MEDICO-SANITARIA - ROSSI M. (2008-09)"));
        w.close();
        QVERIFY(msg.calls.isEmpty());
    }

    // " &ANAGRAFICA" and the roster's double click hand the card's player to the editor.
    void mainWindowOpensTheEditor_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("button") << false;
        QTest::newRow("double click") << true;
    }
    void mainWindowOpensTheEditor()
    {
        QFETCH(bool, doubleClick);
        // The season is added so the main window's roster lists the enrolment.
        fx->addSeason(2008);
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        fx->enrol(id, 2008, serieA);
        MsgRecorder msg;
        ModalHook modal;
        QString title;
        // Inside the modal, the handler renames the person and saves, which closes the editor.
        modal.on<FrmAna>([&](FrmAna &w) {
            title = w.windowTitle();
            QVERIFY(drive::activate(w));
            drive::type(*w.TxtNome, QStringLiteral("ROSSI MARIA"));
            w.BtnSalva->click();
        });
        Form1 main;
        QVERIFY(drive::activate(main));
        if (doubleClick) {
            QVERIFY(drive::doubleClickRow(*main.Fgrid, 1));
        } else {
            QVERIFY(drive::clickRow(*main.Fgrid, 1));
            main.BtnAna->click();
        }
        QCOMPARE(modal.shown, QStringList{"FrmAna"});
        QCOMPARE(title, QStringLiteral("VELMORA - ANAGRAFICA - ROSSI MARIO"));
        QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
        // After the editor closes, the roster grid shows the saved name.
        QCOMPARE(main.Fgrid->TextMatrix(1, 2), QStringLiteral("ROSSI MARIA"));
        main.close();
    }
};

VELMORA_TEST(FrmAnaTest)
#include "tst_frmana.moc"
