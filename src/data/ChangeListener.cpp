#include "data/ChangeListener.h"

#include "data/Database.h"
#include "data/ServerNotify.h"
#include "data/ServerStore.h"
#include "data/Sql.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <libpq-fe.h>

namespace data {

namespace {

// Other PCs' writes show within two seconds: a burst is gathered for a fifth of that.
constexpr int burstMs = 200;
// How often the connection is looked at (no round trip), and how often a lost one is tried.
constexpr int watchMs = 1000;
constexpr int retryMs = 3000;

QPointer<ChangeListener> &latest()
{
    static QPointer<ChangeListener> listener;
    return listener;
}

PGconn *libpqOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

QString rowsAsText(const QString &select, const QVariantList &values)
{
    QSqlQuery q = run(select, values);
    QStringList cells;
    while (q.next()) {
        for (int c = 0; c < q.record().count(); ++c)
            cells << (q.isNull(c) ? QStringLiteral("\\N") : q.value(c).toString());
        cells << QStringLiteral("\\n");
    }
    return cells.join(QLatin1Char('|'));
}

} // namespace

QString storedPerson(int idAna)
{
    // Not the medical notes: a coach's login may not read them, and the editor shows none.
    return rowsAsText(QStringLiteral("SELECT Nome,DataNas,LuogoNas,Paese,Documento FROM "
                                     "Anagrafica WHERE IdAna=?"),
                      {idAna}) +
           rowsAsText(QStringLiteral("SELECT IdGio,Vestiario FROM Giocatori WHERE IdAna=? ORDER "
                                     "BY IdGio"),
                      {idAna});
}

ChangeListener::ChangeListener(const StoreAddress &server, QObject *parent)
    : QObject(parent), m_server(server)
{
    // A network that drops silently is found by the system's keepalives, not never.
    m_server.options << qMakePair(QStringLiteral("keepalives_idle"), QStringLiteral("10"))
                     << qMakePair(QStringLiteral("keepalives_interval"), QStringLiteral("5"))
                     << qMakePair(QStringLiteral("keepalives_count"), QStringLiteral("3"));
    latest() = this;
    m_burst.setSingleShot(true);
    m_burst.setInterval(burstMs);
    connect(&m_burst, &QTimer::timeout, this, &ChangeListener::tell);
    connect(&m_watch, &QTimer::timeout, this, &ChangeListener::watch);
    listen();
    m_watch.start(isListening() ? watchMs : retryMs);
}

ChangeListener::~ChangeListener()
{
    if (m_probe) {
        m_probe->wait();
        delete m_probe;
    }
    drop();
}

ChangeListener *ChangeListener::current()
{
    return latest();
}

bool ChangeListener::listen()
{
    const QString name =
        QStringLiteral("velmora-notices-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    bool ok = connectServer(m_server, name).isEmpty();
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        ok = db.driver()->subscribeToNotification(changeChannel());
        if (ok)
            connect(db.driver(), &QSqlDriver::notification, this, &ChangeListener::noticed);
        else
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    m_connection = name;
    return true;
}

void ChangeListener::drop()
{
    if (m_connection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        disconnect(db.driver(), nullptr, this, nullptr);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

void ChangeListener::watch()
{
    if (isListening()) {
        if (const QSqlDatabase db = QSqlDatabase::database(m_connection, false); db.isOpen()) {
            PGconn *const c = libpqOf(db);
            if (c && PQstatus(c) == CONNECTION_OK)
                return;
        }
        drop();
        m_watch.setInterval(retryMs);
    }
    // A server that does not answer would hold the windows for the connection's timeout:
    // whether it answers is asked on a thread of its own, and only then is it connected.
    if (m_probe)
        return;
    m_probeAnswered = false;
    const StoreAddress server = m_server;
    m_probe =
        QThread::create([this, server] { m_probeAnswered = checkServer(server).reason.isEmpty(); });
    connect(m_probe, &QThread::finished, this, &ChangeListener::probed);
    m_probe->start();
}

void ChangeListener::probed()
{
    delete m_probe;
    m_probe = nullptr;
    if (!m_probeAnswered || !listen())
        return;
    m_watch.setInterval(watchMs);
    // The application's own connection most likely went the same way: found out here, the
    // windows' reload connects it again instead of telling the user of a loss long past.
    try {
        scalar(QStringLiteral("SELECT 1"));
    } catch (const DbError &) {
    }
    // What was written while nobody listened is not told again.
    m_tables = noticedTables();
    m_burst.start();
}

void ChangeListener::noticed(const QString &channel, QSqlDriver::NotificationSource,
                             const QVariant &payload)
{
    if (channel != changeChannel())
        return;
    const QStringList parts = payload.toString().split(QLatin1Char(' '));
    if (parts.size() != 2)
        return;
    // The windows that wrote have shown it already.
    if (parts[1].toInt() == sessionId())
        return;
    m_tables.insert(parts[0]);
    if (!m_burst.isActive())
        m_burst.start();
}

void ChangeListener::tell()
{
    const QSet<QString> tables = m_tables;
    m_tables.clear();
    if (!tables.isEmpty())
        emit changed(tables);
}

} // namespace data
