// velmora-server setup URL
// velmora-server add-user NAME RUOLO URL
// Prepares a PostgreSQL database for a club's staff: the store's layout and three group roles
// whose grants the server itself enforces (segreteria, allenatore, medico), then one login
// per person in one of them. Exit status: 0 done, 1 any failure.
#include "data/Database.h"
#include "data/ServerRoles.h"
#include "data/ServerStore.h"
#include "data/Sql.h"
#include "data/StoreAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSqlDatabase>

#include <cstdio>

namespace {

// Flushes after each line, so that lines on stdout and stderr show up in the order they were
// written.
void say(std::FILE *to, const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), to);
    std::fflush(to);
}

const QString usage =
    QStringLiteral("Uso: velmora-server setup URL | velmora-server add-user NOME RUOLO URL");

// Connects to the server that url names and runs work there; the reason of a failure is
// printed and the status returned.
template <typename Work> int onServer(const QString &url, Work work)
{
    QString wrong;
    // A parse failure is reported in wrong, and the address itself is not used then.
    const data::StoreAddress a = data::parseStoreAddress(url, &wrong);
    if (!wrong.isEmpty()) {
        say(stderr, QStringLiteral("Indirizzo non valido (%1): %2").arg(url, wrong));
        return 1;
    }
    if (!a.isServer()) {
        say(stderr, QStringLiteral("Indicare un database su un server PostgreSQL "
                                   "(postgresql://utente@host:porta/database), non %1.")
                        .arg(url));
        return 1;
    }
    // A named connection keeps this work apart from Qt's default connection, and is removed at the
    // end under the same name.
    const QString name = QStringLiteral("velmora-server");
    int status = 0;
    {
        const QString failure = data::connectServer(a, name);
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!failure.isEmpty()) {
            say(stderr, data::connectionFailure(a, failure).reason);
            status = 1;
        } else {
            try {
                // work returns the success message, and a DbError it throws becomes the printed
                // reason and status 1.
                say(stdout, work(db));
            } catch (const data::DbError &e) {
                say(stderr, e.text());
                status = 1;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prepara un database su un server PostgreSQL per il personale di una "
                       "società: setup crea le tabelle di Velmora e i ruoli velmora_segreteria, "
                       "velmora_allenatore e velmora_medico con i loro permessi; add-user crea "
                       "l'accesso di una persona in uno di quei ruoli (%1).")
            .arg(data::serverRoleWords().join(QStringLiteral(", "))));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("COMANDO"), QStringLiteral("setup o add-user"));
    if (!parser.parse(QCoreApplication::arguments())) {
        say(stderr, QStringLiteral("%1 %2").arg(parser.errorText(), usage));
        return 1;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    const QStringList args = parser.positionalArguments();
    // value(0) is empty when no command is given, which falls through to the usage line.
    const QString command = args.value(0);

    // setup takes exactly one argument after it, the URL.
    if (command == QLatin1String("setup") && args.size() == 2)
        return onServer(args.at(1), [](QSqlDatabase &db) {
            // The application's version is passed on with the layout and roles.
            data::setUpServerRoles(db, QCoreApplication::applicationVersion());
            return QStringLiteral("Database pronto: tabelle e ruoli velmora_segreteria, "
                                  "velmora_allenatore, velmora_medico con i loro permessi.");
        });
    // add-user takes a name, a role word and the URL, in that order. The message names the group
    // role that serverGroupRole maps the word to.
    if (command == QLatin1String("add-user") && args.size() == 4) {
        const QString user = args.at(1), role = args.at(2);
        // Capturing by reference is sound here because onServer runs the lambda before returning.
        return onServer(args.at(3), [&](QSqlDatabase &db) {
            data::addServerUser(db, user, role);
            return QStringLiteral("Utente %1 creato nel ruolo %2, senza password: impostarla "
                                  "con \\password %1 in psql.")
                .arg(user, data::serverGroupRole(role));
        });
    }
    // Any other command or argument count prints the usage line and fails.
    say(stderr, usage);
    return 1;
}
