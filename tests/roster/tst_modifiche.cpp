/*
 * Checks the recent-changes window, which lists each recorded write from the Modifiche table
 * newest first. Each entry shows who made it and when, what kind of record and action it was, the
 * person or game involved, and the fields it changed from one value to another. club() writes a
 * fixed set of changes through the data layer, so each test that calls it finds the same 13
 * entries. It also checks that person and game filters narrow the list, that label mnemonics move
 * focus, and that the store refuses to change or delete recorded history. A second class, on a
 * server only, creates a coach login and a doctor login as administrator and checks that medical
 * notes reach only the login allowed to read them.
 */
#include "app/Version.h"
#include "data/Database.h"
#include "data/Enrolment.h"
#include "data/Games.h"
#include "data/History.h"
#include "data/Persons.h"
#include "data/ServerRoles.h"
#include "data/ServerStore.h"
#include "data/Sql.h"
#include "roster/ArchiveMenu.h"
#include "roster/Form1.h"
#include "roster/FrmModifiche.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// The window's columns.
enum Col { Quando = 1, Utente, Cosa, Azione, Persona, Gara, Valori };

// One listed change as "Cosa|Azione|Persona|Gara".
QStringList listed(Grid &grid)
{
    // Row 0 of the grid is not a change, so rows are read from 1.
    QStringList rows;
    for (int r = 1; r < grid.Rows(); ++r)
        rows << QStringList{grid.TextMatrix(r, Cosa), grid.TextMatrix(r, Azione),
                            grid.TextMatrix(r, Persona), grid.TextMatrix(r, Gara)}
                    .join(QLatin1Char('|'));
    return rows;
}

// The first listed change of that kind: its values before and after.
QString valuesOf(Grid &grid, const QString &cosa, const QString &azione)
{
    // Scans top-down, so it returns the newest entry of that kind. "(none)" makes a missing entry
    // show up in the failed comparison.
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, Cosa) == cosa && grid.TextMatrix(r, Azione) == azione)
            return grid.TextMatrix(r, Valori);
    return QStringLiteral("(none)");
}

// Joins every cell of every change, one per line, so a test can look for a text anywhere in the
// list.
QString allCells(Grid &grid)
{
    QString all;
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = Quando; c <= Valori; ++c)
            all += grid.TextMatrix(r, c) + QLatin1Char('\n');
    return all;
}

// Who the store records for this test's own writes.
QString ownUser()
{
    // On a server the login and this PC, as the connection names it.
    return teststore::onServer() ? QStringLiteral("%1 (%2@%3)")
                                       .arg(teststore::serverAddress().user, data::systemUser(),
                                            QSysInfo::machineHostName())
                                 : data::systemUser();
}

// The games as the window names them: date as dd/MM/yyyy, then the two teams as first - second.
const QString game1 = QStringLiteral("06/10/2024 CASA - OSPITI");
const QString game2 = QStringLiteral("13/10/2024 LONTANI - CASA");
} // namespace

class FrmModificheTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    int camp = 0;

    // Written as the application writes: a person added, renamed and enrolled, the medical
    // card, two games with their rows, one person and one game removed again.
    void club()
    {
        fx->addSeason(2024);
        camp = fx->addChampionship(QStringLiteral("ALLIEVI"));
        // Returns the new person's id. The later update renames him and adds a birthplace, giving
        // one "Persona|Modifica" entry with two changed fields.
        const int rossi = data::insertPerson(
            {0, QStringLiteral("ROSSI MARIO"), QStringLiteral("1990-02-03"), {}, {}, {}});
        data::insertPerson({0, QStringLiteral("BIANCHI LUCA"), {}, {}, {}, {}});
        QVERIFY(data::updatePerson({rossi,
                                    QStringLiteral("ROSSI MARIO GIUSEPPE"),
                                    QStringLiteral("1990-02-03"),
                                    QStringLiteral("LECCO"),
                                    {},
                                    {}}));
        // The enrolment and the medical record saved after it account for the two "Scheda
        // giocatore" entries.
        const int gio = data::enrol(rossi, 2024, camp);
        QVERIFY(data::saveMedicalRecord(rossi, 2024, {QStringLiteral("Distorsione"), {}}));
        data::GameDraft draft;
        draft.season = 2024;
        draft.camp = camp;
        draft.date = QDate(2024, 10, 6);
        draft.teamA = QStringLiteral("CASA");
        draft.teamB = QStringLiteral("OSPITI");
        draft.goalsA = 1;
        // One starter and one goal give the first game two "Riga di gara" insertions.
        draft.starters = {gio};
        draft.goals = {{gio, 30}};
        data::insertGame(draft);
        // The same draft is reused for the second game with the goals cleared, so that game gets a
        // single row insertion.
        draft.date = QDate(2024, 10, 13);
        draft.teamA = QStringLiteral("LONTANI");
        draft.teamB = QStringLiteral("CASA");
        draft.goals.clear();
        const int second = data::insertGame(draft);
        // Deleting the second game is recorded first as its row's "In uso: 1 → 0" change, and only
        // then as the game's removal.
        QVERIFY(data::deleteGame(second));
        // BIANCHI was never enrolled, so his removal is a single "Persona|Eliminazione" entry.
        QVERIFY(data::deletePerson(QStringLiteral("BIANCHI LUCA")).has_value());
    }

