/*
 * Drives the registry list window FormAna through Qt Test. Each test seeds people, photos or
 * enrolments into a fresh Fixture, builds the window and works it with simulated clicks and keys.
 * It then checks the window title, the list entries, the recorded message boxes and the store.
 * MsgRecorder captures message boxes and answers them from a queue in place of the user. ModalHook
 * records which modal dialogs open and lets a test act inside them. init and cleanup bracket every
 * test, so each starts from its own Fixture and must end with no window left open.
 */
#include "Pictures.h"
#include "app/Module1.h"
#include "registry/FormAna.h"
#include "roster/Form1.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Stores a 40 by 60 JPEG as the photo of the given person; the helper returns void because QVERIFY
// needs a function it can return from.
void makePhoto(int idAna)
{
    QVERIFY(pictures::storeJpeg(idAna, 40, 60));
}

bool photoExists(int idAna)
{
    // A photo counts as present when pictures::stored yields a non-empty result for that id.
    return !pictures::stored(idAna).isEmpty();
}

// A double click with Ctrl held on the selected entry: the press takes the selection away
// before the double click arrives.
bool ctrlDoubleClickSelected(QListWidget &list, const QString &text)
{
    // The first plain click selects the entry, and the helper gives up at once if the entry cannot
    // be found or clicked.
    if (!drive::clickEntry(list, text))
        return false;
    // first() is reached only after clickEntry succeeded, so the list holds a match; both Ctrl
    // events aim at the centre of that same entry.
    const QPoint at = list.visualItemRect(list.findItems(text, Qt::MatchExactly).first()).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    // The helper reports success only when the selection really ended up empty, so a caller knows
    // it is testing the no-selection path and not opening the editor.
    return list.selectedItems().isEmpty();
}

} // namespace

