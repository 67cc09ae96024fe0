/*
 * Tests an administration tool that prepares a PostgreSQL database for role logins, by checking
 * what each login may then do there. initTestCase empties the server database, runs "setup" and
 * adds one login for each of three roles. cleanupTestCase drops those logins. Most tests write
 * their rows through the application's store, close it, run setup again, and then connect as one
 * role's login. Some connect as a raw named Qt connection and check the server's answer; others
 * open the store as the application does and check its forms and units of work. init and cleanup
 * give each test function a fresh Fixture and remove the "role-" connections that rights() opens.
 */
#include "ToolRun.h"
#include "app/Module1.h"
#include "data/Database.h"
#include "data/Games.h"
#include "data/Persons.h"
#include "data/ServerStore.h"
#include "data/Sql.h"
#include "registry/FormAna.h"
#include "registry/FrmAna.h"
#include "settings/FrmCampionati.h"
#include "settings/FrmStagioni.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// The roles tool is run as an administrator runs it, on the test server; then each role's
// login connects as another program would and meets the server's own refusals.
namespace {

// Runs the tool binary whose path the VELMORA_SERVER macro gives, with a limit of 120000 ms (two
// minutes), and returns its exit code and its captured output and error text.
Ran serverTool(const QStringList &arguments)
{
    return runTool(QStringLiteral(VELMORA_SERVER), arguments, 120000);
}

QString typed(const data::StoreAddress &a)
{
    return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
        .arg(a.database, a.host)
        .arg(a.port)
        .arg(a.user);
}

// The address that every tool invocation gets: the server address from teststore, with its own
// user rather than a role's login.
QString url()
{
    return typed(teststore::serverAddress());
}

// Logins are the server's, not the database's: named after this process, so that parallel
// runs never share one, and dropped at the end.
QString login(const QString &role)
{
    // For example, role "medico" in process 4242 gives "medico_4242": lowercase, an underscore and
    // digits. That shape matters because add-user refuses capitals, spaces and accents, as
    // refusedInvocations shows.
    return QStringLiteral("%1_%2").arg(role).arg(QCoreApplication::applicationPid());
}

// Same host, port and database as the server address; only the user is replaced by the role's
// login.
data::StoreAddress as(const QString &role)
{
    data::StoreAddress a = teststore::serverAddress();
    a.user = login(role);
    return a;
}

// Only the groups: other tests on the same server make and drop roles of their own.
const QString groupNames =
    QStringLiteral("'velmora_segreteria','velmora_allenatore','velmora_medico'");

// The grants and groups as the server's catalog lists them.
QString grantsListed()
{
    QString all;
    // Sorted text of the store's grants. It lists each table and sequence of the current schema
    // with its ACL or '-', each column that has its own ACL, the three groups with their login
    // flag, and the schema's ACL. Because ORDER BY 1 sorts the whole union, two listings compare
    // equal as plain strings.
    QSqlQuery q = data::run(
        QStringLiteral("SELECT relname || ' ' || COALESCE(relacl::text, '-') FROM pg_class WHERE "
                       "relnamespace = current_schema()::regnamespace AND relkind IN ('r','S') "
                       "UNION ALL SELECT attrelid::regclass || '.' || attname || ' ' || "
                       "attacl::text FROM pg_attribute WHERE attacl IS NOT NULL "
                       "UNION ALL SELECT rolname || ' ' || rolcanlogin FROM pg_roles WHERE "
                       "rolname IN (%1) UNION ALL SELECT 'schema ' || "
                       "COALESCE(nspacl::text, '-') FROM pg_namespace WHERE nspname = "
                       "current_schema() ORDER BY 1")
            .arg(groupNames));
    // One catalog row per line, so a failed check prints a readable listing.
    while (q.next())
        all += q.value(0).toString() + QLatin1Char('\n');
    return all;
}

} // namespace

