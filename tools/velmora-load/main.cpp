// velmora-load --database URL [--clients N] [--games N]
// A trial under load: N client processes save games, remove their events and edit the same
// few persons and cards at once on one server store, each through the application's own
// saving functions; then the store is checked against what each client was told. Prints
// one line per figure; exit status 0 only when nothing was lost, duplicated, half-written
// or overwritten unseen.
#include "Check.h"
#include "Client.h"
#include "Report.h"
#include "Trial.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "data/StoreAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Appends the newline and flushes after each line, so that every line is in the stream or file
// before the process goes on or ends, even when output is redirected.
void say(std::FILE *to, const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), to);
    std::fflush(to);
}

// A file that cannot be opened reads as empty, so a client's missing log counts as no output and
// not as a failure here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The defaults are always replaced by main, with clients checked to lie in 1–64 and games in
// 1–100000.
struct Options {
    QString url;
    int clients = 4;
    int games = 200;
};

// Starts the clients, each this program again, and waits for all of them. Their lines
// are kept in files, so that none waits for the others' output to be read.
bool runClients(const Options &o, const load::Club &club, load::Reported &reported)
{
    // The directory and the logs in it are deleted when this function returns, so each client's
    // files must be read inside the loop below.
    QTemporaryDir logs;
    if (!logs.isValid()) {
        say(stderr,
            QStringLiteral("Cartella temporanea non disponibile: %1").arg(logs.errorString()));
        return false;
    }
    // Every client is started before any is waited for, so they all run at once. Each QProcess is
    // held by pointer because it cannot be copied or moved into the vector.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int k = 0; k < o.clients; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setStandardOutputFile(logs.filePath(QStringLiteral("%1.out").arg(k)));
        p->setStandardErrorFile(logs.filePath(QStringLiteral("%1.err").arg(k)));
        // Every client gets the same store, season, championship and game count, and only its
        // index k differs; main sends a run that has --client to runClient instead of the trial.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--database"), o.url, QStringLiteral("--client"),
                  QString::number(k), QStringLiteral("--season"), QString::number(club.season),
                  QStringLiteral("--camp"), QString::number(club.camp), QStringLiteral("--games"),
                  QString::number(o.games)});
        processes.push_back(std::move(p));
    }
    bool allEnded = true;
    // Waiting in index order holds up no one, since all clients are already running and write to
    // files rather than pipes.
    for (int k = 0; k < o.clients; ++k) {
        QProcess &p = *processes[k];
        p.waitForFinished(-1);
        // A crash or a non-zero exit code both count as not reaching the end.
        const bool ended = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const QByteArray errors = readAll(logs.filePath(QStringLiteral("%1.err").arg(k))).trimmed();
        if (!ended)
            say(stderr, QStringLiteral("Il client %1 non è arrivato alla fine: %2")
                            .arg(k)
                            .arg(p.error() == QProcess::FailedToStart ? p.errorString()
                                                                      : QString::fromUtf8(errors)));
        else if (!errors.isEmpty())
            say(stderr, QStringLiteral("Client %1: %2").arg(k).arg(QString::fromUtf8(errors)));
        // One failed client does not stop the others from being waited for and read, and its
        // output is still passed on.
        allEnded = allEnded && ended;
        // Each client's lines are merged into the one shared reported, tagged with the client's
        // index.
        load::readReport(readAll(logs.filePath(QStringLiteral("%1.out").arg(k))), k, reported);
    }
    return allEnded;
}