private slots:
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void menuOpensTheWindow()
    {
        Form1 form;
        ModalHook modal;
        QString title;
        modal.on<FrmModifiche>([&](FrmModifiche &w) {
            title = w.windowTitle();
            QCOMPARE(w.BtnChiudi->text(), QStringLiteral("&Chiudi"));
            QVERIFY(drive::activate(w));
            w.BtnChiudi->click();
            // Chiudi must hide the window, letting the modal call return to the test.
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(form.archive->mnuModifiche->text(), QStringLiteral("&Modifiche recenti..."));
        QVERIFY(form.archive->mnuArchivio->actions().contains(form.archive->mnuModifiche));
        form.archive->mnuModifiche->trigger();
        // The menu action must open exactly one dialog, and it must be this window.
        QCOMPARE(modal.shown, QStringList{"FrmModifiche"});
        QCOMPARE(title, QStringLiteral("VELMORA - MODIFICHE RECENTI"));
    }

    // Every write, newest first, with who, when, what and the fields it changed.
    void listsTheWritesNewestFirst()
    {
        club();
        // Taken after club() has already written, hence the margin back in time. Together with the
        // extra second below, it allows three seconds for whole-second timestamps.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-2);
        MsgRecorder msgs;
        FrmModifiche w;
        QVERIFY(drive::activate(w));
        Grid &grid = *w.GridModifiche;
        const QString rossi = QStringLiteral("ROSSI MARIO GIUSEPPE");
        const QString row = QStringLiteral("Riga di gara|Inserimento|") + rossi;
        // All 13 writes of club(), newest first, with the person or game they concern.
        QCOMPARE(listed(grid), (QStringList{
                                   "Persona|Eliminazione|BIANCHI LUCA|",
                                   "Gara|Eliminazione||" + game2,
                                   "Riga di gara|Modifica|" + rossi + "|" + game2,
                                   row + "|" + game2,
                                   "Gara|Inserimento||" + game2,
                                   row + "|" + game1,
                                   row + "|" + game1,
                                   "Gara|Inserimento||" + game1,
                                   "Scheda giocatore|Modifica|" + rossi + "|",
                                   "Scheda giocatore|Inserimento|" + rossi + "|",
                                   "Persona|Modifica|" + rossi + "|",
                                   "Persona|Inserimento|BIANCHI LUCA|",
                                   "Persona|Inserimento|" + rossi + "|",
                               }));
        QCOMPARE(
            valuesOf(grid, "Persona", "Modifica"),
            QStringLiteral("Nome: ROSSI MARIO → ROSSI MARIO GIUSEPPE; Luogo di nascita: → LECCO"));
        QCOMPARE(valuesOf(grid, "Persona", "Eliminazione"), QStringLiteral("Nome: BIANCHI LUCA →"));
        QCOMPARE(valuesOf(grid, "Scheda giocatore", "Modifica"),
                 QStringLiteral("Infortuni: → Distorsione"));
        // The game's deletion shows up on its row as the "In uso" flag going from 1 to 0.
        QCOMPARE(valuesOf(grid, "Riga di gara", "Modifica"), QStringLiteral("In uso: 1 → 0"));
        // The last row is the oldest write, the first person insertion. Its birth date is shown as
        // dd/MM/yyyy.
        QCOMPARE(grid.TextMatrix(grid.Rows() - 1, Valori),
                 QStringLiteral("Nome: → ROSSI MARIO; Data di nascita: → 03/02/1990"));
        const QString newGame = valuesOf(grid, "Gara", "Inserimento");
        // The new game's entry lists more fields than these two, so only these are required to be
        // present.
        QVERIFY2(newGame.contains(QStringLiteral("Data: → 13/10/2024")) &&
                     newGame.contains(QStringLiteral("Squadra 1: → LONTANI")),
                 qPrintable(newGame));
        for (int r = 1; r < grid.Rows(); ++r) {
            // Every write came from this test, so every row shows the same user.
            QCOMPARE(grid.TextMatrix(r, Utente), ownUser());
            const QDateTime when = QDateTime::fromString(grid.TextMatrix(r, Quando),
                                                         QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            QVERIFY2(when >= start.addSecs(-1) && when <= QDateTime::currentDateTime(),
                     qPrintable(grid.TextMatrix(r, Quando)));
        }
        QCOMPARE(msgs.texts(), QStringList());
        w.close();
    }

    // The box below the list shows the current write's fields whole, one a line.
    void showsTheCurrentWritesValues()
    {
        club();
        FrmModifiche w;
        QVERIFY(drive::activate(w));
        Grid &grid = *w.GridModifiche;
        // With no click yet, the box shows the top entry, the newest: BIANCHI's removal.
        QCOMPARE(w.TxtValori->toPlainText(), QStringLiteral("Nome: BIANCHI LUCA →"));
        QCOMPARE(grid.TextMatrix(11, Azione), QStringLiteral("Modifica"));
        QVERIFY(drive::clickRow(grid, 11));
        // In the box the fields are one per line, where the grid's Valori column joins them with
        // "; ".
        QCOMPARE(
            w.TxtValori->toPlainText(),
            QStringLiteral("Nome: ROSSI MARIO → ROSSI MARIO GIUSEPPE\nLuogo di nascita: → LECCO"));
        // Down moves to row 12, BIANCHI's insertion, and the box follows the current row.
        drive::key(Qt::Key_Down);
        QCOMPARE(w.TxtValori->toPlainText(), QStringLiteral("Nome: → BIANCHI LUCA"));
        QVERIFY(w.TxtValori->isReadOnly());
        w.close();
    }

    void filters_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("rows");
        // Expected counts out of the 13: ROSSI appears in 8 entries and BIANCHI in 2. The first
        // game has its insertion plus two rows, making 3. The second game has its insertion, a
        // row, that row's change and its removal, making 4.
        QTest::newRow("a person") << "CboPersona"
                                  << "ROSSI MARIO GIUSEPPE" << int(Persona) << 8;
        QTest::newRow("a person removed") << "CboPersona"
                                          << "BIANCHI LUCA" << int(Persona) << 2;
        QTest::newRow("a game") << "CboGara" << game1 << int(Gara) << 3;
        QTest::newRow("a game removed") << "CboGara" << game2 << int(Gara) << 4;
    }

    // Picking a person or a game lists only its changes; "Tutte" lists everything again.
    void filters()
    {
        QFETCH(QString, combo);
        QFETCH(QString, entry);
        QFETCH(int, column);
        QFETCH(int, rows);
        club();
        FrmModifiche w;
        QVERIFY(drive::activate(w));
        // Removed people and games remain choosable, since their history remains. Games are listed
        // newest first.
        QCOMPARE(entries(*w.CboPersona),
                 (QStringList{"Tutte", "BIANCHI LUCA", "ROSSI MARIO GIUSEPPE"}));
        QCOMPARE(entries(*w.CboGara), (QStringList{"Tutte", game2, game1}));
        QCOMPARE(w.GridModifiche->Rows() - 1, 13);
        auto *box = w.findChild<QComboBox *>(combo);
        QVERIFY(drive::choose(*box, entry));
        QCOMPARE(w.GridModifiche->Rows() - 1, rows);
        // Every remaining row must name the chosen person or game in its column.
        QCOMPARE(entries(*w.GridModifiche, column), QStringList(rows, entry));
        QVERIFY(drive::choose(*box, QStringLiteral("Tutte")));
        QCOMPARE(w.GridModifiche->Rows() - 1, 13);
        w.close();
    }

    // The mnemonics of the labels lead to their lists.
    void labelsLeadToTheirLists()
    {
        club();
        FrmModifiche w;
        QVERIFY(drive::activate(w));
        QCOMPARE(w.LblPersona->text(), QStringLiteral("&Persona:"));
        QCOMPARE(w.LblGara->text(), QStringLiteral("&Gara:"));
        // Alt plus a label's mnemonic letter must move focus to the combo box that label belongs
        // to.
        drive::key(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.CboGara);
        drive::key(Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.CboPersona);
        w.close();
    }

    void historyStaysAsWritten_data()
    {
        QTest::addColumn<QString>("statement");
        // Each statement touches every recorded write, so one refused statement covers the whole
        // table.
        QTest::newRow("changed") << "UPDATE Modifiche SET Utente='altri', Dopo=NULL";
        QTest::newRow("removed") << "DELETE FROM Modifiche";
    }

    // Not even a statement of the store's own owner changes or removes a recorded write.
    void historyStaysAsWritten()
    {
        QFETCH(QString, statement);
        // One insertion leaves exactly one recorded write, which the final count checks still
        // stands.
        data::insertPerson({0, QStringLiteral("ROSSI MARIO"), {}, {}, {}, {}});
        const QString before = fx->joined(QStringLiteral("SELECT Utente || Dopo FROM Modifiche"));
        try {
            // The store must reject the statement with a DbError. A normal return means the
            // history was altered, and the test fails.
            data::run(statement);
            QFAIL("the store took it");
        } catch (const data::DbError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("non si può cambiare")),
                     qPrintable(e.text()));
        }
        // Comparing user and after-values as text shows the row was left exactly as it was.
        QCOMPARE(fx->joined(QStringLiteral("SELECT Utente || Dopo FROM Modifiche")), before);
        QCOMPARE(fx->count(QStringLiteral("Modifiche")), 1);
    }
};

