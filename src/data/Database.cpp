#include "data/Database.h"

#include "data/History.h"
#include "data/Integrity.h"
#include "data/Schema.h"
#include "data/ServerStore.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace data {

namespace {
const QString probeName = QStringLiteral("velmora-probe");
// A few seconds: long enough for another program's short write, short enough that the
// user is told soon what holds the store.
int busyMs = 3000;
bool readOnlyStore = false;
bool medicalReadable = true;
QSet<QString> undeletable; // tables whose rows the connected user may not delete
bool restorable = true;
StoreAddress opened;
// The server store whose connection was lost and is not back yet.
bool lost = false;
StoreAddress lostAddress;

QString options(bool readOnly)
{
    QString o = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs);
    if (readOnly)
        o += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return o;
}

Opening failed(const DbError &e)
{
    return Opening{e.text(), e.busy(), false, e.readOnly()};
}

Opening failedFile(const QSqlError &error)
{
    return failed(dbError(error, Engine::SQLite));
}

// Reads the schema through a read-only connection: a file that is no database is thus
// reported without a single byte of it being written.
Opening probe(const QString &path)
{
    Opening result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probeName);
        db.setDatabaseName(path);
        db.setConnectOptions(options(true));
        if (!db.open()) {
            result = failedFile(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                result = failedFile(q.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(probeName);
    return result;
}

// A file we may not write, one in a folder we may not write (its journal could not be
// made), or one whose header asks writers of a later format to keep out (SQLite then
// opens it read-only whoever runs it).
bool takesNoWrites(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return true;
    const FileHeader header = fileHeader(path);
    return header.sqlite && header.writeVersion > 2;
}

Opening connect(const QString &path, bool readOnly, bool *refusedWrite = nullptr)
{
    Opening result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(path);
        db.setConnectOptions(options(readOnly));
        if (!db.open())
            result = failedFile(db.lastError());
    }
    if (!result.reason.isEmpty()) {
        closeStore();
        return result;
    }
    try {
        ensureSchema(readOnly);
        if (!readOnly)
            recordFileUser();
    } catch (const DbError &e) {
        closeStore();
        if (refusedWrite)
            *refusedWrite = e.readOnly();
        return failed(e);
    }
    readOnlyStore = readOnly;
    opened = StoreAddress();
    opened.path = path;
    return {QString(), false, readOnly};
}
} // namespace

QString storePath()
{
    return QStringLiteral("Dati/Velmora.mdb");
}

QString photoFolder()
{
    return QStringLiteral("Dati/Foto");
}

QString engineVersion()
{
    return scalar(isServer() ? QStringLiteral("SELECT current_setting('server_version')")
                             : QStringLiteral("SELECT sqlite_version()"))
        .toString()
        .section(QLatin1Char(' '), 0, 0);
}

QString engineName()
{
    return (isServer() ? QStringLiteral("PostgreSQL ") : QStringLiteral("SQLite ")) +
           engineVersion();
}

StoreAddress openAddress()
{
    return opened;
}

namespace {
// The server's counterpart of a file that takes no writes: a user granted only reading. A
// user who may not even read is refused with the tables that say so.
Opening checkRights(const StoreAddress &address)
{
    // The names are ours, not typed by anybody: one statement asks for all of them.
    QStringList rows{QStringLiteral("('Foto')")};
    for (const TableColumns &t : tableColumns())
        rows << QStringLiteral("('%1')").arg(t.table);
    // Rights may be given column by column (a coach does not see the medical notes): a
    // table counts as readable when some of its columns are. The user writes when some
    // table takes some write of his.
    QSqlQuery q = run(QStringLiteral("SELECT t,has_any_column_privilege(lower(t),'SELECT'),"
                                     "has_table_privilege(lower(t),'INSERT') OR "
                                     "has_any_column_privilege(lower(t),'UPDATE') OR "
                                     "has_table_privilege(lower(t),'DELETE'),"
                                     "has_table_privilege(lower(t),'DELETE'),"
                                     "has_table_privilege(lower(t),'INSERT') "
                                     "FROM (VALUES %1) AS v(t)")
                          .arg(rows.join(QLatin1Char(','))));
    QStringList unreadable;
    bool writes = false;
    while (q.next()) {
        if (!q.value(1).toBool())
            unreadable << q.value(0).toString();
        writes = writes || q.value(2).toBool();
        if (!q.value(3).toBool())
            undeletable << q.value(0).toString();
        restorable = restorable && q.value(3).toBool() && q.value(4).toBool();
    }
    Opening result;
    if (!unreadable.isEmpty()) {
        result.reason =
            QStringLiteral("L'utente %1 non ha il permesso di leggere i dati sul "
                           "server (tabelle: %2).")
                .arg(address.user.isEmpty() ? QStringLiteral("collegato") : address.user,
                     unreadable.join(QStringLiteral(", ")));
        return result;
    }
    readOnlyStore = !writes;
    result.readOnly = !writes;
    medicalReadable = scalar(QStringLiteral("SELECT has_column_privilege('giocatori','infortuni',"
                                            "'SELECT') AND has_column_privilege('giocatori',"
                                            "'cure','SELECT')"))
                          .toBool();
    return result;
}
} // namespace

