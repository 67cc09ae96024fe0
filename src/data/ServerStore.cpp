/*
 * Connects the program to a PostgreSQL store through Qt's QPSQL driver and turns connection
 * failures into Italian messages. connectServer builds a named connection with its options and
 * reports the driver's text. openServer uses it for the default connection, then sets the session
 * up and makes or completes the layout, closing the store again on any failure. checkServer does
 * the same on a throwaway connection named after the current thread, only inspecting the database,
 * and removes that connection afterwards. connectionFailure sorts the driver's text into the flags
 * of an Opening by the phrases it contains.
 */
#include "data/ServerStore.h"

#include "data/History.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>

namespace data {

namespace {

// A value for the connection's parameters: quoted, and without the separator that the
// driver turns into a space.
QString quoted(QString value)
{
    // Backslashes are doubled before quotes are escaped, so the backslash added in front of a
    // quote is not doubled again: it's becomes 'it\'s'.
    value.remove(QLatin1Char(';'));
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Who is connected, as the server's activity lists show it.
QString applicationName()
{
    return QStringLiteral("Velmora %1 %2@%3")
        .arg(QCoreApplication::applicationVersion(), systemUser(), QSysInfo::machineHostName());
}

QString connectOptions(const StoreAddress &a)
{
    // A server that does not answer is told within seconds, not after the system's minutes.
    QStringList options{QStringLiteral("connect_timeout=5"),
                        QStringLiteral("application_name=") + quoted(applicationName())};
    // An empty sslMode adds no option and leaves the driver's default; the address's extra options
    // follow, each value quoted the same way.
    if (!a.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + quoted(a.sslMode);
    for (const auto &o : a.options)
        options << o.first + QLatin1Char('=') + quoted(o.second);
    // The parts are joined with ';', which is why quoted strips that character from every value.
    return options.join(QLatin1Char(';'));
}

// Runs on every connection, the first and each one after a loss. The driver writes bound
// values into the statement's text, which is only safe with standard strings.
void setUpSession()
{
    // The setting is changed only when it is off. lock_timeout takes busyTimeout's value, so a
    // statement kept waiting for a lock fails with SQLSTATE 55P03, which DbError::busy recognises,
    // instead of hanging.
    if (scalar(QStringLiteral("SELECT current_setting('standard_conforming_strings')"))
            .toString() != QLatin1String("on"))
        runPlain(QStringLiteral("SET standard_conforming_strings = on"));
    runPlain(QStringLiteral("SET lock_timeout = %1").arg(busyTimeout()));
}

} // namespace

QString connectServer(const StoreAddress &a, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // The returned text starts with "Manca il driver", which connectionFailure recognises and
    // passes on unchanged.
    if (!db.isValid())
        return QStringLiteral("Manca il driver PostgreSQL di Qt (pacchetto libqt6sql6-psql).");
    db.setHostName(a.host);
    // A port of 0 or less leaves the driver's default port.
    if (a.port > 0)
        db.setPort(a.port);
    db.setDatabaseName(a.database);
    db.setUserName(a.user);
    db.setPassword(a.password);
    db.setConnectOptions(connectOptions(a));
    if (!db.open()) {
        // The server's own text is preferred; Qt's combined text is used only when the server gave
        // none.
        QString t = db.lastError().databaseText();
        return t.isEmpty() ? db.lastError().text() : t;
    }
    return {};
}

Opening connectionFailure(const StoreAddress &a, const QString &driverText)
{
    Opening o;
    const QString detail = QStringLiteral("\nDettaglio: ") + driverText.trimmed();
    const QString where = a.shown();
    // The first matching phrase wins, from the most specific to the most general; a text that
    // matches none counts as an unreachable server. A failed login whose text names password
    // authentication also sets wrongPassword, while another failed authentication method leaves it
    // false.
    if (driverText.contains(QLatin1String("no password supplied"))) {
        o.needsPassword = true;
        o.reason =
            QStringLiteral("Il server del database %1 chiede una password.").arg(where) + detail;
    } else if (driverText.contains(QLatin1String("authentication failed"))) {
        o.wrongPassword = driverText.contains(QLatin1String("password authentication"));
        o.reason = QStringLiteral("Il server del database %1 ha rifiutato l'accesso: nome utente "
                                  "o password errati.")
                       .arg(where) +
                   detail;
    } else if (driverText.contains(QLatin1String("database")) &&
               driverText.contains(QLatin1String("does not exist"))) {
        o.reason =
            QStringLiteral("Il database \"%1\" non esiste sul server.").arg(a.database) + detail;
    } else if (driverText.contains(QLatin1String("role")) &&
               driverText.contains(QLatin1String("does not exist"))) {
        // An empty user name is reported as the system user's name.
        o.reason = QStringLiteral("L'utente \"%1\" non esiste sul server del database.")
                       .arg(a.user.isEmpty() ? systemUser() : a.user) +
                   detail;
    } else if (driverText.contains(QLatin1String("certificate"))) {
        // Nothing to try again: the address or the club's certificate must change.
        o.reason = QStringLiteral("La connessione cifrata al server del database %1 non è "
                                  "sicura: il certificato del server non è confermato dal "
                                  "certificato della società (sslrootcert) o non porta il nome "
                                  "del server.")
                       .arg(where) +
                   detail;
    } else if (driverText.contains(QLatin1String("no encryption"))) {
        o.reason = QStringLiteral("Il server del database %1 accetta solo connessioni cifrate: "
                                  "scegliere SSL \"verify-full\" e il certificato della società.")
                       .arg(where) +
                   detail;
    } else if (driverText.startsWith(QLatin1String("Manca il driver"))) {
        o.reason = driverText;
    } else {
        o.unreachable = true;
        o.reason = QStringLiteral("Impossibile raggiungere il server del database %1: "
                                  "controllare la rete e che il server sia acceso.")
                       .arg(where) +
                   detail;
    }
    return o;
}

Opening openServer(const StoreAddress &a)
{
    // Any earlier store is closed before the engine switches to Server, so errors from here on are
    // read as the server's. A failed connect closes the store again and leaves no half-open
    // default connection.
    closeStore();
    setEngine(Engine::Server);
    const QString failure = connectServer(a, QLatin1String(QSqlDatabase::defaultConnection));
    if (!failure.isEmpty()) {
        closeStore();
        return connectionFailure(a, failure);
    }
    try {
        setUpSession();
        // A DbError from the session setup or the layout becomes the Opening's reason; busy and
        // connectionLost carry over as its busy and unreachable flags.
        ensureServerSchema(QCoreApplication::applicationVersion());
    } catch (const DbError &e) {
        closeStore();
        Opening o;
        o.reason = e.text();
        o.busy = e.busy();
        o.unreachable = e.connectionLost();
        return o;
    }
    return {};
}

Opening checkServer(const StoreAddress &a, ServerStoreState *state)
{
    // The thread's address, in hex, is part of the name, so checks running on different threads
    // never share a connection name.
    const QString name = QStringLiteral("velmora-check-%1")
                             .arg(reinterpret_cast<quintptr>(QThread::currentThread()), 0, 16);
    Opening o;
    {
        const QString failure = connectServer(a, name);
        if (!failure.isEmpty()) {
            o = connectionFailure(a, failure);
        } else {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            const ServerStoreState found = inspectServerStore(db);
            if (state)
                *state = found;
            // An empty refusal leaves an Opening with no reason, which means the database may be
            // used.
            o.reason = found.refusal;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return o;
}

} // namespace data
