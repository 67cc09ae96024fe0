/*
 * Drives the seasons window FrmStagioni against a fresh Fixture database, with MsgRecorder
 * capturing every message box instead of showing it. Each slot stores rows through the fixture,
 * opens the window, acts through its combo, list and buttons, then checks both the widgets and the
 * Stagioni table. init pins today's date so the offered choice list is predictable, and cleanup
 * requires that no window is left open. Seasons are stored as their first year and shown as a
 * label, which the test rows expect as 2010 to 2010-11, 1999 to 1999-00 and 2099 to 2099-100.
 */
#include "core/Dates.h"
#include "settings/FrmStagioni.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The stored season numbers, oldest first, as "2010,2011".
QString storedSeasons(Fixture &fx)
{
    return fx.joined(QStringLiteral("SELECT Nome FROM Stagioni ORDER BY Nome"));
}

} // namespace

// Each slot runs between init and cleanup, so every test starts from an empty store and a fresh
// recorder.
class SeasonsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Records each message box with its text, title, icon and buttons; a test checks calls is
    // empty where no box may appear.
    std::unique_ptr<MsgRecorder> msgs;

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        msgs = std::make_unique<MsgRecorder>();
        // A fixed date: the choice list ends at next year's season, so without it the expected
        // combo contents would change with the clock.
        core::setToday(QDate(2026, 5, 10));
    }
    void cleanup()
    {
        // The recorder goes first and noWindowsLeft is checked before the fixture closes, so a
        // window a test leaves open fails it in cleanup.
        msgs.reset();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // The list always starts at 2008-09 and ends at the season after today's: on 2026-01-01 and on
    // 2026-12-31 alike that is 2027-28, 2008 to 2027 making 20 entries; on 2009-06-01 it is
    // 2010-11, making three.
    void choiceListRunsToNextYearsSeason_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        QTest::newRow("new year's day") << QDate(2026, 1, 1) << "2027-28" << 20;
        QTest::newRow("new year's eve") << QDate(2026, 12, 31) << "2027-28" << 20;
        QTest::newRow("first years") << QDate(2009, 6, 1) << "2010-11" << 3;
    }
    void choiceListRunsToNextYearsSeason()
    {
        QFETCH(QDate, today);
        QFETCH(QString, last);
        QFETCH(int, count);
        core::setToday(today);
        FrmStagioni w;
        const QStringList offered = entries(*w.ComboStag);
        QCOMPARE(offered.size(), count);
        QCOMPARE(offered.first(), QStringLiteral("2008-09"));
        QCOMPARE(offered.last(), last);
        // A sorted copy equal to the original shows the entries come in ascending order.
        QStringList sorted = offered;
        sorted.sort();
        QCOMPARE(offered, sorted);
        // The combo opens with nothing chosen, which Add treats as no choice, as
        // addWithoutChoiceAsksForOne shows.
        QCOMPARE(w.ComboStag->currentIndex(), -1);
        QCOMPARE(w.ComboStag->currentText(), QString());
    }

    void windowShowsStoredSeasons()
    {
        // Added out of order and across centuries: the list must come back sorted by year.
        fx->addSeason(2099);
        fx->addSeason(2008);
        fx->addSeason(1999);
        FrmStagioni w;
        QCOMPARE(w.objectName(), QStringLiteral("FrmStagioni"));
        QCOMPARE(w.windowTitle(), QStringLiteral("VELMORA - STAGIONI"));
        QCOMPARE(entries(*w.List1), QStringList({"1999-00", "2008-09", "2099-100"}));
        QVERIFY(drive::activate(w));
        w.BtnChiudi->click();
        QVERIFY(!w.isVisible());
    }

    // before holds years stored first, in any order; listed is the whole sorted list expected
    // after the add, so 2015-16 added to 2020 and 2010 lands between them.
    void addStoresTheSeasonNumber_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("empty table") << QList<int>{} << "2008-09" << QStringList{"2008-09"};
        QTest::newRow("between two")
            << QList<int>{2020, 2010} << "2015-16" << QStringList{"2010-11", "2015-16", "2020-21"};
        QTest::newRow("next year's season")
            << QList<int>{2025} << "2027-28" << QStringList{"2025-26", "2027-28"};
    }
    void addStoresTheSeasonNumber()
    {
        QFETCH(QList<int>, before);
        QFETCH(QString, chosen);
        QFETCH(QStringList, listed);
        for (int season : before)
            fx->addSeason(season);
        FrmStagioni w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::choose(*w.ComboStag, chosen));
        w.BtnAdd->click();

        QVERIFY(msgs->calls.isEmpty());
        // The stored value is the label's first four characters as a number: 2015-16 is stored as
        // 2015.
        QCOMPARE(fx->count(QStringLiteral("Stagioni"), QStringLiteral("Nome=?"),
                           {chosen.left(4).toInt()}),
                 1);
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), before.size() + 1);
        QCOMPARE(entries(*w.List1), listed);
        // After the add the combo keeps the chosen label rather than resetting.
        QCOMPARE(w.ComboStag->currentText(), chosen);
    }

    void addWithoutChoiceAsksForOne()
    {
        FrmStagioni w;
        QVERIFY(drive::activate(w));
        drive::clickWidget(*w.BtnAdd);
        QCOMPARE(msgs->calls.size(), 1);
        QCOMPARE(msgs->last().text, QStringLiteral("Selezionare una STAGIONE"));
        QCOMPARE(msgs->last().title, QString());
        QCOMPARE(msgs->last().icon, ui::Icon::Information);
        QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        QCOMPARE(QApplication::focusWidget(), w.ComboStag); // where the choice is made
        // No row is written when no season is chosen.
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 0);
    }

    void duplicateRefusedBeforeTheStore()
    {
        fx->addSeason(2010);
        FrmStagioni w;
        // Any statement now fails loudly, so a refusal with no "Errore" never reached it.
        fx->sql(QStringLiteral("DROP TABLE Stagioni"));
        QVERIFY(drive::activate(w));
        QVERIFY(drive::choose(*w.ComboStag, QStringLiteral("2010-11")));
        w.BtnAdd->click();
        // The duplicate is found from what the window already holds: 2010-11 is refused with this
        // single box and the list still shows it.
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("STAGIONE già esistente")});
        QCOMPARE(msgs->last().title, QString());
        QCOMPARE(msgs->last().icon, ui::Icon::Exclamation);
        QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        QCOMPARE(entries(*w.List1), QStringList{"2010-11"});
    }

    // Only a player enrolled in the season blocks its deletion; a game held in that season does
    // not, as the second row shows.
    void deleteGuardedByEnrolmentsOnly_data()
    {
        QTest::addColumn<bool>("enrolled");
        QTest::addColumn<bool>("withGame");
        QTest::newRow("nothing refers to it") << false << false;
        QTest::newRow("only a game") << false << true;
        QTest::newRow("a player enrolled") << true << false;
    }
    void deleteGuardedByEnrolmentsOnly()
    {
        QFETCH(bool, enrolled);
        QFETCH(bool, withGame);
        fx->addSeason(2010);
        fx->addSeason(2011);
        // Enrolment and game both use 2011, the season being deleted; 2010 is there to show the
        // other seasons are left alone.
        const int camp = fx->addChampionship(QStringLiteral("SERIE D"));
        if (enrolled)
            fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2011, camp);
        if (withGame)
            fx->addGame(2011, camp);
        FrmStagioni w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("2011-12")));
        w.BtnElimina->click();

        if (enrolled) {
            QCOMPARE(msgs->calls.size(), 1);
            QCOMPARE(msgs->last().text,
                     QStringLiteral("Ci sono Giocatori inseriti nella Stagione"));
            QCOMPARE(msgs->last().title, QStringLiteral("Impossibile eliminarla"));
            QCOMPARE(msgs->last().icon, ui::Icon::Information);
            QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
            QCOMPARE(storedSeasons(*fx), QStringLiteral("2010,2011"));
            // On refusal the entry stays selected, so another click on Elimina acts on it again,
            // which deleteAllowedOnceTheEnrolmentIsGone relies on.
            QCOMPARE(w.List1->currentItem()->text(), QStringLiteral("2011-12"));
        } else {
            QVERIFY(msgs->calls.isEmpty());
            QCOMPARE(storedSeasons(*fx), QStringLiteral("2010"));
            QCOMPARE(entries(*w.List1), QStringList{"2010-11"});
            // After a delete no entry is left selected.
            QVERIFY(w.List1->selectedItems().isEmpty());
        }
    }

    void deleteAllowedOnceTheEnrolmentIsGone()
    {
        fx->addSeason(2012);
        const int camp = fx->addChampionship(QStringLiteral("ECCELLENZA"));
        const int idGio = fx->enrol(fx->addPerson(QStringLiteral("BIANCHI LUCA")), 2012, camp);
        FrmStagioni w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("2012-13")));
        w.BtnElimina->click();
        QCOMPARE(msgs->calls.size(), 1);
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);

        // The enrolment is removed behind the window's back; the second click succeeds, so the
        // check is made again at each click rather than remembered.
        fx->sql(QStringLiteral("DELETE FROM Giocatori WHERE IdGio=?"), {idGio});
        // Cleared so that the second click's expectation of no box is not spoiled by the first
        // refusal.
        msgs->clear();
        w.BtnElimina->click();
        QVERIFY(msgs->calls.isEmpty());
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 0);
        QCOMPARE(w.List1->count(), 0);
    }

    void deleteWithoutSelectionAsksForOne()
    {
        fx->addSeason(2010);
        FrmStagioni w;
        QVERIFY(drive::activate(w));
        // With no entry selected the window asks for one and puts the focus on the list.
        drive::clickWidget(*w.BtnElimina);
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Selezionare una STAGIONE")});
        QCOMPARE(msgs->last().title, QString());
        QCOMPARE(msgs->last().icon, ui::Icon::Information);
        QCOMPARE(QApplication::focusWidget(), w.List1); // where the choice is made
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);
    }

    // A season stored twice, as another tool may leave it, goes one row at a time.
    void deleteTakesOneRowOfASeasonStoredTwice()
    {
        // Two rows with the same Nome; clickEntry by index picks the second, since both labels
        // read 2010-11.
        fx->addSeason(2010);
        fx->addSeason(2010);
        FrmStagioni w;
        QVERIFY(drive::activate(w));
        QCOMPARE(entries(*w.List1), QStringList(2, "2010-11"));
        QVERIFY(drive::clickEntry(*w.List1, 1));
        w.BtnElimina->click();
        QVERIFY(msgs->calls.isEmpty());
        // Only one of the two rows goes, so each delete removes a single row.
        QCOMPARE(storedSeasons(*fx), QStringLiteral("2010"));
        QCOMPARE(entries(*w.List1), QStringList{"2010-11"});
    }

    void deleteOfAVanishedRowReportsAndRefreshes()
    {
        fx->addSeason(2010);
        fx->addSeason(2011);
        FrmStagioni w;
        // The row is deleted after the window has loaded its list, so the list still offers
        // 2010-11 to click.
        fx->sql(QStringLiteral("DELETE FROM Stagioni WHERE Nome=2010"));
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("2010-11")));
        w.BtnElimina->click();
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Durante eliminazione")});
        QCOMPARE(msgs->last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs->last().icon, ui::Icon::Critical);
        // The failed delete still reloads the list from the table, dropping the vanished 2010-11.
        QCOMPARE(entries(*w.List1), QStringList{"2011-12"});
    }

    void engineErrorIsShownAndTheListKept()
    {
        fx->addSeason(2010);
        FrmStagioni w;
        // Dropping Giocatori makes the enrolment check fail inside the engine, before anything is
        // deleted.
        fx->sql(QStringLiteral("DROP TABLE Giocatori"));
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("2010-11")));
        w.BtnElimina->click();
        QCOMPARE(msgs->calls.size(), 1);
        QCOMPARE(msgs->last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs->last().icon, ui::Icon::Critical);
        // The engine's own error text is shown, so only the table name is checked, not its
        // wording.
        QVERIFY(msgs->last().text.contains(QStringLiteral("Giocatori"), Qt::CaseInsensitive));
        QCOMPARE(fx->count(QStringLiteral("Stagioni")), 1);
        QCOMPARE(entries(*w.List1), QStringList{"2010-11"});
    }
};

VELMORA_TEST(SeasonsTest)
#include "tst_seasons.moc"