// fx owns the Fixture of the running test; it is replaced before every test and dropped after it.
class FormAnaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    // Qt Test calls init before each test function and before each data row, so rows never share
    // stored data.
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        // The check runs before the Fixture is released, so a test that leaves a window open fails
        // here.
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Each row gives the names to store and the title expected; the count takes the singular word
    // only for exactly one person, and the plural for zero too.
    void listsNamesWithCountInTitle_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QStringList() << "VELMORA - ANAGRAFICA (0 giocatori)";
        QTest::newRow("one") << QStringList{"ROSSI MARIO"} << "VELMORA - ANAGRAFICA (1 giocatore)";
        QTest::newRow("several") << QStringList{"VERDI LUCA", "BIANCHI ANNA", "ROSSI MARIO"}
                                 << "VELMORA - ANAGRAFICA (3 giocatori)";
    }
    void listsNamesWithCountInTitle()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        MsgRecorder msg;
        for (const QString &n : names)
            fx->addPerson(n);
        FormAna w;
        QCOMPARE(w.windowTitle(), title);
        // The list is expected in ascending order: the three names stored unsorted must come back
        // sorted.
        names.sort();
        QCOMPARE(entries(*w.List1), names);
        QVERIFY(w.List1->selectedItems().isEmpty());
        QVERIFY(msg.calls.isEmpty());
    }

    void actionsNeedASelection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("apri") << "BtnApri";
        QTest::newRow("elimina") << "BtnElimina";
        // An empty button name selects the Ctrl double-click path instead of a button.
        QTest::newRow("double click") << "";
    }
    void actionsNeedASelection()
    {
        QFETCH(QString, button);
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        MsgRecorder msg;
        // ModalHook is here only to prove that no editor opens when nothing is selected.
        ModalHook modal;
        FormAna w;
        // Activating the window first lets simulated mouse events reach the list.
        QVERIFY(drive::activate(w));
        if (button.isEmpty())
            QVERIFY(ctrlDoubleClickSelected(*w.List1, QStringLiteral("ROSSI MARIO")));
        else
            w.findChild<QPushButton *>(button)->click();
        QCOMPARE(msg.texts(), QStringList{"Selezionare prima un GIOCATORE"});
        QCOMPARE(msg.last().icon, ui::Icon::Exclamation);
        QCOMPARE(msg.last().title, QString());
        QVERIFY(modal.shown.isEmpty());
        // The one stored row is still there, so the refusal wrote nothing.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 1);
        w.close();
    }

    // The person is found by the name as stored: an apostrophe needs no care, and a twin
    // that differs only in letter case is another person.
    void deletesPersonAndPhoto_data()
    {
        // The question shows the name in capitals whatever its stored case: "d'Amico Luca" is
        // asked about as "D'AMICO LUCA".
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("question");
        QTest::newRow("apostrophe") << "BIANCHI ANNA"
                                    << "d'Amico Luca"
                                    << "Giocatore 'D'AMICO LUCA' ?";
        QTest::newRow("letter case twin") << "ROSSI MARIO"
                                          << "rossi mario"
                                          << "Giocatore 'ROSSI MARIO' ?";
    }
    void deletesPersonAndPhoto()
    {
        QFETCH(QString, kept);
        QFETCH(QString, deleted);
        QFETCH(QString, question);
        const int keep = fx->addPerson(kept);
        const int gone = fx->addPerson(deleted);
        makePhoto(keep);
        makePhoto(gone);
        MsgRecorder msg;
        // The queued answer Yes replies to the first question box, which is the delete
        // confirmation.
        msg.answers = {ui::Answer::Yes};
        FormAna w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, deleted));
        w.BtnElimina->click();

        // Exactly two boxes: the confirmation, then the success notice.
        QCOMPARE(msg.calls.size(), 2);
        QCOMPARE(msg.calls[0].text, question);
        QCOMPARE(msg.calls[0].title, QStringLiteral("CONFERMI ELIMINAZIONE"));
        // defaultSecond with YesNo buttons makes No the default, so a hurried Return does not
        // delete.
        QVERIFY(msg.calls[0].defaultSecond);
        QCOMPARE(msg.calls[0].icon, ui::Icon::Question);
        QCOMPARE(msg.calls[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(msg.calls[1].text, QStringLiteral("Eliminazione effettuata con successo"));
        QCOMPARE(msg.calls[1].icon, ui::Icon::Information);
        QCOMPARE(msg.calls[1].title, QString());

        // Rows are counted by id, so only the selected person's row is gone and the other's stays.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica"), QStringLiteral("IdAna=?"), {gone}), 0);
        QCOMPARE(fx->count(QStringLiteral("Anagrafica"), QStringLiteral("IdAna=?"), {keep}), 1);
        // The deleted person's photo goes with the row; the kept person's photo stays.
        QVERIFY(!photoExists(gone));
        QVERIFY(photoExists(keep));
        QCOMPARE(entries(*w.List1), QStringList{kept});
        // The title is counted again after the delete: two people become one, in the singular.
        QCOMPARE(w.windowTitle(), QStringLiteral("VELMORA - ANAGRAFICA (1 giocatore)"));
        w.close();
    }

    // The person is gone, but a photo that stays behind is no success.
    void photoThatCannotBeRemovedIsReported()
    {
        VELMORA_FILE_ONLY();
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // A folder with something in it is a photo path that cannot be removed.
        QVERIFY(QDir().mkpath(pictures::photo(id) + QStringLiteral("/dentro")));
        MsgRecorder msg;
        msg.answers = {ui::Answer::Yes};
        FormAna w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("ROSSI MARIO")));
        w.BtnElimina->click();
        // Two boxes: the confirmation, then the error about the photo instead of the success
        // notice.
        QCOMPARE(msg.calls.size(), 2);
        QCOMPARE(msg.last().title, QStringLiteral("Errore"));
        QCOMPARE(msg.last().icon, ui::Icon::Critical);
        QVERIFY2(msg.last().text.startsWith(pictures::photo(id) + QStringLiteral(": ")),
                 qPrintable(msg.last().text));
        QVERIFY(msg.last().text.size() > pictures::photo(id).size() + 2);
        QVERIFY(!msg.has(QStringLiteral("Eliminazione effettuata con successo")));
        // The row is deleted even though its photo folder stays, and the list is read again to
        // match.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 0);
        QVERIFY(QFileInfo(pictures::photo(id)).isDir());
        QCOMPARE(entries(*w.List1), QStringList());
        w.close();
    }

    void refusesEnrolledPersonBeforeAsking_data()
    {
        // Each row gives the season and championship the person is enrolled in before the delete
        // is tried.
        QTest::addColumn<int>("season");
        QTest::addColumn<bool>("otherChampionship");
        QTest::newRow("selected season") << 2008 << false;
        // The second row enrols in a season and championship other than the selected ones and is
        // still refused, so any enrolment blocks the delete.
        QTest::newRow("another season and championship") << 2005 << true;
    }
    void refusesEnrolledPersonBeforeAsking()
    {
        QFETCH(int, season);
        QFETCH(bool, otherChampionship);
        const int serieA = fx->addChampionship(QStringLiteral("SERIE A"));
        const int camp = fx->addChampionship(QStringLiteral("COPPA"));
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        fx->enrol(id, season, otherChampionship ? camp : serieA);
        // The selection lives in Module1 statics, so it is set before the window is built.
        Module1::selectedSeason = 2008;
        Module1::selectedChampionship = serieA;
        MsgRecorder msg;
        // A Yes is queued, yet the refusal comes before any confirmation, so the refusal is the
        // only box shown.
        msg.answers = {ui::Answer::Yes};
        FormAna w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("ROSSI MARIO")));
        w.BtnElimina->click();
        QCOMPARE(msg.texts(), QStringList{"Il Giocatore è già inserito in una Stagione"});
        QCOMPARE(msg.last().title, QStringLiteral("Impossibile eliminarlo"));
        QCOMPARE(msg.last().icon, ui::Icon::Information);
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 1);
        w.close();
    }

    void answeringNoKeepsEverything()
    {
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        makePhoto(id);
        MsgRecorder msg;
        msg.answers = {ui::Answer::No};
        FormAna w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("ROSSI MARIO")));
        w.BtnElimina->click();
        // Answering No leaves only the question box, and the row, photo and list entry all stay.
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 1);
        QVERIFY(photoExists(id));
        QCOMPARE(w.List1->count(), 1);
        w.close();
    }

    void vanishedRowIsReported()
    {
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        MsgRecorder msg;
        msg.answers = {ui::Answer::Yes};
        FormAna w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("ROSSI MARIO")));
        // The row is removed behind the window's back after selection, so the window's own delete
        // finds nothing to remove.
        fx->sql(QStringLiteral("DELETE FROM Anagrafica"));
        w.BtnElimina->click();
        QCOMPARE(msg.last().text, QStringLiteral("Errore durante l'eliminazione"));
        QCOMPARE(msg.last().icon, ui::Icon::Critical);
        QCOMPARE(msg.last().title, QString());
        // The list is left as it was.
        QCOMPARE(entries(*w.List1), QStringList{"ROSSI MARIO"});
        w.close();
    }

    // The editor gets the selected name, or none for a new person; the list is read again
    // when it closes, and the user is back on the list, on the person just written or opened.
    void opensEditorThenRefreshes_data()
    {
        // how holds a button name, or is empty for the double-click path.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("written"); // what the editor writes; empty for nothing
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("selected");
        QTest::newRow("apri") << "BtnApri"
                              << "VELMORA - ANAGRAFICA - ROSSI MARIO"
                              << "" << QStringList{"BIANCHI ANNA", "ROSSI MARIO"} << "ROSSI MARIO";
        QTest::newRow("double click, renamed")
            << ""
            << "VELMORA - ANAGRAFICA - ROSSI MARIO"
            << "ROSSI MARIO G." << QStringList{"BIANCHI ANNA", "ROSSI MARIO G."}
            << "ROSSI MARIO G.";
        QTest::newRow("nuovo") << "BtnNuovo"
                               << "VELMORA - ANAGRAFICA"
                               << "ALBERTI GINO"
                               << QStringList{"ALBERTI GINO", "BIANCHI ANNA", "ROSSI MARIO"}
                               << "ALBERTI GINO";
    }
    void opensEditorThenRefreshes()
    {
        QFETCH(QString, how);
        QFETCH(QString, title);
        QFETCH(QString, written);
        QFETCH(QStringList, names);
        QFETCH(QString, selected);
        fx->addPerson(QStringLiteral("BIANCHI ANNA"));
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        MsgRecorder msg;
        ModalHook modal;
        QString seen;
        // The handler stands in for the editor: it runs while FrmAna is shown, writes what the row
        // asks for, then closes.
        modal.on(QStringLiteral("FrmAna"), [&](QDialog &d) {
            QVERIFY(drive::activate(d)); // the editor takes the keyboard from the list
            seen = d.windowTitle();
            // For Nuovo the person is added; otherwise the open person is renamed only when the
            // row gives a new name.
            if (how == "BtnNuovo")
                fx->addPerson(written);
            else if (!written.isEmpty())
                fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome=? WHERE Nome='ROSSI MARIO'"),
                        {written});
            // Closing the editor hands control back to the list, which must then read the store
            // again.
            d.close();
        });
        FormAna w;
        QVERIFY(drive::activate(w));
        if (how.isEmpty()) {
            QVERIFY(drive::doubleClickEntry(*w.List1, QStringLiteral("ROSSI MARIO")));
        } else {
            QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("ROSSI MARIO")));
            drive::clickWidget(*w.findChild<QPushButton *>(how)); // the button takes the focus
        }
        // Exactly one editor opened, whichever way it was asked for.
        QCOMPARE(modal.shown, QStringList{"FrmAna"});
        QCOMPARE(seen, title);
        QCOMPARE(entries(*w.List1), names);
        // Exactly one entry is selected afterwards: the name written, such as the renamed entry,
        // or the one opened when nothing changed.
        QCOMPARE(w.List1->selectedItems().size(), 1);
        QCOMPARE(w.List1->selectedItems().first()->text(), selected);
        // QTRY_COMPARE polls because window activation after a modal closes arrives later through
        // the event loop.
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QCOMPARE(QApplication::focusWidget(), w.List1);

        // Closing hides the window without opening any further editor.
        w.BtnChiudi->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(modal.shown.size(), 1);
    }

    // Return opens the selected name, and does nothing while no name is selected.
    void returnOpensTheSelectedName()
    {
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        MsgRecorder msg;
        ModalHook modal;
        QString seen;
        modal.on(QStringLiteral("FrmAna"), [&](QDialog &d) { seen = d.windowTitle(); });
        FormAna w;
        QVERIFY(drive::activate(w));
        // The list gets the focus so Return is delivered to it.
        w.List1->setFocus();
        // With nothing selected, Return opens no editor and the window stays shown.
        drive::key(Qt::Key_Return);
        QVERIFY(modal.shown.isEmpty());
        QVERIFY(w.isVisible());
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("ROSSI MARIO")));
        // Return after a selection opens the editor on that name, with no message box.
        drive::key(Qt::Key_Return);
        QCOMPARE(seen, QStringLiteral("VELMORA - ANAGRAFICA - ROSSI MARIO"));
        QVERIFY(msg.calls.isEmpty());
        w.close();
    }

    void menuOpensListThenRefreshesRoster()
    {
        fx->addSeason(2008);
        const int camp = fx->addChampionship(QStringLiteral("SERIE A"));
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        fx->enrol(id, 2008, camp);
        MsgRecorder msg;
        ModalHook modal;
        // While the list dialog is open, the stored name changes, so the roster can only show it
        // if it re-reads after the dialog closes.
        modal.on(QStringLiteral("FormAna"), [&](QDialog &) {
            fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome='ROSSI MARIA'"));
        });
        Form1 main;
        // Column 2 of grid row 1 shows the enrolled person's name before the menu is used.
        QCOMPARE(main.Fgrid->TextMatrix(1, 2), QStringLiteral("ROSSI MARIO"));
        main.mnuAna->trigger();
        QCOMPARE(modal.shown, QStringList{"FormAna"});
        // After the list closes, the grid shows the name changed meanwhile.
        QCOMPARE(main.Fgrid->TextMatrix(1, 2), QStringLiteral("ROSSI MARIA"));
    }
};

VELMORA_TEST(FormAnaTest)
#include "tst_formana.moc"
