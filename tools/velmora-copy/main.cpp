// velmora-copy [--replace] FROM TO
// Copies a whole club, photos included, between two stores: an SQLite file (sqlite:PATH or a
// plain path) and a PostgreSQL server (postgresql://...), either way. Exit status: 0 copied
// and compared equal, 2 the target already holds a club and --replace was not given, 1 any
// other failure; in both failures nothing is written.
#include "data/StoreAddress.h"
#include "data/StoreCopy.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Each line is flushed as soon as it is written, so stdout and stderr lines appear in the order
// they were said.
void say(std::FILE *to, const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), to);
    std::fflush(to);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-copy"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Copia tutti i dati di una società, foto comprese, da un archivio a un "
                       "altro: un file SQLite (sqlite:PERCORSO o un percorso) o un database su "
                       "un server PostgreSQL (postgresql://utente@host:porta/database)."));
    parser.addHelpOption();
    const QCommandLineOption replace(
        QStringLiteral("replace"),
        QStringLiteral("Sostituisce la società già presente nella destinazione."));
    parser.addOption(replace);
    parser.addPositionalArgument(QStringLiteral("DA"), QStringLiteral("archivio di origine"));
    parser.addPositionalArgument(QStringLiteral("A"), QStringLiteral("archivio di destinazione"));
    const QString usage = QStringLiteral("Uso: velmora-copy [--replace] DA A");
    // parse rather than process, so that a bad option ends with status 1 and this tool's own
    // message and usage line.
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        // Unknown option names are listed when there are any, otherwise the parser's error text; a
        // trailing full stop is chopped so the joined sentence does not end in two.
        QString what = unknown.isEmpty() ? parser.errorText() : unknown.join(QStringLiteral(", "));
        if (what.endsWith(QLatin1Char('.')))
            what.chop(1);
        say(stderr, QStringLiteral("Opzione non valida: %1. %2").arg(what, usage));
        return 1;
    }
    // showHelp prints the help and exits the process with status 0; it does not return.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        say(stderr, usage);
        return 1;
    }

    // Both addresses are parsed before the copy starts, so a malformed TO stops the run with
    // status 1 before the source is opened.
    data::StoreAddress stores[2];
    for (int i = 0; i < 2; ++i) {
        QString wrong;
        // A problem is reported by filling wrong; an empty wrong means the address was accepted.
        stores[i] = data::parseStoreAddress(args.at(i), &wrong);
        if (!wrong.isEmpty()) {
            say(stderr, QStringLiteral("Indirizzo non valido (%1): %2").arg(args.at(i), wrong));
            return 1;
        }
    }

    // Progress lines from the copy go to stdout as they arrive.
    const data::StoreCopy copy = data::copyStore(stores[0], stores[1], parser.isSet(replace),
                                                 [](const QString &line) { say(stdout, line); });
    switch (copy.outcome) {
    case data::StoreCopy::Copied:
        // Each count pairs a label with a number; "Foto" is reported as byte-for-byte equal, every
        // other label as equal rows.
        for (const auto &count : copy.counts)
            say(stdout,
                count.first == QLatin1String("Foto")
                    ? QStringLiteral("Foto: %1 uguali byte per byte.").arg(count.second)
                    : QStringLiteral("%1: %2 righe uguali.").arg(count.first).arg(count.second));
        say(stdout, QStringLiteral("Copia completata: origine e destinazione sono uguali."));
        return 0;
    case data::StoreCopy::TargetHoldsClub:
        say(stderr, copy.error + QStringLiteral(" Per sostituirla usare --replace; non è stato "
                                                "scritto nulla."));
        return 2;
    // Failed leaves the switch for the shared error line and status 1 below.
    case data::StoreCopy::Failed:
        break;
    }
    say(stderr, copy.error);
    return 1;
}
