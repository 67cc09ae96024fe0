/*
 * Tests the FrmCampionati window, which shows the Campionati table as two parallel lists: names in
 * List1 and ids in the hidden List2. The window also inserts and deletes championships and edits
 * each one's caution thresholds. Each test seeds the database through the Fixture, opens the
 * window and presses its buttons. MsgRecorder answers the input prompt and the message boxes, and
 * records every call. Results are usually checked twice, with storedRows reading the table and
 * listed reading both lists, so the window and the database must agree. The tests also fix how new
 * ids are chosen and how engine failures are reported.
 */
#include "data/Discipline.h"
#include "data/Sql.h"
#include "settings/FrmCampionati.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The table as "Id:Nome" in order of Id, for comparing with both lists at once.
QStringList storedRows()
{
    QStringList rows;
    // Ordered by Id, so the comparison does not depend on the engine's natural row order.
    QSqlQuery q = data::run(QStringLiteral("SELECT Id,Nome FROM Campionati ORDER BY Id"));
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return rows;
}

// Pairs each name in List1 with the id at the same position in List2, giving Id:Name strings just
// like storedRows.
QStringList listed(const FrmCampionati &w)
{
    QStringList rows;
    const QStringList names = entries(*w.List1);
    const QStringList ids = entries(*w.List2);
    for (int i = 0; i < names.size(); ++i)
        rows << ids.value(i) + QLatin1Char(':') + names[i];
    // A length mismatch adds a marker line, so any comparison fails and the output says why.
    if (ids.size() != names.size())
        rows << QStringLiteral("lists of different length");
    return rows;
}

} // namespace

class ChampionshipsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Created anew for each test, so answers queued in one test cannot be used by another.
    std::unique_ptr<MsgRecorder> msgs;

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        msgs = std::make_unique<MsgRecorder>();
    }
    void cleanup()
    {
        // Released first, then the check for open windows runs, then the fixture is released.
        msgs.reset();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void windowListsNamesWithTheirIds()
    {
        fx->addChampionship(QStringLiteral("SERIE D"));
        fx->addChampionship(QStringLiteral("COPPA"));
        fx->addChampionship(QStringLiteral("ALLIEVI"));
        // Deleting COPPA leaves a gap, so the window must show the table's ids, 1 and 3, not list
        // positions.
        fx->sql(QStringLiteral("DELETE FROM Campionati WHERE Nome='COPPA'"));
        FrmCampionati w;
        QCOMPARE(w.objectName(), QStringLiteral("FrmCampionati"));
        QCOMPARE(w.windowTitle(), QStringLiteral("VELMORA - CAMPIONATI"));
        QVERIFY(w.List2->isHidden());
        QCOMPARE(listed(w), QStringList({"1:SERIE D", "3:ALLIEVI"}));
        QVERIFY(drive::activate(w));
        // Chiudi hides the window; the test then sees it as no longer visible.
        w.BtnChiudi->click();
        QVERIFY(!w.isVisible());
    }

    void insertTakesTheNameAsTyped_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("stored");
        QTest::newRow("new name") << "Eccellenza"
                                  << "" << true;
        QTest::newRow("apostrophe") << "Coppa d'Italia"
                                    << "" << true;
        // Names are stored exactly as typed. A trailing blank is kept, and a leading blank makes a
        // different name from Serie D.
        QTest::newRow("trailing blank kept") << "Eccellenza "
                                             << "" << true;
        QTest::newRow("leading blank is another name") << " Serie D"
                                                       << "" << true;
        QTest::newRow("same name") << "Serie D"
                                   << "CAMPIONATO già esistente" << false;
        // The duplicate check ignores case but not surrounding blanks, so this answer is refused
        // with the exclamation message.
        QTest::newRow("other case") << "sERIE d"
                                    << "CAMPIONATO già esistente" << false;
        // An empty answer, as from a cancelled prompt, stores nothing and shows no message.
        QTest::newRow("cancelled or empty") << ""
                                            << "" << false;
        // A name made only of blanks is handled like an empty one: nothing stored, no message.
        QTest::newRow("blanks only") << "   "
                                     << "" << false;
    }
    void insertTakesTheNameAsTyped()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        fx->addChampionship(QStringLiteral("Serie D"));
        FrmCampionati w;
        msgs->inputAnswers << answer;
        w.BtnInserisci->click();

        // Exactly one prompt is shown in every case, whether or not a name is then stored.
        QCOMPARE(msgs->inputPrompts, QStringList{"Nome CAMPIONATO ? | Inserimento"});
        if (message.isEmpty()) {
            QVERIFY(msgs->calls.isEmpty());
        } else {
            QCOMPARE(msgs->texts(), QStringList{message});
            QCOMPARE(msgs->last().title, QString());
            QCOMPARE(msgs->last().icon, ui::Icon::Exclamation);
            QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        }
        QStringList expected{QStringLiteral("1:Serie D")};
        // A stored name takes id 2, the one after Serie D's 1.
        if (stored)
            expected << QStringLiteral("2:") + answer;
        QCOMPARE(storedRows(), expected);
        QCOMPARE(listed(w), expected);
    }

    void deleteAsksFirstThenTestsForPlayers_data()
    {
        QTest::addColumn<bool>("enrolled");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        // The question always comes first. The refusal follows only when a player is enrolled and
        // the answer is Yes.
        const QString question = QStringLiteral("Eliminare 'SERIE D' ?");
        const QString refusal = QStringLiteral("Ci sono Giocatori inseriti nel Campionato");
        QTest::newRow("free, confirmed") << false << true << QStringList{question} << true;
        QTest::newRow("free, not confirmed") << false << false << QStringList{question} << false;
        QTest::newRow("in use, confirmed")
            << true << true << QStringList{question, refusal} << false;
        QTest::newRow("in use, not confirmed") << true << false << QStringList{question} << false;
    }
    void deleteAsksFirstThenTestsForPlayers()
    {
        QFETCH(bool, enrolled);
        QFETCH(bool, confirm);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        fx->addSeason(2024);
        fx->addChampionship(QStringLiteral("ALLIEVI"));
        const int camp = fx->addChampionship(QStringLiteral("SERIE D"));
        fx->addGame(2024, camp); // games never protect a championship
        if (enrolled)
            fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2024, camp);
        FrmCampionati w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("SERIE D")));
        // One answer is queued: the one for the confirmation question.
        msgs->answers << (confirm ? ui::Answer::Yes : ui::Answer::No);
        w.BtnElimina->click();

        QCOMPARE(msgs->texts(), messages);
        QCOMPARE(msgs->calls.at(0).title, QStringLiteral("CONFERMA"));
        QCOMPARE(msgs->calls.at(0).icon, ui::Icon::Question);
        QCOMPARE(msgs->calls.at(0).buttons, ui::Buttons::YesNo);
        // The second button, No, is the default one of the question.
        QVERIFY(msgs->calls.at(0).defaultSecond);
        if (messages.size() > 1) {
            QCOMPARE(msgs->last().title, QStringLiteral("Impossibile eliminarlo"));
            QCOMPARE(msgs->last().icon, ui::Icon::Information);
            QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        }
        const QStringList remaining =
            deleted ? QStringList{"1:ALLIEVI"} : QStringList{"1:ALLIEVI", "2:SERIE D"};
        QCOMPARE(storedRows(), remaining);
        QCOMPARE(listed(w), remaining);
    }

    void deleteAllowedOnceTheEnrolmentIsGone()
    {
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("SERIE D"));
        const int idGio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2024, camp);
        FrmCampionati w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("SERIE D")));
        // Two Yes answers are queued. With the enrolment in place, the first deletion is refused.
        msgs->answers << ui::Answer::Yes << ui::Answer::Yes;
        w.BtnElimina->click();
        // The refusal leaves the row in place.
        QCOMPARE(fx->count(QStringLiteral("Campionati")), 1);

        // The enrolment is removed straight from the table. SERIE D is not clicked again, so the
        // second press uses the selection the window still holds.
        fx->sql(QStringLiteral("DELETE FROM Giocatori WHERE IdGio=?"), {idGio});
        msgs->clear();
        w.BtnElimina->click();
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Eliminare 'SERIE D' ?")});
        QCOMPARE(fx->count(QStringLiteral("Campionati")), 0);
        // Both lists are emptied together with the table row.
        QCOMPARE(w.List1->count(), 0);
        QCOMPARE(w.List2->count(), 0);
    }

    void insertAndDeleteInOneOpeningRemoveThatRow()
    {
        fx->addChampionship(QStringLiteral("A"));
        fx->addChampionship(QStringLiteral("B"));
        fx->addChampionship(QStringLiteral("C"));
        // Leaves ids 1 and 3. The new name gets 4, past the highest id, not the free 2.
        fx->sql(QStringLiteral("DELETE FROM Campionati WHERE Nome='B'"));
        FrmCampionati w;
        QVERIFY(drive::activate(w));
        msgs->inputAnswers << QStringLiteral("D");
        w.BtnInserisci->click();
        QCOMPARE(listed(w), QStringList({"1:A", "3:C", "4:D"}));

        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("D")));
        msgs->answers << ui::Answer::Yes;
        w.BtnElimina->click();
        // Only D's row goes. A and C keep their ids, both in the table and in the lists.
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Eliminare 'D' ?")});
        QCOMPARE(storedRows(), QStringList({"1:A", "3:C"}));
        QCOMPARE(listed(w), QStringList({"1:A", "3:C"}));
    }

    // Games and enrolments may outlive their championship: a new one must not inherit them.
    void newChampionshipNeverTakesANumberStillInUse_data()
    {
        QTest::addColumn<QString>("row"); // a row that carries Camp 5
        QTest::newRow("a game") << "INSERT INTO Gare (Stagione,Camp) VALUES (2024,5)";
        QTest::newRow("an enrolment")
            << "INSERT INTO Giocatori (IdAna,Stagione,Camp) VALUES (1,2024,5)";
        // A game row that is not valid (Valid 0) still holds the number.
        QTest::newRow("a game row") << "INSERT INTO DatiGare (Valid,IdGara,Stagione,Camp,IdGio,"
                                       "Tipo) VALUES (0,1,2024,5,1,'TIT')";
    }
    void newChampionshipNeverTakesANumberStillInUse()
    {
        QFETCH(QString, row);
        fx->addChampionship(QStringLiteral("A"));
        fx->sql(row);
        FrmCampionati w;
        msgs->inputAnswers << QStringLiteral("C");
        w.BtnInserisci->click();
        // The only championship is 1, yet C gets 6: one past the 5 that is still used in another
        // table.
        QCOMPARE(listed(w), QStringList({"1:A", "6:C"}));
    }

    // Deleting a championship leaves its games; the next one is numbered past them.
    void aDeletedChampionshipsGamesStayItsOwn()
    {
        fx->addSeason(2024);
        fx->addChampionship(QStringLiteral("A"));
        const int b = fx->addChampionship(QStringLiteral("B"));
        // B has id 2. Its game stays after B is deleted.
        fx->addGame(2024, b);
        FrmCampionati w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("B")));
        msgs->answers << ui::Answer::Yes;
        w.BtnElimina->click();
        msgs->inputAnswers << QStringLiteral("C");
        w.BtnInserisci->click();
        // C gets 3, not 2, so B's leftover game is not taken over by C.
        QCOMPARE(listed(w), QStringList({"1:A", "3:C"}));
        // The game still carries B's id after the deletion.
        QCOMPARE(fx->count(QStringLiteral("Gare"), QStringLiteral("Camp=?"), {b}), 1);
    }

    // Each championship's cautions per suspension: shown for the chosen one (5 unless set),
    // stored as typed when the box is left, a wrong list refused and put back.
    void thresholdsPerChampionship_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the first championship's, afterwards
        QTest::addColumn<bool>("refused");
        QTest::newRow("one count") << "4"
                                   << "4" << false;
        // Blanks around the numbers are dropped, but their order is kept.
        QTest::newRow("a list, spaced") << "5, 4 ,3"
                                        << "5,4,3" << false;
        QTest::newRow("none") << ""
                              << "" << false;
        // A zero makes the whole list refused. One message is shown, and both the box and the
        // stored value go back to 5.
        QTest::newRow("a zero") << "5,0"
                                << "5" << true;
    }
    void thresholdsPerChampionship()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        const int first = fx->addChampionship(QStringLiteral("SERIE A"));
        const int second = fx->addChampionship(QStringLiteral("COPPA"));
        // The second championship gets its own list first, to show that editing the first one
        // leaves it alone.
        data::saveCautionThresholds(second, QStringLiteral("2,1"));
        FrmCampionati w;
        QVERIFY(drive::activate(w));
        QVERIFY(!w.TxtSoglia->isEnabled()); // nothing chosen yet
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("SERIE A")));
        // 5 is what the box shows when nothing has been saved for that championship.
        QCOMPARE(w.TxtSoglia->text(), QStringLiteral("5"));
        drive::type(*w.TxtSoglia, typed);
        // One message only when the input is refused, none otherwise.
        QCOMPARE(msgs->calls.size(), int(refused));
        QCOMPARE(w.TxtSoglia->text(), stored);
        QCOMPARE(data::cautionThresholds(first), stored);
        // Switching the selection loads the other championship's list into the box.
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("COPPA")));
        QCOMPARE(w.TxtSoglia->text(), QStringLiteral("2,1"));
        QCOMPARE(data::cautionThresholds(second), QStringLiteral("2,1"));
        w.close();
    }

    void deleteWithoutSelectionAsksForOne()
    {
        FrmCampionati w;
        QCOMPARE(w.List1->count(), 0);
        QCOMPARE(w.List2->count(), 0);
        QVERIFY(drive::activate(w));
        // A real mouse click, so focus moves as it would for a user before the message appears.
        drive::clickWidget(*w.BtnElimina);
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Selezionare un CAMPIONATO")});
        QCOMPARE(msgs->last().title, QString());
        QCOMPARE(msgs->last().icon, ui::Icon::Information);
        QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        QCOMPARE(QApplication::focusWidget(), w.List1); // where the choice is made
    }

    void deleteOfAVanishedRowReportsAndRefreshes()
    {
        fx->addChampionship(QStringLiteral("A"));
        fx->addChampionship(QStringLiteral("B"));
        FrmCampionati w;
        // The row vanishes after the window has loaded it, so A is still listed and can be
        // selected.
        fx->sql(QStringLiteral("DELETE FROM Campionati WHERE Nome='A'"));
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("A")));
        msgs->answers << ui::Answer::Yes;
        w.BtnElimina->click();
        // Confirming the deletion of a missing row gives the error after the question.
        QCOMPARE(msgs->texts(), QStringList({QStringLiteral("Eliminare 'A' ?"),
                                             QStringLiteral("Durante eliminazione")}));
        QCOMPARE(msgs->last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs->last().icon, ui::Icon::Critical);
        // The lists are read again afterwards: A is gone and only B remains.
        QCOMPARE(listed(w), QStringList{"2:B"});
    }

    void engineErrorIsShownAndTheListsKept()
    {
        fx->addChampionship(QStringLiteral("A"));
        FrmCampionati w;
        // Dropping the table after the window has loaded makes the insert fail in the engine.
        fx->sql(QStringLiteral("DROP TABLE Campionati"));
        msgs->inputAnswers << QStringLiteral("B");
        w.BtnInserisci->click();
        QCOMPARE(msgs->calls.size(), 1);
        QCOMPARE(msgs->last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs->last().icon, ui::Icon::Critical);
        // The error text must name the table, in whatever case the engine writes it.
        QVERIFY(msgs->last().text.contains(QStringLiteral("Campionati"), Qt::CaseInsensitive));
        // After the failure the lists still show 1:A, as loaded before the table was dropped.
        QCOMPARE(listed(w), QStringList{"1:A"});
    }
};

VELMORA_TEST(ChampionshipsTest)
#include "tst_championships.moc"
