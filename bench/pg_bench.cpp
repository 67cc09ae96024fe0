// Measures a server store as an office network makes it feel: the large demo club copied to a
// throwaway PostgreSQL cluster, opened through a relay that holds every chunk 0.5 ms each way.
// It times the roster refresh, opening a game and saving a new one (medians, in ms), counts
// the request/response turns each takes, and sets the refresh on the server without the
// relay against the same refresh on the SQLite file.
//
//   build/bench/velmora_pg_bench [--runs N] [--statements]
//   build/bench/velmora_pg_bench --quick      (a small club and a few runs, for the tests)
//
// --statements lists, for one run of each, the statements the server received. The bench
// starts its own cluster and removes it at the end, unless VELMORA_TEST_CLUSTER names one
// that is running (as for the tests); then it only makes and drops a database there.
#include "DelayRelay.h"

#include "BenchGame.h"
#include "data/Copy.h"
#include "data/Database.h"
#include "data/Games.h"
#include "data/PlayerSeason.h"
#include "data/Roster.h"
#include "data/Sql.h"
#include "demo/DemoClub.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using std::chrono::microseconds;

struct Failure : std::runtime_error {
    explicit Failure(const QString &why) : std::runtime_error(why.toStdString()) {}
};

// --- The throwaway cluster -----------------------------------------------------------------

const QString clusterScript = QStringLiteral(VELMORA_PG_CLUSTER);

// What a signal handler needs to stop the cluster: plain characters, set before it starts.
char stopScript[512];
char stopFolder[256];

extern "C" void stopOnSignal(int signal)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(stopScript, stopScript, "stop", stopFolder, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    ::_exit(128 + signal);
}