VELMORA_TEST(FrmModificheTest)

// The history as a coach's and a doctor's logins see it: the medical notes only for those
// who may read them in the card.
class FrmModificheRolesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    static QString login(const QString &role)
    {
        // The process id keeps each run's logins apart on a shared server.
        return QStringLiteral("modifiche_%1_%2").arg(role).arg(QCoreApplication::applicationPid());
    }

    // On a connection of its own as the server's administrator, as velmora-server does.
    static void asAdministrator(const std::function<void(QSqlDatabase &)> &work)
    {
        // The inner block destroys the QSqlDatabase handle before removeDatabase, which Qt
        // requires for a connection no longer in use.
        const QString name = QStringLiteral("modifiche-admin");
        {
            // An empty string means the administrator connection opened.
            QCOMPARE(data::connectServer(teststore::serverAddress(), name), QString());
            QSqlDatabase db = QSqlDatabase::database(name, false);
            work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private slots:
    // Skips the whole class unless the store is a server.
    void initTestCase() { VELMORA_SERVER_ONLY("logins and their grants are a server's"); }
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        // The test reopens the store under a role login, so it is closed here before the fixture
        // goes.
        data::closeStore();
        fx.reset();
    }
    void cleanupTestCase()
    {
        // Does nothing on a file store, where no logins were created.
        if (!teststore::onServer())
            return;
        asAdministrator([](QSqlDatabase &db) {
            // IF EXISTS lets cleanup run even when a data row failed before its login was created.
            for (const QString role : {"allenatore", "medico"})
                QSqlQuery(db).exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login(role)));
        });
    }

    void medicalNotesFollowTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("readsMedical");
        QTest::newRow("allenatore") << "allenatore" << false;
        QTest::newRow("medico") << "medico" << true;
    }

    void medicalNotesFollowTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, readsMedical);
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("ALLIEVI"));
        const int rossi = data::insertPerson({0, QStringLiteral("ROSSI MARIO"), {}, {}, {}, {}});
        data::enrol(rossi, 2024, camp);
        // Both notes are medical text. Neither may appear for a login that cannot read medical
        // data.
        QVERIFY(data::saveMedicalRecord(rossi, 2024,
                                        {QStringLiteral("Distorsione"), QStringLiteral("Riposo")}));
        // Closed so that the store can be set up as administrator and then opened again under the
        // role's login.
        data::closeStore();
        asAdministrator([&](QSqlDatabase &db) {
            data::setUpServerRoles(db, app::version());
            // The login is created only once per run, even if this data row runs again against the
            // same server.
            QSqlQuery exists(db);
            exists.exec(
                QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname='%1'").arg(login(role)));
            if (!exists.next())
                data::addServerUser(db, login(role), role);
        });
        data::StoreAddress address = teststore::serverAddress();
        address.user = login(role);
        // An empty reason means the store opened under the role's login.
        QCOMPARE(data::open(address).reason, QString());
        QCOMPARE(data::mayReadMedical(), readsMedical);

        MsgRecorder msgs;
        FrmModifiche w;
        QVERIFY(drive::activate(w));
        QCOMPARE(msgs.texts(), QStringList());
        // Both roles see the same three entries. Only the field values inside them differ.
        QCOMPARE(listed(*w.GridModifiche), (QStringList{"Scheda giocatore|Modifica|ROSSI MARIO|",
                                                        "Scheda giocatore|Inserimento|ROSSI MARIO|",
                                                        "Persona|Inserimento|ROSSI MARIO|"}));
        const QString all = allCells(*w.GridModifiche);
        // The notes appear anywhere in the list only for the role that may read medical data.
        QCOMPARE(all.contains(QStringLiteral("Distorsione")), readsMedical);
        QCOMPARE(all.contains(QStringLiteral("Riposo")), readsMedical);
        // Filtering by the person must raise no error either, and must keep all three of his
        // entries.
        QVERIFY(drive::choose(*w.CboPersona, QStringLiteral("ROSSI MARIO")));
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(w.GridModifiche->Rows() - 1, 3);
        w.close();
    }
};

VELMORA_TEST(FrmModificheRolesTest)
#include "tst_modifiche.moc"
