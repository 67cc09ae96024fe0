#include "data/Database.h"
#include "data/Games.h"
#include "data/Persons.h"
#include "data/RowReuse.h"
#include "data/Sql.h"
#include "data/Versions.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int season = 2010;
constexpr int camp = 1;
constexpr int writers = 4;
constexpr int rounds = 12;
constexpr int players = 30; // enrolled as IdGio 1 to 30

// Writer k's game: 18 line-up rows and 10 events, its players shifted by k so that each
// writer's games are told apart by their rows too.
data::GameDraft draftOf(int writer, int round)
{
    const auto player = [writer](int n) { return 1 + (n + writer * 5) % players; };
    data::GameDraft d;
    d.season = season;
    d.camp = camp;
    d.date = QDate(2010, 9, 1).addDays(round);
    d.teamA = QStringLiteral("W%1").arg(writer);
    d.teamB = QStringLiteral("R%1").arg(round);
    d.goalsA = 3;
    d.goalsB = 2;
    for (int n = 0; n < 11; ++n)
        d.starters << player(n);
    for (int n = 11; n < 18; ++n)
        d.reserves << player(n);
    d.goals = {{player(8), 12}, {player(9), 55}, {player(2), 88}};
    d.cards = {{player(3), QStringLiteral("AMM")},
               {player(5), QStringLiteral("AMM")},
               {player(1), QStringLiteral("ESP")}};
    d.substitutions = {{player(11), player(0), 46}, {player(12), player(6), 70}};
    return d;
}

// The player a writer adds to each of its games afterwards, as the line-up window does.
int lateReserve(int writer)
{
    return 1 + (20 + writer * 5) % players;
}

// A game's valid rows as "Tipo:IdGio:Min", sorted: what it must hold whoever wrote beside it.
QStringList expectedRows(int writer)
{
    const data::GameDraft d = draftOf(writer, 0);
    QStringList rows;
    for (int p : d.starters)
        rows << QStringLiteral("TIT:%1:").arg(p);
    for (int p : d.reserves)
        rows << QStringLiteral("RIS:%1:").arg(p);
    rows << QStringLiteral("RIS:%1:").arg(lateReserve(writer));
    for (const auto &g : d.goals)
        rows << QStringLiteral("RETE:%1:%2").arg(g.idGio).arg(g.minute);
    for (const auto &c : d.cards)
        rows << QStringLiteral("%1:%2:").arg(c.tipo).arg(c.idGio);
    for (const auto &s : d.substitutions)
        rows << QStringLiteral("SF:%1:%2").arg(s.idIn).arg(s.minute)
             << QStringLiteral("SA:%1:%2").arg(s.idOut).arg(s.minute);
    rows.sort();
    return rows;
}

// One PC: saves its games, adds a reserve to each, enters a person, and deletes every third
// game, so that the others find its rows free. Prints "game N" and "deleted N".
int saver(const QStringList &args)
{
    const data::StoreAddress store = data::parseStoreAddress(args.value(0));
    const int writer = args.value(1).toInt();
    data::setBusyTimeout(30000); // on a file the writers take turns
    if (const QString e = data::open(store).reason; !e.isEmpty()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(e));
        return 1;
    }
    try {
        for (int round = 0; round < rounds; ++round) {
            const int id = data::insertGame(draftOf(writer, round));
            std::printf("game %d\n", id);
            data::writeGameLineup({id, season, camp, lateReserve(writer), QStringLiteral("RIS")});
            data::PersonDraft person;
            person.isNew = true;
            person.person.name = QStringLiteral("W%1-%2").arg(writer).arg(round);
            data::savePerson(person);
            if (round % 3 == 2) {
                data::deleteGame(id);
                std::printf("deleted %d\n", id);
            }
            std::fflush(stdout);
        }
    } catch (const data::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    data::closeStore();
    return 0;
}
const bool saverRegistered = testsupport::registerChild("saver", saver);

} // namespace