QString runScript(const QStringList &arguments)
{
    QProcess p;
    p.start(clusterScript, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Failure(QStringLiteral("%1 %2: %3")
                          .arg(clusterScript, arguments.join(u' '),
                               QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The bench's own cluster, stopped and removed whatever happens; or the running one that
// VELMORA_TEST_CLUSTER names, left as it is.
class Cluster {
public:
    Cluster()
    {
        m_folder = qEnvironmentVariable("VELMORA_TEST_CLUSTER");
        if (!m_folder.isEmpty())
            return;
        m_folder =
            QStringLiteral("/tmp/velmora-pgbench-%1").arg(QCoreApplication::applicationPid());
        qstrncpy(stopScript, QFile::encodeName(clusterScript).constData(), sizeof stopScript);
        qstrncpy(stopFolder, QFile::encodeName(m_folder).constData(), sizeof stopFolder);
        m_owned = true;
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            std::signal(s, stopOnSignal);
        runScript({QStringLiteral("start"), m_folder});
    }
    ~Cluster()
    {
        if (!m_owned)
            return;
        try {
            runScript({QStringLiteral("stop"), m_folder});
        } catch (const Failure &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    Cluster(const Cluster &) = delete;
    Cluster &operator=(const Cluster &) = delete;

    QString folder() const { return m_folder; }
    bool owned() const { return m_owned; }

    // The database on the server's Unix socket, as its owner (trusted there).
    data::StoreAddress address(const QString &database) const
    {
        QFile portFile(m_folder + QStringLiteral("/port"));
        if (!portFile.open(QIODevice::ReadOnly))
            throw Failure(QStringLiteral("no cluster is running in ") + m_folder);
        data::StoreAddress a;
        a.engine = data::Engine::Server;
        a.host = m_folder;
        a.port = portFile.readAll().trimmed().toInt();
        a.database = database;
        a.user = ::getuid() == 0 ? QStringLiteral("postgres") : qEnvironmentVariable("USER");
        return a;
    }

    QString socketPath() const
    {
        return QStringLiteral("%1/.s.PGSQL.%2").arg(m_folder).arg(address({}).port);
    }

    // Runs statements on the cluster's own database, where databases are made and dropped.
    void maintain(const QStringList &statements) const
    {
        const QString name = QStringLiteral("velmora-pgbench-maintenance");
        QString error;
        {
            const data::StoreAddress a = address(QStringLiteral("postgres"));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(a.host);
            db.setPort(a.port);
            db.setDatabaseName(a.database);
            db.setUserName(a.user);
            if (!db.open())
                error = db.lastError().text();
            for (const QString &sql : statements) {
                QSqlQuery q(db);
                if (error.isEmpty() && !q.exec(sql))
                    error = sql + QStringLiteral(": ") + q.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!error.isEmpty())
            throw Failure(error);
    }

private:
    QString m_folder;
    bool m_owned = false;
};

// The bench's database on the cluster, dropped at the end.
class BenchDatabase {
public:
    explicit BenchDatabase(const Cluster &cluster)
        : m_cluster(cluster),
          m_name(QStringLiteral("velmora_pgbench_%1").arg(QCoreApplication::applicationPid()))
    {
        // A database left by a run that was killed goes first, without a notice when none was.
        m_cluster.maintain(
            {QStringLiteral("SET client_min_messages = warning"),
             QStringLiteral("DROP DATABASE IF EXISTS ") + m_name,
             QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_name)});
    }
    ~BenchDatabase()
    {
        data::closeStore();
        try {
            m_cluster.maintain(
                {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)});
        } catch (const Failure &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    QString name() const { return m_name; }

private:
    const Cluster &m_cluster;
    QString m_name;
};

// --- The club --------------------------------------------------------------------------------

void openStore(const data::StoreAddress &address)
{
    const data::Opening o = data::open(address);
    if (!o.reason.isEmpty())
        throw Failure(QStringLiteral("%1: %2").arg(address.text(), o.reason));
}

data::StoreAddress fileAddress(const QString &path)
{
    data::StoreAddress a;
    a.path = path;
    return a;
}

void makeClub(const QString &path, const demo::Options &options)
{
    openStore(fileAddress(path));
    QElapsedTimer built;
    built.start();
    if (const QString e = demo::buildClub(options); !e.isEmpty())
        throw Failure(QStringLiteral("demo: ") + e);
    std::printf("club: %d seasons x %d championships x %d games, %d players a roster; "
                "DatiGare %d rows, %d free (built in %.1f s)\n",
                options.seasons, options.championships, options.games, options.players,
                data::scalar(QStringLiteral("SELECT count(*) FROM DatiGare")).toInt(),
                data::scalar(QStringLiteral("SELECT count(*) FROM DatiGare WHERE Valid=0")).toInt(),
                double(built.elapsed()) / 1000.0);
    data::closeStore();
}

// Opening the server store lays its tables out; the file's rows then go in one transaction,
// and the sequences past the copied numbers, as a club moving to the server gets them.
void copyToServer(const QString &path, const data::StoreAddress &server)
{
    openStore(server);
    const QString name = QStringLiteral("velmora-pgbench-file");
    QString error;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        file.setDatabaseName(path);
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!file.open())
            error = file.lastError().text();
        if (error.isEmpty()) {
            data::Transaction tx;
            QSqlDatabase store = data::connection();
            error = data::copyRows(file, store, true);
            if (error.isEmpty())
                error = data::advanceSequences(store);
            if (error.isEmpty())
                tx.commit();
        }
        file.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw Failure(QStringLiteral("copy: ") + error);
    // What autovacuum soon does on a club's server: the planner knows the tables' sizes and
    // the rows are marked visible to all.
    data::runPlain(QStringLiteral("VACUUM ANALYZE"));
    data::closeStore();
}

// --- The work measured -----------------------------------------------------------------------

struct Selection {
    int season = 0;
    int camp = 0;
    int game = 0; // the latest game of that season and championship
};

Selection pickSelection()
{
    Selection s;
    s.season = data::scalar(QStringLiteral("SELECT max(Stagione) FROM Giocatori")).toInt();
    s.camp =
        data::scalar(QStringLiteral("SELECT min(Camp) FROM Giocatori WHERE Stagione=?"), {s.season})
            .toInt();
    s.game = data::scalar(QStringLiteral("SELECT IdGara FROM Gare WHERE Stagione=? AND Camp=? "
                                         "ORDER BY Data DESC,IdGara DESC LIMIT 1"),
                          {s.season, s.camp})
                 .toInt();
    if (s.season == 0 || s.camp == 0 || s.game == 0)
        throw Failure(QStringLiteral("the club has no roster with games"));
    return s;
}

// What the main window reads on each refresh; the sort option alternates, as a user's clicks
// on the sort buttons refresh it.
struct Refresh {
    Selection selection;
    bool byName = false;
    void operator()()
    {
        byName = !byName;
        data::roster(selection.season, selection.camp,
                     byName ? data::RosterOrder::Name : data::RosterOrder::Role);
    }
};

// What the game editor reads to show an existing game.
void openGame(const Selection &s)
{
    data::gameLineupPlayers(s.game, s.season, s.camp);
    data::gameSheet(s.game);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Measure {
    double ms = 0;
    double turns = 0;
};

// Medians of the time and, through a relay, of its turns. after() runs untimed after each run.
Measure measure(int warmUps, int runs, bench::DelayRelay *relay, const std::function<void()> &work,
                const std::function<void()> &after = {})
{
    for (int i = 0; i < warmUps; ++i) {
        work();
        if (after)
            after();
    }
    std::vector<double> times, turns;
    for (int i = 0; i < runs; ++i) {
        if (relay)
            relay->resetTurns();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        if (relay)
            turns.push_back(double(relay->turns()));
        if (after)
            after();
    }
    return {median(times), relay ? median(turns) : 0};
}

// The roster as a text to compare: numbers, names, roles and figures, in the order shown.
QStringList rosterText(const Selection &s)
{
    QStringList lines;
    for (auto order : {data::RosterOrder::Name, data::RosterOrder::Age, data::RosterOrder::Role})
        for (const data::RosterRow &r : data::roster(s.season, s.camp, order)) {
            const data::PlayerFigures &f = r.figures;
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                         .arg(r.idGio)
                         .arg(r.name, r.role)
                         .arg(f.presences)
                         .arg(f.goals)
                         .arg(f.cautions)
                         .arg(f.sendingsOff)
                         .arg(f.substituted)
                         .arg(f.cameOn)
                         .arg(f.minutes);
        }
    return lines;
}

// Runs the work once with the server logging every statement, and prints them: each is a
// round trip.
void listStatements(const Cluster &cluster, const char *what, const std::function<void()> &work)
{
    QFile log(cluster.folder() + QStringLiteral("/server.log"));
    const qint64 from = log.size();
    data::runPlain(QStringLiteral("SET log_statement = 'all'"));
    work();
    data::runPlain(QStringLiteral("SET log_statement = 'none'"));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
        throw Failure(QStringLiteral("cannot read ") + log.fileName());
    std::printf("\nstatements of %s:\n", what);
    int n = 0;
    QMap<QByteArray, int> kinds; // PREPARE, EXECUTE, DEALLOCATE, SAVEPOINT, ...
    for (const QByteArray &line : log.readAll().split('\n')) {
        const qsizetype at = line.indexOf("statement: ");
        if (at < 0 || line.contains("SET log_statement"))
            continue;
        const QByteArray statement = line.mid(at + 11);
        const qsizetype space = statement.indexOf(' ');
        ++kinds[space < 0 ? statement : statement.left(space)];
        std::printf("  %3d  %s%s\n", ++n, statement.left(150).constData(),
                    statement.size() > 150 ? "..." : "");
    }
    std::printf("  by kind:");
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        std::printf(" %s %d", it.key().constData(), it.value());
    std::printf("\n");
}

// Other programs' work on this machine shows in every figure: the last minute's load.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(u' ', 0, 0);
}

struct Options {
    bool quick = false;
    bool statements = false;
    int runs = 200;
};

int run(const Options &o)
{
    demo::Options club;
    if (!o.quick) {
        club.seasons = 20;
        club.championships = 6;
        club.games = 40;
        club.players = 30;
    }
    const int runs = o.quick ? 3 : o.runs;
    const int warmUps = o.quick ? 1 : 20;

    const QString startLoad = loadAverage();
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Failure(QStringLiteral("no temporary folder"));
    const QString file = dir.filePath(QStringLiteral("Velmora.mdb"));
    makeClub(file, club);

    const Cluster cluster;
    const BenchDatabase database(cluster);
    const data::StoreAddress direct = cluster.address(database.name());
    copyToServer(file, direct);

    openStore(fileAddress(file));
    const Selection selection = pickSelection();
    const QStringList fileRoster = rosterText(selection);
    std::printf("roster: season %d, championship %d, %d players; game %d\n", selection.season,
                selection.camp, int(fileRoster.size() / 3), selection.game);
    openStore(direct);
    if (rosterText(selection) != fileRoster)
        throw Failure(QStringLiteral("the roster on the server differs from the file's"));

    // With no network, the file against the server on its own socket: what the engine and the
    // driver cost. The two take turns, so that both meet the same load on the machine.
    Refresh refresh{selection};
    const int rounds = o.quick ? 1 : 5;
    std::vector<double> fileTimes, serverTimes;
    for (int round = 0; round < rounds; ++round) {
        openStore(fileAddress(file));
        fileTimes.push_back(measure(warmUps, runs / rounds, nullptr, refresh).ms);
        openStore(direct);
        serverTimes.push_back(measure(warmUps, runs / rounds, nullptr, refresh).ms);
    }
    data::closeStore();
    const double sqliteRefresh = median(fileTimes);
    const double localRefresh = median(serverTimes);

    // Through the relay, 0.5 ms each way: libpq talks TCP to it, in clear.
    bench::DelayRelay relay(bench::RelayTarget::unixSocket(cluster.socketPath().toStdString()),
                            microseconds(500), microseconds(500));
    if (std::string why; !relay.start(&why))
        throw Failure(QStringLiteral("relay: ") + QString::fromStdString(why));
    data::StoreAddress relayed = direct;
    relayed.host = QStringLiteral("127.0.0.1");
    relayed.port = relay.port();
    relayed.sslMode = QStringLiteral("disable");
    relayed.options = {{QStringLiteral("gssencmode"), QStringLiteral("disable")}};
    openStore(relayed);

    const Measure pgRefresh = measure(warmUps, runs, &relay, refresh);
    const Measure pgOpen = measure(warmUps, runs, &relay, [&] { openGame(selection); });
    // A player's season game by game, as the Andamento window reads it.
    const int player = data::scalar(QStringLiteral("SELECT min(IdGio) FROM Giocatori WHERE "
                                                   "Stagione=? AND Camp=?"),
                                    {selection.season, selection.camp})
                           .toInt();
    const Measure pgSeason = measure(warmUps, runs, &relay, [&] { data::playerSeason(player); });
    // Each new game is deleted again untimed: its rows are freed, so every save meets the
    // same share of free rows.
    const data::GameDraft game = bench::newGame();
    int saved = 0;
    const Measure pgSave = measure(
        warmUps, runs, &relay, [&] { saved = data::insertGame(game); },
        [&] { data::deleteGame(saved); });

    if (o.statements) {
        listStatements(cluster, "the refresh", refresh);
        listStatements(cluster, "opening a game", [&] { openGame(selection); });
        listStatements(cluster, "saving a game", [&] { saved = data::insertGame(game); });
        data::deleteGame(saved);
    }
    data::closeStore();
    relay.stop();

    const double ratio = localRefresh / sqliteRefresh;
    std::printf("\nmedians of %d runs; relay 0.5 ms each way (1 ms round trip); load average "
                "%s at the start, %s at the end\n",
                runs, qPrintable(startLoad), qPrintable(loadAverage()));
    std::printf("pg refresh (1 ms): %.2f\n", pgRefresh.ms);
    std::printf("pg open game (1 ms): %.2f\n", pgOpen.ms);
    std::printf("pg save game (1 ms): %.2f\n", pgSave.ms);
    std::printf("pg player season (1 ms): %.2f\n", pgSeason.ms);
    std::printf("pg refresh round trips: %.0f\n", pgRefresh.turns);
    std::printf("pg open game round trips: %.0f\n", pgOpen.turns);
    std::printf("pg save game round trips: %.0f\n", pgSave.turns);
    std::printf("pg player season round trips: %.0f\n", pgSeason.turns);
    std::printf("pg refresh / sqlite refresh (no delay): %.2f\n", ratio);

    std::printf("\nno delay: sqlite refresh %.3f ms, pg refresh %.3f ms\n", sqliteRefresh,
                localRefresh);
    struct Target {
        const char *what;
        double value, limit;
    };
    const Target targets[] = {
        {"refresh round trips", pgRefresh.turns, 2},
        {"open game round trips", pgOpen.turns, 2},
        {"save game round trips", pgSave.turns, 5},
        {"refresh at 1 ms (ms)", pgRefresh.ms, 4.5},
        {"open game at 1 ms (ms)", pgOpen.ms, 4},
        {"save game at 1 ms (ms)", pgSave.ms, 12},
        {"refresh pg / sqlite, no delay", ratio, 3},
        {"player season round trips", pgSeason.turns, 2},
        {"player season at 1 ms (ms)", pgSeason.ms, 4.5},
    };
    std::printf("\n%-32s %10s %8s\n", "target", "measured", "at most");
    for (const Target &t : targets)
        std::printf("%-32s %10.2f %8.1f  %s\n", t.what, t.value, t.limit,
                    t.value <= t.limit ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quick"))
            o.quick = true;
        else if (args[i] == QLatin1String("--statements"))
            o.statements = true;
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            o.runs = std::max(5, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: velmora_pg_bench [--quick] [--runs N] [--statements]\n");
            return 2;
        }
    }
    try {
        return run(o);
    } catch (const Failure &e) {
        std::fprintf(stderr, "velmora_pg_bench: %s\n", e.what());
    } catch (const data::DbError &e) {
        std::fprintf(stderr, "velmora_pg_bench: %s\n", qPrintable(e.text()));
    }
    return 1;
}
