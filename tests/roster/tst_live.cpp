/*
 * Checks that the roster window, its player card, its season and championship selectors, and the
 * lists and editors it opens take in what a second PostgreSQL connection writes to the same
 * server, without a restart. Qt Test's timed retries wait up to two seconds for each change, or
 * ten after the server's sessions are cut. Every test builds a fresh fixture in init: one season,
 * one championship, and two people enrolled in both. The second connection is an AnotherPc object
 * that writes whole games in one transaction. Dialogs are driven from ModalHook callbacks, which
 * have run by the time the opening click or menu trigger returns, since each test checks its done
 * flag right after that call.
 */
#include "app/Module1.h"
#include "games/FormGare.h"
#include "games/FrmGare.h"
#include "registry/FormAna.h"
#include "registry/FrmAna.h"
#include "roster/Form1.h"
#include "roster/PlayerCard.h"
#include "settings/FrmCampionati.h"
#include "settings/FrmStagioni.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "ui/Grid.h"
#include "ui/Texts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// Another PC on the same server database: a connection of its own, made again when the
// server ended it.
class AnotherPc {
public:
    // Only registers the named connection from the test server's address. It stays closed until
    // sql() opens it on first use.
    AnotherPc()
    {
        const data::StoreAddress a = teststore::serverAddress();
        // The connection name is fixed, so each test creates at most one AnotherPc.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(a.host);
        db.setPort(a.port);
        db.setDatabaseName(a.database);
        db.setUserName(a.user);
    }
    // The QSqlDatabase handles in sql() are locals, so none of them is still alive when the
    // connection is removed here.
    ~AnotherPc() { QSqlDatabase::removeDatabase(name); }

    // Runs one statement and returns the first column of its first row. Statements that return no
    // rows, such as BEGIN or a plain INSERT, give an invalid QVariant.
    QVariant sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery probe(db);
        // A trial SELECT 1 finds a session the server has ended. The connection is then closed and
        // opened again, so writes still go through after teststore::cutConnections(). A failed
        // reopen stops the whole run through qFatal.
        if (!db.isOpen() || !probe.exec(QStringLiteral("SELECT 1"))) {
            db.close();
            if (!db.open())
                qFatal("another PC: %s", qPrintable(db.lastError().text()));
        }
        QSqlQuery q(db);
        // The statement is prepared only when values are given. The values are then bound in order
        // to its positional placeholders.
        if (!values.isEmpty())
            q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        // Without values the statement text is executed directly. Any SQL error aborts the run
        // rather than failing just this test.
        if (values.isEmpty() ? !q.exec(statement) : !q.exec())
            qFatal("another PC: %s", qPrintable(q.lastError().text()));
        // For INSERT ... RETURNING this yields the new key, which saveGame reads as the game's id.
        return q.next() ? q.value(0) : QVariant();
    }

    // A game in which the player started, saved as a whole.
    void saveGame(int idGio, const QString &date = QStringLiteral("2010-09-05"))
    {
        // BEGIN and COMMIT run on this same connection, so the game and its starter row reach the
        // server, and the watching windows, together.
        sql(QStringLiteral("BEGIN"));
        // The game takes its season and championship from the player's Giocatori row and is scored
        // 1–0. If no row has that IdGio, nothing is returned and toInt() gives 0.
        const int idGara = sql(QStringLiteral("INSERT INTO Gare (Stagione,Camp,Data,SqA,SqB,GolA,"
                                              "GolB,Recupero) SELECT Stagione,Camp,?,'CASA',"
                                              "'OSPITI',1,0,3 FROM Giocatori WHERE IdGio=? "
                                              "RETURNING IdGara"),
                               {date, idGio})
                               .toInt();
        // A single starter ('TIT') row with Valid=1 is what the roster counts as one presence for
        // that player, as the tests expect "1" after one game.
        sql(QStringLiteral("INSERT INTO DatiGare (Valid,IdGara,Stagione,Camp,IdGio,Tipo) SELECT "
                           "1,?,Stagione,Camp,IdGio,'TIT' FROM Giocatori WHERE IdGio=?"),
            {idGara, idGio});
        sql(QStringLiteral("COMMIT"));
    }