Opening open(const StoreAddress &address)
{
    lost = false;
    Opening result = address.isServer() ? openServer(address) : open(address.path);
    if (result.reason.isEmpty() && address.isServer()) {
        opened = address; // a file's is recorded where it opens
        try {
            result = checkRights(address);
        } catch (const DbError &e) {
            result = failed(e);
        }
        if (!result.reason.isEmpty())
            closeStore();
    }
    return result;
}

QSqlDatabase connection()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

namespace {
PGconn *libpqOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}
} // namespace

int sessionId()
{
    if (!isServer())
        return 0;
    const QSqlDatabase db = connection();
    PGconn *const c = db.isValid() && db.isOpen() ? libpqOf(db) : nullptr;
    return c ? PQbackendPID(c) : 0;
}

bool connectionBroken()
{
    if (!isServer())
        return false;
    const QSqlDatabase db = connection();
    if (!db.isValid())
        return false;
    // The driver closes its side when a statement finds the connection gone.
    if (!db.isOpen())
        return true;
    // The driver does not say; libpq knows without a round trip.
    PGconn *const c = libpqOf(db);
    // Reading what is there finds a connection the server has closed since.
    return c && (PQstatus(c) == CONNECTION_BAD || !PQconsumeInput(c));
}

void noteConnectionLost()
{
    if (lost || !opened.isServer())
        return;
    lost = true;
    lostAddress = opened;
}

void reconnectIfLost()
{
    if (!lost && connectionBroken())
        noteConnectionLost();
    if (!lost)
        return;
    const StoreAddress address = lostAddress;
    const Opening again = open(address);
    if (!again.reason.isEmpty()) {
        lost = true;
        throw DbError(again.reason, QStringLiteral("08006"), Engine::Server);
    }
}

void setBusyTimeout(int ms)
{
    busyMs = ms;
}

int busyTimeout()
{
    return busyMs;
}

bool isReadOnly()
{
    return readOnlyStore;
}

bool mayReadMedical()
{
    return medicalReadable;
}

bool mayDelete(const QString &table)
{
    return !undeletable.contains(table);
}

bool mayRestore()
{
    return restorable;
}

Opening open(const QString &path)
{
    closeStore();
    setEngine(Engine::SQLite);
    const QFileInfo info(path);
    bool readOnly = false;
    if (info.exists()) {
        if (!info.isFile())
            return {QStringLiteral("non è un file")};
        readOnly = takesNoWrites(path);
        // A store left in the middle of a write by a crash must be rolled back first,
        // which a read-only connection cannot do: that refusal still proves a database.
        const Opening probed = probe(path);
        if (!probed.reason.isEmpty() && (!probed.refusedWrite || readOnly))
            return probed;
    } else if (!QDir().mkpath(info.absolutePath())) {
        return {QStringLiteral("impossibile creare la cartella %1").arg(info.absolutePath())};
    }
    bool refusedWrite = false;
    const Opening result = connect(path, readOnly, &refusedWrite);
    // Some read-only stores look writable from outside (a read-only mount, say): the first
    // index that cannot be made tells.
    if (refusedWrite && !readOnly)
        return connect(path, true);
    return result;
}

QString openStore(const QString &path)
{
    return open(path).reason;
}

void closeStore()
{
    readOnlyStore = false;
    medicalReadable = true;
    undeletable.clear();
    restorable = true;
    opened = StoreAddress();
    if (!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)))
        return;
    forgetKeptStatements(); // they belong to this connection
    {
        QSqlDatabase db = connection();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

} // namespace data