// The steps run in a fixed order: check the address, open the store, make the club, take the
// history mark, run the clients, then check the store against their reports.
int trial(const Options &o)
{
    QString wrong;
    const data::StoreAddress address = data::parseStoreAddress(o.url, &wrong);
    // A parse error and a well-formed address that is not on a server are both refused, because
    // the trial needs several processes on one server store.
    if (!wrong.isEmpty() || !address.isServer()) {
        say(stderr, QStringLiteral("Indicare un database su un server PostgreSQL "
                                   "(postgresql://utente@host:porta/database), non %1.")
                        .arg(o.url));
        return 1;
    }
    if (const data::Opening opened = data::open(address); !opened.reason.isEmpty()) {
        say(stderr, opened.reason);
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    load::Club club;
    qint64 mark = 0;
    load::Reported reported;
    load::Findings found;
    bool clientsEnded = false;
    try {
        // The club must exist before the clients start, since they read it back by season and
        // championship alone. The mark is taken after it is made and before any client writes.
        club = load::makeClub();
        mark = load::historyMark();
        clientsEnded = runClients(o, club, reported);
        found = load::check(club, mark, reported);
    } catch (const data::DbError &e) {
        say(stderr, e.text());
        return 1;
    }
    data::closeStore();

    int edits = 0, refused = 0;
    // Each reported edit counts as saved or as refused; for example 3 saved and 1 refused gives 3
    // and 1.
    for (const load::Edit &e : reported.edits)
        (e.saved ? edits : refused) += 1;
    say(stderr, QStringLiteral("Stagione %1: %2 partite salvate (%3 non salvate), %4 eventi tolti, "
                               "%5 modifiche salvate e %6 rifiutate, in %7 s.")
                    .arg(club.season)
                    .arg(reported.games.size())
                    .arg(reported.failedGames)
                    .arg(reported.removals.size())
                    .arg(edits)
                    .arg(refused)
                    .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1));
    // The figures go to stdout as "name value" lines, one per figure, while the readable summary
    // above goes to stderr.
    say(stdout, QStringLiteral("clients %1").arg(o.clients));
    say(stdout, QStringLiteral("saves %1").arg(reported.saves()));
    say(stdout, QStringLiteral("lost %1").arg(found.lost));
    say(stdout, QStringLiteral("duplicated %1").arg(found.duplicated));
    say(stdout, QStringLiteral("half-written %1").arg(found.halfWritten));
    say(stdout, QStringLiteral("unreported conflicts %1").arg(found.unreported));
    const bool sound =
        found.lost == 0 && found.duplicated == 0 && found.halfWritten == 0 && found.unreported == 0;
    // Status 0 needs all four counts at zero, every client ended normally, and no report line that
    // could not be read.
    return sound && clientsEnded && reported.unreadable == 0 ? 0 : 1;
}

// A whole number from 1 to most, or nothing.
std::optional<int> count(const QString &text, int most)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // For example, "12" with most 64 gives 12, while "0", "65" and "abc" give nothing.
    return ok && n >= 1 && n <= most ? std::optional<int>(n) : std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-load"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prova sotto carico: più client salvano partite, tolgono eventi e "
                       "modificano le stesse persone e schede insieme su un database PostgreSQL, "
                       "poi si controlla che nulla sia andato perso, doppio, scritto a metà o "
                       "sovrascritto senza avviso."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Il database su cui provare."),
                                      QStringLiteral("URL"));
    const QCommandLineOption clients(QStringLiteral("clients"),
                                     QStringLiteral("Quanti client insieme (4)."),
                                     QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption games(QStringLiteral("games"),
                                   QStringLiteral("Quante partite salva ogni client (200)."),
                                   QStringLiteral("N"), QStringLiteral("200"));
    // How the trial starts its own clients.
    QCommandLineOption client(QStringLiteral("client"), QString(), QStringLiteral("K"));
    QCommandLineOption season(QStringLiteral("season"), QString(), QStringLiteral("S"));
    QCommandLineOption camp(QStringLiteral("camp"), QString(), QStringLiteral("C"));
    // These options are never shown in help; only runClients passes them, when the trial starts
    // itself as a client.
    for (QCommandLineOption *hidden : {&client, &season, &camp})
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({database, clients, games, client, season, camp});
    const QString usage =
        QStringLiteral("Uso: velmora-load --database URL [--clients N] [--games N]");
    if (!parser.parse(QCoreApplication::arguments())) {
        say(stderr, QStringLiteral("%1 %2").arg(parser.errorText(), usage));
        return 1;
    }
    // showHelp prints the help and exits the process with status 0.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    Options o;
    o.url = parser.value(database);
    // Clients and games are checked in client runs too, where --clients falls back to 4 and
    // --games carries the trial's value.
    const std::optional<int> n = count(parser.value(clients), 64);
    const std::optional<int> g = count(parser.value(games), 100000);
    // Any positional argument makes the command line invalid.
    if (o.url.isEmpty() || !n || !g || !parser.positionalArguments().isEmpty()) {
        say(stderr, usage);
        return 1;
    }
    o.clients = *n;
    o.games = *g;
    // With --client set, this process is one of the trial's clients. A missing or non-numeric
    // season or championship becomes 0 through toInt.
    if (parser.isSet(client))
        return load::runClient(o.url, parser.value(client).toInt(), parser.value(season).toInt(),
                               parser.value(camp).toInt(), o.games);
    return trial(o);
}