private:
    const QString name = QStringLiteral("another-pc");
};

// Roster columns.
constexpr int nameCol = 2;
// Column indexes for Fgrid TextMatrix. The tests read data from row 1 onward, and row 0 is never
// checked.
constexpr int presencesCol = 5;

} // namespace

// The main window and the lists follow what other PCs save to the server, within two
// seconds, without losing the user's place or anything typed.
class LiveTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    int camp = 0;
    int bianchi = 0; // row 1 by name
    int rossi = 0;   // row 2
    // Registry (Anagrafica) ids, which the editor tests update, as opposed to the enrolment ids
    // above that Giocatori and DatiGare use.
    int rossiAna = 0;
    int bianchiAna = 0;

private slots:
    // Each test starts from an empty fixture. The season and championship must exist before the
    // two people can be enrolled in them.
    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->addSeason(2010);
        camp = fx->addChampionship(QStringLiteral("Serie D"));
        bianchiAna = fx->addPerson(QStringLiteral("BIANCHI LUCA"));
        rossiAna = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // enrol() takes the registry id and returns the enrolment id that saveGame and addGameRow
        // need.
        bianchi = fx->enrol(bianchiAna, 2010, camp);
        rossi = fx->enrol(rossiAna, 2010, camp);
    }
    void cleanup()
    {
        // Checked before the fixture is dropped, so a dialog left open by a failed callback also
        // fails the test.
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Another PC saves a game: the figures show it, and the user stays on the player whose
    // card is open.
    void otherPcsGameShowsInRoster()
    {
        VELMORA_SERVER_ONLY("other PCs' saves are told by the server");
        AnotherPc other;
        Form1 w;
        QVERIFY(drive::activate(w));
        // Row 2 is ROSSI because the roster is ordered by name. Clicking it opens his card.
        QVERIFY(drive::clickRow(*w.Fgrid, 2));
        QCOMPARE(w.card->TxtNome->text(), QStringLiteral("ROSSI MARIO"));

        other.saveGame(rossi);
        // Polls the presences cell for up to 2000 ms. This is the two-second limit the class
        // promises.
        QTRY_COMPARE_WITH_TIMEOUT(w.Fgrid->TextMatrix(2, presencesCol), QStringLiteral("1"), 2000);
        // A reload must keep the current row, and so the card, on the same player.
        QCOMPARE(w.Fgrid->Row(), 2);
        QCOMPARE(w.card->TxtNome->text(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(w.card->TxtPresenze->text(), QStringLiteral("1"));
        // The card has no unsaved changes, so the notice about newer data must not appear.
        QVERIFY(w.LblDatiRecenti->isHidden());
    }

    // What this PC writes itself is not read again: only another PC's save brings it in.
    void ownWritesAreNotReloaded()
    {
        VELMORA_SERVER_ONLY("other PCs' saves are told by the server");
        AnotherPc other;
        Form1 w;
        QVERIFY(drive::activate(w));
        // Written through the fixture, that is, this PC's own connection.
        fx->addGameRow(fx->addGame(2010, camp), bianchi, QStringLiteral("TIT"));
        // A full second with no change shows that the application's own write raised no reload.
        QTest::qWait(1000);
        QCOMPARE(w.Fgrid->TextMatrix(1, presencesCol), QStringLiteral("0"));

        other.saveGame(rossi);
        QTRY_COMPARE_WITH_TIMEOUT(w.Fgrid->TextMatrix(2, presencesCol), QStringLiteral("1"), 2000);
        // Once another PC's save forces a reload, the earlier local write for BIANCHI is read as
        // well.
        QCOMPARE(w.Fgrid->TextMatrix(1, presencesCol), QStringLiteral("1"));
    }

    // A card with unsaved changes keeps them: the status says newer data waits, and the
    // roster is read again once the card is saved, or its changes dropped on request.
    void unsavedCardWaits_data()
    {
        // save=true stores the card through Salva. save=false presses F5 and answers No when asked
        // to save, dropping the typed weight.
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("dropped by Aggiorna") << false;
    }
    void unsavedCardWaits()
    {
        VELMORA_SERVER_ONLY("other PCs' saves are told by the server");
        QFETCH(bool, save);
        AnotherPc other;
        MsgRecorder msg;
        // The queued answer is consumed only by the save question that F5 raises. The Salva path
        // asks nothing.
        msg.answers = {ui::Answer::No};
        Form1 w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickRow(*w.Fgrid, 2));
        // Typing into the weight box leaves the card with unsaved changes, which holds the reload
        // back.
        drive::type(*w.card->TxtPeso, QStringLiteral("80"));

        other.saveGame(rossi);
        QTRY_VERIFY_WITH_TIMEOUT(w.LblDatiRecenti->isVisible(), 2000);
        QCOMPARE(w.LblDatiRecenti->text(), QStringLiteral("Sono disponibili dati più recenti: "
                                                          "saranno mostrati dopo il salvataggio."));
        // An extra half second with the figure still at "0" shows the roster did not reload behind
        // the notice.
        QTest::qWait(500);
        QCOMPARE(w.Fgrid->TextMatrix(2, presencesCol), QStringLiteral("0"));
        QCOMPARE(w.card->TxtPeso->text(), QStringLiteral("80"));
        QCOMPARE(w.card->TxtNome->text(), QStringLiteral("ROSSI MARIO"));

        if (save)
            w.BtnSalva->click();
        else
            drive::key(Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(w.Fgrid->TextMatrix(2, presencesCol), QStringLiteral("1"), 2000);
        QVERIFY(w.LblDatiRecenti->isHidden());
        QCOMPARE(w.card->TxtNome->text(), QStringLiteral("ROSSI MARIO"));
        // After dropping, the reloaded card shows an empty weight. After saving, it shows the 80
        // just stored.
        QCOMPARE(w.card->TxtPeso->text(), save ? QStringLiteral("80") : QString());
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Peso FROM Giocatori WHERE IdGio=?"), {rossi})
                     .toDouble(),
                 save ? 80.0 : 0.0);
        QCOMPARE(msg.texts(), save ? QStringList() : QStringList{ui::texts::saveChanges});
    }

    // The server ends every session: the application listens again, reads what it missed,
    // and hears later saves as before.
    void listensAgainAfterLostConnection()
    {
        VELMORA_SERVER_ONLY("a connection to a server: a file store has none to lose");
        AnotherPc other;
        MsgRecorder msg;
        Form1 w;
        QVERIFY(drive::activate(w));
        // Ends every session on the server, including the application's listening connection and
        // AnotherPc's, which sql() reopens.
        teststore::cutConnections();

        other.saveGame(rossi);
        // The longer timeout leaves room for the application to reconnect and then read the save
        // it missed.
        QTRY_COMPARE_WITH_TIMEOUT(w.Fgrid->TextMatrix(2, presencesCol), QStringLiteral("1"), 10000);
        // A second game on another date must be heard on the new connection, bringing ROSSI to 2
        // presences.
        other.saveGame(rossi, QStringLiteral("2010-09-12"));
        QTRY_COMPARE_WITH_TIMEOUT(w.Fgrid->TextMatrix(2, presencesCol), QStringLiteral("2"), 2000);
        QCOMPARE(msg.texts(), QStringList());
    }

    // The selectors take another PC's new season and championship and keep what is selected.
    void selectorsKeepTheirChoice()
    {
        VELMORA_SERVER_ONLY("other PCs' saves are told by the server");
        AnotherPc other;
        Form1 w;
        QVERIFY(drive::activate(w));
        other.sql(QStringLiteral("INSERT INTO Stagioni (Nome) VALUES (2011)"));
        other.sql(QStringLiteral("INSERT INTO Campionati (Nome) VALUES ('Coppa')"));
        // Each selector gains one entry for the other PC's insert, going from 1 to 2.
        QTRY_COMPARE_WITH_TIMEOUT(w.ComboStag->count(), 2, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(w.ComboCamp->count(), 2, 2000);
        // Season 2010 is shown as "2010-11". The choice must stay on it and not move to the new
        // 2011 entry.
        QCOMPARE(w.ComboStag->currentText(), QStringLiteral("2010-11"));
        QCOMPARE(w.ComboCamp->currentText(), QStringLiteral("Serie D"));
        QCOMPARE(w.Fgrid->TextMatrix(2, nameCol), QStringLiteral("ROSSI MARIO"));
        // The values the application holds for the chosen season and championship are also
        // unchanged by the reload.
        QCOMPARE(Module1::selectedSeason, 2010);
        QCOMPARE(Module1::selectedChampionship, camp);
    }

    // Each list opened from the main window shows another PC's new entry, and the user stays
    // on the entry they were on.
    void gamesListFollows()
    {
        VELMORA_SERVER_ONLY("other PCs' saves are told by the server");
        AnotherPc other;
        ModalHook modal;
        // Two games, on 1 and 20 September. Row 2 of the games list holds the later one, whose
        // IdGara is read from column 1.
        fx->addGame(2010, camp, QStringLiteral("2010-09-01"));
        const int later = fx->addGame(2010, camp, QStringLiteral("2010-09-20"));
        bool done = false;
        modal.on<FormGare>([&](FormGare &d) {
            QVERIFY(drive::activate(d));
            QVERIFY(drive::clickRow(*d.Fgrid, 2));
            // The new game falls between the existing two, so the list grows to 4 rows. The kept
            // selection moves from row 2 to row 3, still on the later game.
            other.saveGame(rossi, QStringLiteral("2010-09-10"));
            QTRY_COMPARE_WITH_TIMEOUT(d.Fgrid->Rows(), 4, 2000);
            QCOMPARE(d.Fgrid->TextMatrix(d.Fgrid->Row(), 1), QString::number(later));
            QCOMPARE(d.Fgrid->Row(), 3);
            done = true;
        });
        Form1 w;
        w.BtnGare->click();
        QVERIFY(done);
        // Back in the main window, which read the roster again.
        QCOMPARE(w.Fgrid->TextMatrix(2, presencesCol), QStringLiteral("1"));
    }

    void listsFollow_data()
    {
        // Each row names the dialog class that modal.on matches, the other PC's insert, the entry
        // to select first, and the full list expected after the insert.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("registry") << "FormAna"
                                  << "INSERT INTO Anagrafica (Nome) VALUES ('CARLI PIETRO')"
                                  << "ROSSI MARIO"
                                  << QStringList{"BIANCHI LUCA", "CARLI PIETRO", "ROSSI MARIO"};
        // Seasons are listed by year and shown as a span, so the new 2009 season comes first as
        // "2009-10".
        QTest::newRow("seasons") << "FrmStagioni"
                                 << "INSERT INTO Stagioni (Nome) VALUES (2009)"
                                 << "2010-11" << QStringList{"2009-10", "2010-11"};
        // Championships are expected in this order, not alphabetically: the existing one first,
        // then the new one.
        QTest::newRow("championships") << "FrmCampionati"
                                       << "INSERT INTO Campionati (Nome) VALUES ('Coppa')"
                                       << "Serie D" << QStringList{"Serie D", "Coppa"};
    }
    void listsFollow()
    {
        VELMORA_SERVER_ONLY("other PCs' saves are told by the server");
        QFETCH(QString, window);
        QFETCH(QString, insert);
        QFETCH(QString, picked);
        QFETCH(QStringList, shown);
        AnotherPc other;
        ModalHook modal;
        bool done = false;
        modal.on(window, [&](QDialog &d) {
            QVERIFY(drive::activate(d));
            // All three dialogs are expected to have a QListWidget with object name List1.
            auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
            QVERIFY(drive::clickEntry(*list, picked));
            other.sql(insert);
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), shown.size(), 2000);
            QStringList entries;
            for (int i = 0; i < list->count(); ++i)
                entries << list->item(i)->text();
            QCOMPARE(entries, shown);
            // After the list grows, the entry picked before the insert must still be current and
            // also selected.
            QCOMPARE(list->currentItem()->text(), picked);
            QVERIFY(list->currentItem()->isSelected());
            done = true;
        });
        Form1 w;
        // Maps the dialog's class name to the object name of the menu action that opens it. Any
        // name other than the first two falls through to mnuCamp.
        const QString opener = window == QLatin1String("FormAna")       ? "mnuAna"
                               : window == QLatin1String("FrmStagioni") ? "mnuStag"
                                                                        : "mnuCamp";
        w.findChild<QAction *>(opener)->trigger();
        QVERIFY(done);
    }

    // An editor is never reloaded under the user: when another PC changes the very row it
    // edits, its status says so, and what was typed stays. Changes to other rows say nothing.
    void editorsSayNewerDataWaits_data()
    {
        // game chooses the game editor (FrmGare) over the person editor (FrmAna). The person rows
        // leave event false, since only games have events.
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("sameRow");
        QTest::addColumn<bool>("event"); // the game's events, not its own row
        QTest::newRow("person, same person") << false << true << false;
        QTest::newRow("person, another person") << false << false << false;
        QTest::newRow("game, same game") << true << true << false;
        QTest::newRow("game, another game") << true << false << false;
        QTest::newRow("game, an event of the same game") << true << true << true;
        QTest::newRow("game, an event of another game") << true << false << true;
    }
    void editorsSayNewerDataWaits()
    {
        VELMORA_SERVER_ONLY("other PCs' saves are told by the server");
        QFETCH(bool, game);
        QFETCH(bool, sameRow);
        QFETCH(bool, event);
        AnotherPc other;
        ModalHook modal;
        // Two games. The opened one, the earlier date, sits in row 1 of the games list, which is
        // the row whose editor is opened.
        const int opened = fx->addGame(2010, camp, QStringLiteral("2010-09-01"));
        const int another = fx->addGame(2010, camp, QStringLiteral("2010-09-20"));
        bool done = false;
        // Shared by both editors: it types into a box, lets the other PC make the change, then
        // waits for the notice or, for another row, waits 700 ms and requires it hidden. The typed
        // text must survive both.
        const auto edit = [&](QDialog &editor, QLineEdit &box, const QString &change) {
            QVERIFY(drive::activate(editor));
            drive::type(box, QStringLiteral("TYPED"));
            auto *status = editor.findChild<QLabel *>(QStringLiteral("LblDatiRecenti"));
            QVERIFY(status);
            other.sql(change);
            if (sameRow) {
                QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), 2000);
                QCOMPARE(status->text(), QStringLiteral("Sono disponibili dati più recenti: "
                                                        "saranno mostrati dopo il salvataggio."));
            } else {
                QTest::qWait(700);
                QVERIFY(status->isHidden());
            }
            QCOMPARE(box.text(), QStringLiteral("TYPED"));
            done = true;
        };
        modal.on<FrmAna>([&](FrmAna &d) {
            // The person editor opens from roster row 2, ROSSI, so rossiAna is the edited row and
            // bianchiAna is another.
            edit(d, *d.TxtLuogo,
                 QStringLiteral("UPDATE Anagrafica SET LuogoNas='MILANO' WHERE IdAna=%1")
                     .arg(sameRow ? rossiAna : bianchiAna));
        });
        modal.on<FormGare>([&](FormGare &d) {
            QVERIFY(drive::activate(d));
            QVERIFY(drive::clickRow(*d.Fgrid, 1));
            // Opens the game editor for the selected game from inside the games list. Its own
            // callback below then handles FrmGare.
            d.BtnRicGara->click();
        });
        modal.on<FrmGare>([&](FrmGare &d) {
            const int changed = sameRow ? opened : another;
            edit(d, *d.TxtSqB,
                 event ? QStringLiteral("INSERT INTO DatiGare (Valid,IdGara,Stagione,Camp,IdGio,"
                                        "Tipo,Min) VALUES (1,%1,2010,%2,1,'RETE',10)")
                             .arg(changed)
                             .arg(camp)
                       : QStringLiteral("UPDATE Gare SET GolA=3 WHERE IdGara=%1").arg(changed));
        });
        Form1 w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickRow(*w.Fgrid, 2));
        // Row 2 is selected first, so both buttons open their list or editor on ROSSI.
        if (game)
            w.BtnGare->click();
        else
            w.BtnAna->click();
        QVERIFY(done);
    }
};

VELMORA_TEST(LiveTest)
#include "tst_live.moc"