// Several PCs saving at once: the server's row locks and sequences, the file's single writer.
class ConcurrentSavesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void cleanup() { fx.reset(); }

    // Four processes, each with its connection, save games, line-ups and persons while the
    // others delete games and so free rows: every game keeps all its rows and only its rows,
    // and no game or person number is handed out twice.
    void fourWritersKeepEveryGameWhole()
    {
        fx = std::make_unique<Fixture>();
        fx->addSeason(season);
        for (int n = 1; n <= players; ++n)
            fx->enrol(fx->addPerson(QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0'))), season,
                      camp);
        // Free rows for the writers to fight over from the start.
        for (int n = 0; n < 2; ++n)
            data::deleteGame(data::insertGame(draftOf(0, 0)));
        const QString address = data::openAddress().isServer()
                                    ? data::openAddress().text()
                                    : QDir::current().absoluteFilePath(data::storePath());

        QList<QProcess *> processes;
        for (int k = 0; k < writers; ++k) {
            auto *p = new QProcess(this);
            p->setWorkingDirectory(fx->dir());
            p->start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("saver"), address, QString::number(k)});
            processes << p;
        }
        QList<int> games;
        QSet<int> deleted;
        QHash<int, int> writerOf;
        for (int k = 0; k < writers; ++k) {
            QProcess *p = processes.at(k);
            QVERIFY2(p->waitForFinished(120000), "a writer did not finish");
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                const QList<QByteArray> words = line.split(' ');
                if (words.value(0) == "game") {
                    games << words.value(1).toInt();
                    writerOf.insert(words.value(1).toInt(), k);
                } else if (words.value(0) == "deleted") {
                    deleted.insert(words.value(1).toInt());
                }
            }
        }
        qDeleteAll(processes);

        QCOMPARE(games.size(), writers * rounds);
        QCOMPARE(QSet<int>(games.begin(), games.end()).size(), games.size()); // no number twice
        QCOMPARE(fx->count(QStringLiteral("Gare")), games.size() - deleted.size());
        int kept = 0;
        for (int id : games) {
            // A line-up entry keeps the minute of the row it reused.
            const QString rows = fx->joined(
                QStringLiteral("SELECT Tipo||':'||IdGio||':'||CASE WHEN Tipo IN ('TIT','RIS') "
                               "THEN '' ELSE COALESCE(CAST(Min AS text),'') END "
                               "FROM DatiGare WHERE IdGara=? AND Valid=1 ORDER BY 1"),
                {id});
            if (deleted.contains(id)) {
                QCOMPARE(rows, QString());
                continue;
            }
            ++kept;
            QCOMPARE(rows, expectedRows(writerOf.value(id)).join(u','));
            QCOMPARE(fx->joined(QStringLiteral("SELECT SqA FROM Gare WHERE IdGara=?"), {id}),
                     QStringLiteral("W%1").arg(writerOf.value(id)));
        }
        // No valid row outside the games kept: none was written twice or to a lost game.
        QCOMPARE(fx->count(QStringLiteral("DatiGare"), QStringLiteral("Valid=1")), kept * 29);
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), players + writers * rounds);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT count(DISTINCT IdAna) FROM Anagrafica")).toInt(),
                 players + writers * rounds);
        QCOMPARE(fx->count(QStringLiteral("Anagrafica"), QStringLiteral("Nome LIKE 'W%'")),
                 writers * rounds);
    }
};

// A unit of work that the server gives up for another's is run again whole, a few times,
// and only for the errors that mean "try again".
class RetryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    // The next `times` appends to DatiGare fail with the SQLSTATE `code`; the sequence counts
    // the attempts, rollbacks do not undo it.
    void failAppends(int times, const QString &code)
    {
        fx->sql(QStringLiteral("CREATE SEQUENCE attempts"));
        fx->sql(QStringLiteral("CREATE FUNCTION give_up() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$BEGIN IF nextval('attempts')<=%1 THEN RAISE EXCEPTION "
                               "'given up' USING ERRCODE='%2'; END IF; RETURN NULL; END$$")
                    .arg(times)
                    .arg(code));
        fx->sql(QStringLiteral("CREATE TRIGGER give_up AFTER INSERT ON DatiGare "
                               "FOR EACH STATEMENT EXECUTE FUNCTION give_up()"));
    }

