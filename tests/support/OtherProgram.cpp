#include "support/OtherProgram.h"

#include "data/ServerStore.h"
#include "support/TestStore.h"

#include <QSqlError>
#include <QThread>

OtherProgram::OtherProgram(const QString &path, const QString &lock)
{
    static int counter = 0;
    m_name = QStringLiteral("other-program-%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!db.open())
        return;
    QSqlQuery q(db);
    m_holds = q.exec(lock);
    // A read-only lock is taken by the first read.
    if (m_holds && lock.startsWith(QStringLiteral("BEGIN")) && !lock.contains("EXCLUSIVE") &&
        !lock.contains("IMMEDIATE"))
        m_holds = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

OtherProgram::~OtherProgram()
{
    letGo();
    QSqlDatabase::removeDatabase(m_name);
}

void OtherProgram::letGo()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (m_holds) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    m_holds = false;
    db.close();
}

OtherPc::OtherPc(const QString &applicationName, data::Exclusive work)
{
    static int counter = 0;
    m_name = QStringLiteral("other-pc-%1").arg(++counter);
    if (!data::connectServer(teststore::serverAddress(), m_name).isEmpty())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery name(db);
    name.prepare(QStringLiteral("SELECT set_config('application_name',?,false),pg_backend_pid()"));
    name.addBindValue(applicationName);
    QSqlQuery lock(db);
    lock.prepare(QStringLiteral("SELECT pg_advisory_lock(?::bigint)"));
    lock.addBindValue(static_cast<int>(work));
    if (name.exec() && name.next())
        m_pid = name.value(1).toInt();
    m_holds = m_pid != 0 && lock.exec();
}

OtherPc::~OtherPc()
{
    letGo();
    QSqlDatabase::removeDatabase(m_name);
}

void OtherPc::letGo()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase::database(m_name, false).close();
    m_holds = false;
    if (m_pid == 0)
        return;
    // The server ends the session, and with it the lock, a moment after the connection
    // closes: wait for that, so that whatever the test does next finds it gone.
    const QString watch = m_name + QStringLiteral("-watch");
    if (data::connectServer(teststore::serverAddress(), watch).isEmpty()) {
        QSqlQuery there(QSqlDatabase::database(watch, false));
        there.prepare(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid=?"));
        there.addBindValue(m_pid);
        for (int tries = 0; tries < 100 && there.exec() && there.next(); ++tries)
            QThread::msleep(50);
    }
    QSqlDatabase::removeDatabase(watch);
    m_pid = 0;
}
