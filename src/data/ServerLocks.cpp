#include "data/ServerLocks.h"

#include "data/Sql.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace data {

namespace {

QSqlQuery ran(QSqlDatabase &db, const QString &sql, const QVariant &value)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw dbError(q.lastError(), Engine::Server);
    q.addBindValue(value);
    if (!q.exec())
        throw dbError(q.lastError(), Engine::Server);
    return q;
}

bool tried(QSqlDatabase &db, const QString &function, Exclusive work)
{
    QSqlQuery q =
        ran(db, QStringLiteral("SELECT %1(?::bigint)").arg(function), static_cast<int>(work));
    return q.next() && q.value(0).toBool();
}

QString refusal(Exclusive work, const QString &holder)
{
    const QString doing =
        work == Exclusive::Layout        ? QStringLiteral("preparando le tabelle del database")
        : work == Exclusive::DailyBackup ? QStringLiteral("facendo il backup del giorno")
                                         : QStringLiteral("sostituendo i dati della società");
    const QString who = holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder);
    return QStringLiteral("Un'altra postazione sta già %1 sul server%2: riprovare quando ha "
                          "finito.")
        .arg(doing, who);
}

// Tries until patience runs out; when it does, the one who holds it is named. A holder that
// let go between the try and the look is tried again rather than left unnamed.
void take(QSqlDatabase &db, const QString &function, Exclusive work,
          std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    QString holder;
    for (int looks = 0;; ++looks) {
        if (tried(db, function, work))
            return;
        if (!deadline.hasExpired()) {
            QThread::msleep(100);
            continue;
        }
        holder = exclusiveHolder(db, work);
        if (!holder.isEmpty() || looks > 3)
            break;
    }
    throw DbError(refusal(work, holder), QStringLiteral("55P03"), Engine::Server);
}

} // namespace

QString exclusiveHolder(QSqlDatabase db, Exclusive work)
{
    // A key of one bigint below 2^32 shows as classid 0, objid the key, objsubid 1.
    QSqlQuery q =
        ran(db,
            QStringLiteral("SELECT COALESCE(NULLIF(A.application_name,''),"
                           "'utente '||A.usename)||COALESCE(', '||host(A.client_addr),'') "
                           "FROM pg_locks L JOIN pg_stat_activity A ON A.pid=L.pid "
                           "WHERE L.locktype='advisory' AND L.granted AND L.classid=0 "
                           "AND L.objid=?::bigint::oid AND L.objsubid=1 "
                           "AND L.database=(SELECT oid FROM pg_database "
                           "WHERE datname=current_database()) "
                           "AND L.pid<>pg_backend_pid() LIMIT 1"),
            static_cast<int>(work));
    return q.next() ? text(field(q, 0)) : QString();
}

void takeExclusive(QSqlDatabase db, Exclusive work, std::chrono::milliseconds patience)
{
    take(db, QStringLiteral("pg_try_advisory_xact_lock"), work, patience);
}

ExclusiveSession::ExclusiveSession(QSqlDatabase db, Exclusive work) : m_db(db), m_work(work)
{
    take(m_db, QStringLiteral("pg_try_advisory_lock"), work, std::chrono::milliseconds(0));
}

ExclusiveSession::~ExclusiveSession()
{
    // A connection that was lost took the lock with it: nothing is left to let go then.
    QSqlQuery q(m_db);
    if (q.prepare(QStringLiteral("SELECT pg_advisory_unlock(?::bigint)"))) {
        q.addBindValue(static_cast<int>(m_work));
        q.exec();
    }
}

} // namespace data