private slots:
    void cleanup() { fx.reset(); }

    void serverRunsAGivenUpSaveAgainWhole_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("insideAnother");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("attempts");
        QTest::newRow("serialization failure, twice") << 2 << "40001" << false << true << 3;
        QTest::newRow("deadlock, once") << 1 << "40P01" << false << true << 2;
        QTest::newRow("failing every time") << 99 << "40001" << false << false << 5;
        QTest::newRow("another error") << 1 << "23505" << false << false << 1;
        QTest::newRow("inside another transaction") << 1 << "40001" << true << false << 1;
    }

    void serverRunsAGivenUpSaveAgainWhole()
    {
        VELMORA_SERVER_ONLY(
            "serialization failures and deadlocks are the server's: runs there only");
        QFETCH(int, failures);
        QFETCH(QString, code);
        QFETCH(bool, insideAnother);
        QFETCH(bool, saved);
        QFETCH(int, attempts);
        fx = std::make_unique<Fixture>();
        failAppends(failures, code);
        QString error;
        try {
            if (insideAnother) {
                data::Transaction outer;
                data::insertGame(draftOf(0, 0));
                outer.commit();
            } else {
                data::insertGame(draftOf(0, 0));
            }
        } catch (const data::DbError &e) {
            error = e.text();
        }
        QCOMPARE(error.isEmpty(), saved);
        if (!saved && code.startsWith(QLatin1String("40")))
            QVERIFY2(error.startsWith(QStringLiteral("L'operazione si è scontrata con quella di "
                                                     "un altro utente")),
                     qPrintable(error));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT last_value FROM attempts")).toInt(), attempts);
        // Each attempt started from nothing: one game with its 28 rows, or nothing at all.
        QCOMPARE(fx->count(QStringLiteral("Gare")), saved ? 1 : 0);
        QCOMPARE(fx->count(QStringLiteral("DatiGare")), saved ? 28 : 0);
    }

    // A real deadlock with another PC: this PC's save has claimed the person and waits for
    // the row, which the other PC holds while it waits for the claim. The server gives this
    // save up (the other PC is made to wait longer before looking), and it runs again whole
    // once the other PC lets go, over the version it loaded: nothing the other did changed it.
    void deadlockWithAnotherPcIsRunAgain()
    {
        VELMORA_SERVER_ONLY("deadlocks are the server's: runs there only");
        fx = std::make_unique<Fixture>();
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        std::optional<data::Person> person = data::findPerson(QStringLiteral("ROSSI MARIO"));
        QVERIFY(person);
        std::atomic<int> step = 0;
        QString otherError;
        std::thread other([&] {
            const QString name = QStringLiteral("deadlocking-pc");
            {
                const data::StoreAddress a = teststore::serverAddress();
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
                db.setHostName(a.host);
                db.setPort(a.port);
                db.setDatabaseName(a.database);
                db.setUserName(a.user);
                QSqlQuery q(db);
                const auto run = [&](const QString &sql) {
                    if (!q.exec(sql) && otherError.isEmpty())
                        otherError = q.lastError().text();
                };
                if (!db.open())
                    otherError = db.lastError().text();
                run(QStringLiteral("SET deadlock_timeout = '20s'"));
                run(QStringLiteral("BEGIN"));
                run(QStringLiteral("SELECT 1 FROM Anagrafica WHERE IdAna=%1 FOR UPDATE").arg(id));
                step = 1;
                QThread::msleep(300); // this PC's save claims the person and waits for the row
                run(QStringLiteral("SELECT 1 FROM Versioni WHERE Tabella='Anagrafica' AND "
                                   "Chiave=%1 FOR UPDATE")
                        .arg(id));
                QThread::msleep(200);
                run(QStringLiteral("ROLLBACK"));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        while (step == 0)
            QThread::msleep(10);
        person->place = QStringLiteral("TORINO");
        QString error;
        try {
            data::saveVersioned({QStringLiteral("Anagrafica"), id}, person->version,
                                [&] { QVERIFY(data::updatePerson(*person)); });
        } catch (const data::DbError &e) {
            error = e.text();
        }
        other.join();
        QCOMPARE(otherError, QString());
        QCOMPARE(error, QString());
        QCOMPARE(fx->scalar(QStringLiteral("SELECT LuogoNas FROM Anagrafica WHERE IdAna=?"), {id})
                     .toString(),
                 QStringLiteral("TORINO"));
    }
};

VELMORA_TEST(ConcurrentSavesTest)
VELMORA_TEST(RetryTest)
#include "tst_concurrentsaves.moc"