// fx is made anew in init for every test function and every data row, and reset in cleanup after
// the store is closed.
class RolesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void initTestCase()
    {
        VELMORA_SERVER_ONLY("roles are a server's grants: runs on the server run only");
        // Setup must find an empty database here, so that it makes the layout and groups from
        // nothing before any login is added.
        teststore::emptyServerDatabase();
        // Setup comes before add-user. existingLoginIsRefused later finds the added login to be a
        // member of its role's group.
        const Ran setup = serverTool({QStringLiteral("setup"), url()});
        QVERIFY2(setup.code == 0, qPrintable(setup.err));
        for (const QString role : {"segreteria", "allenatore", "medico"}) {
            const Ran added = serverTool({QStringLiteral("add-user"), login(role), role, url()});
            QVERIFY2(added.code == 0, qPrintable(added.err));
            // The tool must print a "\password" line that names the new login.
            QVERIFY(added.out.contains(QStringLiteral("\\password ") + login(role)));
        }
    }

    void cleanupTestCase()
    {
        // When teststore reports no server, this returns at once.
        if (!teststore::onServer())
            return;
        data::closeStore();
        teststore::emptyServerDatabase();
        // An empty reason is the success convention used for data::open throughout this file.
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
        for (const QString role : {"segreteria", "allenatore", "medico"})
            data::runPlain(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login(role)));
        data::closeStore();
    }

    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        // The store is closed first. Then every connection named "role-..." that rights() opened
        // is removed, so the next data row can open the same name again.
        data::closeStore();
        for (const QString &name : QSqlDatabase::connectionNames())
            if (name.startsWith(QLatin1String("role-")))
                QSqlDatabase::removeDatabase(name);
        fx.reset();
    }

    // Two administrators at once on an empty database, then a third time: all succeed, and
    // the last changes nothing.
    void setupMakesTheLayoutAndRunsAgain()
    {
        // The store is closed and the database emptied, so both processes below meet a database
        // with no layout.
        data::closeStore();
        teststore::emptyServerDatabase();
        QProcess first, second;
        // Both processes start before either is waited on, so the two setups run at the same time
        // against the same database.
        for (QProcess *p : {&first, &second})
            p->start(QStringLiteral(VELMORA_SERVER), {QStringLiteral("setup"), url()});
        for (QProcess *p : {&first, &second}) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
        const QString before = grantsListed();
        // In a PostgreSQL ACL, "w" is UPDATE. This line means the column cure of giocatori grants
        // velmora_medico UPDATE on that column alone.
        QVERIFY2(before.contains(QStringLiteral("giocatori.cure {velmora_medico=w/")),
                 qPrintable(before));
        data::closeStore();

        const Ran again = serverTool({QStringLiteral("setup"), url()});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        // The third run must succeed without printing anything on stderr.
        QVERIFY(again.err.isEmpty());
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
        // An identical listing shows that the rerun changed no grant, group or schema right.
        QCOMPARE(grantsListed(), before);
    }

    void rights_data()
    {
        // Each row gives a role, a statement sent verbatim as that role's login, and whether the
        // server must accept it.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("allowed");
        const QString newGame =
            QStringLiteral("INSERT INTO Gare (Stagione,Camp,Data,SqA,SqB) VALUES "
                           "(2024,1,'2024-10-06','CASA','OSPITI') RETURNING IdGara");
        const QString gameRow =
            QStringLiteral("INSERT INTO DatiGare (Valid,IdGara,Stagione,Camp,IdGio,Tipo,Min) "
                           "VALUES (1,1,2024,1,1,'GOL',12) RETURNING rowid");
        const QString formation = QStringLiteral(
            "INSERT INTO Formazione (Valid,IdGio,Tipo) VALUES (1,1,'TIT') RETURNING rowid");
        const QString medical =
            QStringLiteral("UPDATE Giocatori SET Infortuni='Distorsione',Cure='Riposo'");
        const QString card = QStringLiteral("UPDATE Giocatori SET Ruolo='Portiere',Peso=71");
        const QString cardRead =
            QStringLiteral("SELECT IdGio,IdAna,Stagione,Camp,Ruolo,Peso,Altezza,Scadenza,SocPre,"
                           "Squalifiche,Vestiario FROM Giocatori");
        const QString newPerson =
            QStringLiteral("INSERT INTO Anagrafica (Nome) VALUES ('NUOVO') RETURNING IdAna");
        // The what text only forms the row's tag, such as "allenatore reads the card". The role
        // and statement become the data.
        const struct {
            const char *role, *what;
            QString statement;
            bool allowed;
        } rows[] = {
            {"allenatore", "reads the card", cardRead, true},
            {"allenatore", "writes the card", card, true},
            {"allenatore", "reads no injuries", "SELECT Infortuni FROM Giocatori", false},
            {"allenatore", "reads no cures", "SELECT Cure FROM Giocatori", false},
            {"allenatore", "reads no whole row", "SELECT * FROM Giocatori", false},
            {"allenatore", "writes no injuries", "UPDATE Giocatori SET Infortuni='x'", false},
            {"allenatore", "writes no cures", "UPDATE Giocatori SET Cure='x'", false},
            {"allenatore", "adds a game", newGame, true},
            {"allenatore", "adds a game's row", gameRow, true},
            {"allenatore", "adds a formation", formation, true},
            {"allenatore", "removes a game", "DELETE FROM Gare", true},
            {"allenatore", "reads the registry", "SELECT * FROM Anagrafica", true},
            {"allenatore", "reads the photos", "SELECT * FROM Foto", true},
            {"allenatore", "adds no person", newPerson, false},
            {"allenatore", "renames no person", "UPDATE Anagrafica SET Nome='X'", false},
            {"allenatore", "enrols nobody", "INSERT INTO Giocatori (IdAna) VALUES (1)", false},
            {"allenatore", "removes no season", "DELETE FROM Stagioni", false},
            {"medico", "writes the medical card", medical, true},
            {"medico", "reads every column", "SELECT * FROM Giocatori", true},
            {"medico", "reads the games", "SELECT * FROM DatiGare", true},
            {"medico", "writes no card", card, false},
            {"medico", "adds no game", newGame, false},
            {"medico", "adds no game row", gameRow, false},
            {"medico", "removes no game", "DELETE FROM Gare", false},
            {"medico", "adds no person", newPerson, false},
            {"segreteria", "writes the medical card", medical, true},
            {"segreteria", "reads every column", "SELECT * FROM Giocatori", true},
            {"segreteria", "adds a person", newPerson, true},
            {"segreteria", "adds a game", newGame, true},
            {"segreteria", "adds a game's row", gameRow, true},
            {"segreteria", "adds a photo", "INSERT INTO Foto VALUES (1,'\\xffd8')", true},
            {"segreteria", "adds a season", "INSERT INTO Stagioni (Nome) VALUES (2030)", true},
            {"segreteria", "removes championships", "DELETE FROM Campionati", true},
            {"segreteria", "rewrites no layout", "DROP TABLE Gare", false},
        };
        // Latin-1 is enough, since all the roles are ASCII.
        for (const auto &r : rows)
            QTest::addRow("%s %s", r.role, r.what)
                << QString::fromLatin1(r.role) << r.statement << r.allowed;
    }

    // A person with a season card and a game on the store, then the statement as the role.
    void rights()
    {
        QFETCH(QString, role);
        QFETCH(QString, statement);
        QFETCH(bool, allowed);
        // The rows that the statements refer to: season 2024, championship 'ALLIEVI', person
        // 'ROSSI MARIO' with a card for that season, and one game.
        data::run(QStringLiteral("INSERT INTO Stagioni (Nome) VALUES (2024)"));
        data::run(QStringLiteral("INSERT INTO Campionati (Nome) VALUES ('ALLIEVI')"));
        data::run(QStringLiteral("INSERT INTO Anagrafica (Nome) VALUES ('ROSSI MARIO')"));
        data::run(QStringLiteral("INSERT INTO Giocatori (IdAna,Stagione,Camp,Infortuni) VALUES "
                                 "(1,2024,1,'Menisco')"));
        data::run(QStringLiteral("INSERT INTO Gare (Stagione,Camp,Data) VALUES "
                                 "(2024,1,'2024-09-01')"));
        // The store is closed and setup is run again after these rows exist, before connecting as
        // the role.
        data::closeStore();
        const Ran setup = serverTool({QStringLiteral("setup"), url()});
        QVERIFY2(setup.code == 0, qPrintable(setup.err));

        const QString name = QStringLiteral("role-") + role;
        // connectServer returns an empty string on success and registers the connection under the
        // given name.
        QCOMPARE(data::connectServer(as(role), name), QString());
        // The false leaves the connection as connectServer opened it, without Qt trying to open it
        // again.
        QSqlQuery q(QSqlDatabase::database(name, false));
        const bool ran = q.exec(statement);
        // exec reports whether the server accepted the statement. On a mismatch the server's error
        // text is printed.
        QVERIFY2(ran == allowed, qPrintable(q.lastError().text()));
        // Refused for want of the right, not for anything else.
        if (!allowed)
            QVERIFY2(q.lastError().nativeErrorCode() == QLatin1String("42501"),
                     qPrintable(q.lastError().text()));
    }

    void applicationWorksInItsRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("savesGame");
        QTest::addColumn<bool>("savesMedical");
        // The same three rows also feed medicalCardFollowsTheRole and deletionsFollowTheRole. Only
        // the secretary may save both games and medical records.
        QTest::newRow("segreteria") << "segreteria" << true << true;
        QTest::newRow("allenatore") << "allenatore" << true << false;
        QTest::newRow("medico") << "medico" << false << true;
    }

    // The person editor offers the medical card only to a login that may read it, and says
    // why to one that may not.
    void medicalCardFollowsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, savesMedical); // the same logins read it
        // These are written through the fixture before the store is closed, so they exist before
        // setup and before the role's login connects.
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("ALLIEVI"));
        fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2024, camp);
        data::closeStore();
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);
        // From here on the store is open as the role's login, not at the server address.
        QCOMPARE(data::open(as(role)).reason, QString());
        Module1::selectedSeason = 2024;
        Module1::selectedSeasonName = QStringLiteral("2024-25");
        // The recorder collects message texts raised while it lives. The empty list checked below
        // means the form raised no message in any role.
        MsgRecorder msg;
        {
            // The form is destroyed at the end of this block, before the recorded messages are
            // checked.
            FrmAna w;
            QString name = QStringLiteral("ROSSI MARIO");
            w.Carica(name);
            QVERIFY(drive::activate(w));
            // The medical button's state must follow savesMedical, and a refused login must be
            // told in the tooltip.
            QCOMPARE(w.BtnMedSan->isEnabled(), savesMedical);
            QCOMPARE(w.BtnMedSan->toolTip().contains(QStringLiteral("non ha accesso")),
                     !savesMedical);
            w.close();
        }
        QCOMPARE(msg.texts(), QStringList());
        data::closeStore();
        // The test ends with the store open at the server address again, not as the role's login.
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
    }
    void medicalCardFollowsTheRole_data() { applicationWorksInItsRole_data(); }

    // A layout of an older Velmora is brought up to date by an administrator: a role's
    // login is told so, and opens the club once setup has run again.
    void olderLayoutWaitsForSetup()
    {
        data::closeStore();
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
        // Schema 1 marks the layout as an older one.
        data::run(QStringLiteral("UPDATE Versione SET Schema=1"));
        data::closeStore();
        const QString reason = data::open(as(QStringLiteral("segreteria"))).reason;
        // The role's login is not allowed to open the store; the reason it gets names the setup
        // command.
        QVERIFY2(reason.contains(QStringLiteral("«velmora-server setup»")), qPrintable(reason));
        // After setup runs again, the same login opens the store with no reason given.
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);
        QCOMPARE(data::open(as(QStringLiteral("segreteria"))).reason, QString());
        data::closeStore();
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
    }

    // Persons, seasons and championships are deleted by the secretary's logins only: the
    // others find the buttons closed, with a tip that says why.
    void deletionsFollowTheRole()
    {
        QFETCH(QString, role);
        // Only the secretary's login deletes. The data row's savesGame and savesMedical are not
        // used here.
        const bool deletes = role == QLatin1String("segreteria");
        data::closeStore();
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);
        QCOMPARE(data::open(as(role)).reason, QString());
        MsgRecorder msg;
        // The same check runs on each of the three dialogs. Each must have a child button named
        // BtnElimina whose state and tooltip follow the role.
        const auto check = [&](QDialog &w) {
            QVERIFY(drive::activate(w));
            auto *button = w.findChild<QPushButton *>(QStringLiteral("BtnElimina"));
            QVERIFY(button);
            QCOMPARE(button->isEnabled(), deletes);
            QCOMPARE(button->toolTip().contains(QStringLiteral("non ha il permesso di eliminare")),
                     !deletes);
            w.close();
        };
        {
            // Each dialog lives in its own block, so it is destroyed before the next one is made.
            FormAna persons;
            check(persons);
        }
        {
            FrmStagioni seasons;
            check(seasons);
        }
        {
            FrmCampionati championships;
            check(championships);
        }
        QCOMPARE(msg.texts(), QStringList());
        data::closeStore();
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
    }
    void deletionsFollowTheRole_data() { applicationWorksInItsRole_data(); }

    // The application's own units of work, on a store opened as the role's login: what the
    // server refuses comes back as the Italian refusal, and nothing of it is written.
    void applicationWorksInItsRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, savesGame);
        QFETCH(bool, savesMedical);
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("ALLIEVI"));
        const int person = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        const int player = fx->enrol(person, 2024, camp);
        data::closeStore();
        QCOMPARE(serverTool({QStringLiteral("setup"), url()}).code, 0);

        // Connected as the application connects, its check of rights included: each role
        // reads the club and writes some of it.
        const data::Opening opened = data::open(as(role));
        QCOMPARE(opened.reason, QString());
        // A role's login must get a writable store, not a read-only opening.
        QVERIFY(!opened.readOnly);
        // This proves the connection really runs as the role's login and not as the server
        // address's user.
        QCOMPARE(data::scalar(QStringLiteral("SELECT current_user")).toString(), login(role));
        const QString refused =
            QStringLiteral("non consente questa operazione all'utente collegato");
        data::GameDraft draft;
        draft.season = 2024;
        draft.camp = camp;
        draft.date = QDate(2024, 10, 6);
        draft.teamA = QStringLiteral("CASA");
        draft.teamB = QStringLiteral("OSPITI");
        draft.goalsA = 1;
        draft.starters = {player};
        // One starter and one goal. The 2 DatiGare rows checked at the end are what this draft
        // writes.
        draft.goals = {{player, 30}};
        try {
            // Either the insert succeeds where savesGame is true, or it throws DbError with the
            // Italian refusal. Any other outcome fails.
            data::insertGame(draft);
            QVERIFY(savesGame);
        } catch (const data::DbError &e) {
            QVERIFY2(!savesGame && e.text().contains(refused), qPrintable(e.text()));
        }
        try {
            // Writes "Distorsione" as the injury, with an empty second field.
            data::saveMedicalRecord(person, 2024, {QStringLiteral("Distorsione"), {}});
            QVERIFY(savesMedical);
        } catch (const data::DbError &e) {
            QVERIFY2(!savesMedical && e.text().contains(refused), qPrintable(e.text()));
        }
        data::closeStore();

        // The counts are taken at the server address, so rows the role could not read still show.
        QCOMPARE(data::open(teststore::serverAddress()).reason, QString());
        // savesGame counts as 1 or 0. A 0 shows that the refused unit of work left no game behind.
        QCOMPARE(data::scalar(QStringLiteral("SELECT count(*) FROM Gare")).toInt(), savesGame);
        QCOMPARE(data::scalar(QStringLiteral("SELECT count(*) FROM DatiGare")).toInt(),
                 savesGame ? 2 : 0);
        // Person 1 had no injury before this test, so a count of 1 can only come from this save.
        QCOMPARE(data::scalar(QStringLiteral("SELECT count(*) FROM Giocatori WHERE "
                                             "Infortuni='Distorsione'"))
                     .toInt(),
                 savesMedical);
    }

    void refusedInvocations_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // said is text the single stderr line must contain. notMade is a role name whose presence
        // is compared before and after the run.
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("notMade");
        const QString bad = QStringLiteral("Nome utente non valido");
        QTest::newRow("nothing") << QStringList{} << "Uso: velmora-server"
                                 << "";
        // A file URL is refused; the message asks for a PostgreSQL server.
        QTest::newRow("a file") << QStringList{"setup", "sqlite:Dati/Velmora.mdb"}
                                << "server PostgreSQL"
                                << "";
        QTest::newRow("unknown role") << QStringList{"add-user", "mario_x", "presidente", ""}
                                      << "Ruolo sconosciuto: \"presidente\""
                                      << "mario_x";
        QTest::newRow("capitals") << QStringList{"add-user", "Mario", "medico", ""} << bad
                                  << "Mario";
        // The name carries statement text. It is refused as an invalid name, and the listing
        // checked afterwards shows the group still there.
        QTest::newRow("a statement")
            << QStringList{"add-user", "x\"; DROP ROLE velmora_medico; --", "medico", ""} << bad
            << "x\"; DROP ROLE velmora_medico; --";
        QTest::newRow("a space") << QStringList{"add-user", "mario rossi", "medico", ""} << bad
                                 << "mario rossi";
        QTest::newRow("an accent")
            << QStringList{"add-user", "niccolò", "medico", ""} << bad << "niccolò";
        QTest::newRow("a digit first")
            << QStringList{"add-user", "9mario", "medico", ""} << bad << "9mario";
        QTest::newRow("the server's own")
            << QStringList{"add-user", "pg_mio", "medico", ""} << bad << "pg_mio";
        // An existing group's name is refused as taken. notMade is empty because the group exists
        // already and must stay as it was.
        QTest::newRow("a group") << QStringList{"add-user", "velmora_medico", "allenatore", ""}
                                 << "esiste già"
                                 << "";
    }

    // Exit 1, one line saying why, no role made, and the groups as they were.
    void refusedInvocations()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QFETCH(QString, notMade);
        // The rows with four arguments are add-user invocations, and their empty last argument
        // becomes the server URL. The shorter rows keep their own arguments.
        if (arguments.size() == 4)
            arguments.last() = url();
        // Both placeholders are bound, one to notMade and one to the secretary's login. Each name
        // is followed by its login flag. For example, the medico group gives
        // "velmora_medicofalse", which the next check needs to find.
        const QString groups =
            QStringLiteral(
                "SELECT string_agg(rolname || rolcanlogin, ',' ORDER BY rolname) FROM pg_roles "
                "WHERE rolname IN (%1) OR rolname IN (SELECT ? UNION SELECT ?)")
                .arg(groupNames);
        const QString before = data::scalar(groups, {notMade, login("segreteria")}).toString();
        QVERIFY(before.contains(QStringLiteral("velmora_medicofalse")));

        const Ran r = serverTool(arguments);
        // Exit code 1 and exactly one newline means one line of reason.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QCOMPARE(int(r.err.count(QLatin1Char('\n'))), 1);
        // The same listing afterwards means no role was made and no group was dropped or changed.
        QCOMPARE(data::scalar(groups, {notMade, login("segreteria")}).toString(), before);
    }

    // A login taken already is said so, and its group stays.
    void existingLoginIsRefused()
    {
        // The coach's login, which already exists, is offered again under another role.
        const Ran r = serverTool(
            {QStringLiteral("add-user"), login("allenatore"), QStringLiteral("medico"), url()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("esiste già")), qPrintable(r.err));
        // The login's groups, joined with commas, must still be exactly velmora_allenatore.
        QCOMPARE(data::scalar(QStringLiteral("SELECT string_agg(b.rolname, ',') FROM "
                                             "pg_auth_members m JOIN pg_roles a ON "
                                             "a.oid=m.member JOIN pg_roles b ON b.oid=m.roleid "
                                             "WHERE a.rolname=?"),
                              {login("allenatore")})
                     .toString(),
                 QStringLiteral("velmora_allenatore"));
    }
};

VELMORA_TEST(RolesTest)
#include "tst_roles.moc"
