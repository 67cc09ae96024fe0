/*
 * Opens FrmStagioni and FrmCampionati from the main window Form1's menu actions and checks what
 * Form1's selectors and Module1's shared selection hold after each window closes. A ModalHook runs
 * a callback when the chosen window is shown, so each test drives the window inside that callback
 * and checks Form1 right after trigger returns. MsgRecorder stands in for message boxes and input
 * prompts, taking answers queued before the trigger. The last test checks that an edited player
 * card is offered for saving before either window opens, and that the card is emptied whatever the
 * answer.
 */
#include "app/Module1.h"
#include "core/Dates.h"
#include "roster/Form1.h"
#include "roster/PlayerCard.h"
#include "settings/FrmCampionati.h"
#include "settings/FrmStagioni.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

// The main window's "Impostazioni" menu: what its selectors show once a window has closed.
class SettingsMenuTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    std::unique_ptr<MsgRecorder> msgs;
    // Runs a callback registered with on<T> when a window of type T is shown, and lists in shown
    // the name of each window shown.
    std::unique_ptr<ModalHook> hook;

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        msgs = std::make_unique<MsgRecorder>();
        hook = std::make_unique<ModalHook>();
        // Fixed date, so the seasons window offers up to 2027-28 and the first row can add
        // 2026-27.
        core::setToday(QDate(2026, 3, 1));
    }
    void cleanup()
    {
        // Torn down in reverse order of init, the fixture last, after checking for leftover
        // windows.
        hook.reset();
        msgs.reset();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Whatever was chosen before, Form1 comes back with the newest stored season selected: with
    // 2010-11 chosen, adding 2011-12 still leaves 2012-13 selected, and deleting 2012-13 leaves
    // 2010-11, the only one left.
    void seasonsWindowRefillsTheSeasonSelector_data()
    {
        QTest::addColumn<QString>("added");   // empty: none
        QTest::addColumn<QString>("deleted"); // empty: none
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("selected");
        QTest::newRow("added the newest")
            << "2026-27"
            << "" << QStringList{"2010-11", "2012-13", "2026-27"} << "2026-27";
        QTest::newRow("added an older one")
            << "2011-12"
            << "" << QStringList{"2010-11", "2011-12", "2012-13"} << "2012-13";
        QTest::newRow("deleted the newest") << ""
                                            << "2012-13" << QStringList{"2010-11"} << "2010-11";
        QTest::newRow("nothing changed") << ""
                                         << "" << QStringList{"2010-11", "2012-13"} << "2012-13";
    }
    void seasonsWindowRefillsTheSeasonSelector()
    {
        QFETCH(QString, added);
        QFETCH(QString, deleted);
        QFETCH(QStringList, offered);
        QFETCH(QString, selected);
        fx->addSeason(2010);
        fx->addSeason(2012);
        fx->addChampionship(QStringLiteral("SERIE D"));
        Form1 form;
        QVERIFY(drive::activate(form));
        // The user was looking at an older season.
        QVERIFY(drive::choose(*form.ComboStag, QStringLiteral("2010-11")));
        hook->on<FrmStagioni>([&](FrmStagioni &w) {
            QVERIFY(drive::activate(w));
            if (!added.isEmpty()) {
                QVERIFY(drive::choose(*w.ComboStag, added));
                w.BtnAdd->click();
            }
            if (!deleted.isEmpty()) {
                QVERIFY(drive::clickEntry(*w.List1, deleted));
                w.BtnElimina->click();
            }
            w.BtnChiudi->click();
            QVERIFY(!w.isVisible());
        });
        // The checks below run right after trigger, so the window has been driven, closed and the
        // selector refilled by the time it returns.
        form.mnuStag->trigger();

        QCOMPARE(hook->shown, QStringList{"FrmStagioni"});
        QVERIFY(msgs->calls.isEmpty());
        QCOMPARE(entries(*form.ComboStag), offered);
        QCOMPARE(form.ComboStag->currentText(), selected);
        // Module1 follows the selector: the season number is the label's first year, 2026-27
        // giving 2026, and the championship stays SERIE D.
        QCOMPARE(Module1::selectedSeasonName, selected);
        QCOMPARE(Module1::selectedSeason, selected.left(4).toInt());
        QCOMPARE(Module1::selectedChampionshipName, QStringLiteral("SERIE D"));
    }

    // Championships are offered in the order they were added, not sorted, and after the window
    // closes the first one is selected: with COPPA chosen, SERIE D is selected afterwards, and
    // deleting SERIE D leaves COPPA.
    void championshipsWindowRefillsTheChampionshipSelector_data()
    {
        QTest::addColumn<QString>("added");   // empty: none
        QTest::addColumn<QString>("deleted"); // empty: none
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("selected");
        QTest::newRow("added one") << "ALLIEVI"
                                   << "" << QStringList{"SERIE D", "COPPA", "ALLIEVI"} << "SERIE D";
        QTest::newRow("deleted the first") << ""
                                           << "SERIE D" << QStringList{"COPPA"} << "COPPA";
        QTest::newRow("nothing changed") << ""
                                         << "" << QStringList{"SERIE D", "COPPA"} << "SERIE D";
    }
    void championshipsWindowRefillsTheChampionshipSelector()
    {
        QFETCH(QString, added);
        QFETCH(QString, deleted);
        QFETCH(QStringList, offered);
        QFETCH(QString, selected);
        fx->addSeason(2024);
        fx->addChampionship(QStringLiteral("SERIE D"));
        fx->addChampionship(QStringLiteral("COPPA"));
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::choose(*form.ComboCamp, QStringLiteral("COPPA")));
        // Adding asks for the name through an input prompt and deleting asks for confirmation, so
        // both answers are queued before the window opens.
        if (!added.isEmpty())
            msgs->inputAnswers << added;
        if (!deleted.isEmpty())
            msgs->answers << ui::Answer::Yes;
        hook->on<FrmCampionati>([&](FrmCampionati &w) {
            QVERIFY(drive::activate(w));
            if (!added.isEmpty())
                w.BtnInserisci->click();
            if (!deleted.isEmpty()) {
                QVERIFY(drive::clickEntry(*w.List1, deleted));
                w.BtnElimina->click();
            }
            w.BtnChiudi->click();
            QVERIFY(!w.isVisible());
        });
        form.mnuCamp->trigger();

        QCOMPARE(hook->shown, QStringList{"FrmCampionati"});
        QCOMPARE(entries(*form.ComboCamp), offered);
        QCOMPARE(form.ComboCamp->currentText(), selected);
        const int id =
            fx->scalar(QStringLiteral("SELECT Id FROM Campionati WHERE Nome=?"), {selected})
                .toInt();
        // ComboIdCamp must show the id stored for the selected name, and Module1 must hold that
        // same id.
        QCOMPARE(form.ComboIdCamp->currentText(), QString::number(id));
        QCOMPARE(Module1::selectedChampionshipName, selected);
        QCOMPARE(Module1::selectedChampionship, id);
        // The season selection is not touched by the championships window.
        QCOMPARE(Module1::selectedSeasonName, QStringLiteral("2024-25"));
    }

    void changedCardIsOfferedForSavingOnReselection_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("save");
        QTest::newRow("seasons, yes") << "FrmStagioni" << true;
        QTest::newRow("seasons, no") << "FrmStagioni" << false;
        QTest::newRow("championships, yes") << "FrmCampionati" << true;
        QTest::newRow("championships, no") << "FrmCampionati" << false;
    }
    void changedCardIsOfferedForSavingOnReselection()
    {
        QFETCH(QString, window);
        QFETCH(bool, save);
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("SERIE D"));
        const int idGio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2024, camp);
        // A stored weight of 75 makes the No case visible: it must stay 75, while Yes writes the
        // typed 82.
        fx->sql(QStringLiteral("UPDATE Giocatori SET Peso=75 WHERE IdGio=?"), {idGio});
        Form1 form;
        QVERIFY(drive::activate(form));
        // Selecting the player's row loads the card; its id confirms the right player was loaded.
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        QCOMPARE(form.card->TxtId->text(), QString::number(idGio));
        drive::type(*form.card->TxtPeso, QStringLiteral("82"));
        QVERIFY(form.card->modified());

        // Asked before the window opens, since its changes may reload the selectors.
        msgs->answers << (save ? ui::Answer::Yes : ui::Answer::No);
        if (window == QLatin1String("FrmStagioni"))
            form.mnuStag->trigger();
        else
            form.mnuCamp->trigger();

        // The window opens after either answer, and the question is the only box shown.
        QCOMPARE(hook->shown, QStringList{window});
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Salvare le modifiche apportate ?")});
        QCOMPARE(msgs->last().title, QStringLiteral("AVVISO"));
        QCOMPARE(msgs->last().icon, ui::Icon::Question);
        QCOMPARE(msgs->last().buttons, ui::Buttons::YesNoCancel);
        const double weight =
            fx->scalar(QStringLiteral("SELECT Peso FROM Giocatori WHERE IdGio=?"), {idGio})
                .toDouble();
        QCOMPARE(weight, save ? 82.0 : 75.0);
        // Either way the card is emptied and no longer counts as modified.
        QVERIFY(form.card->TxtId->text().isEmpty());
        QVERIFY(!form.card->modified());
    }
};

VELMORA_TEST(SettingsMenuTest)
#include "tst_settingsmenu.moc"
