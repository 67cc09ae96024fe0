#include "support/TestStore.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace teststore {

namespace {

const QString adminName = QStringLiteral("velmora-test-admin");

[[noreturn]] void stop(const QString &why)
{
    std::fprintf(stderr, "FAIL: the test server: %s\n", qPrintable(why));
    std::exit(2);
}

QString clusterFolder()
{
    return qEnvironmentVariable("VELMORA_TEST_CLUSTER");
}

data::StoreAddress clusterAddress(const QString &database)
{
    const QString folder = clusterFolder();
    QFile portFile(folder + QStringLiteral("/port"));
    if (!portFile.open(QIODevice::ReadOnly))
        stop(QStringLiteral("no cluster is running in %1 (it is started by ctest's server-start "
                            "or scripts/test)")
                 .arg(folder));
    data::StoreAddress a;
    a.engine = data::Engine::Server;
    a.host = folder;
    a.port = portFile.readAll().trimmed().toInt();
    a.database = database;
    a.user = QStringLiteral("postgres");
    if (qgetenv("USER") != "root" && !qEnvironmentVariableIsEmpty("USER"))
        a.user = qEnvironmentVariable("USER");
    return a;
}

// Only databases named so are touched: nothing else on a server is ever emptied.
QString processDatabase()
{
    return QStringLiteral("velmora_test_%1").arg(QCoreApplication::applicationPid());
}

QSqlDatabase connect(const QString &name, const data::StoreAddress &a)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(a.host);
        db.setPort(a.port);
        db.setDatabaseName(a.database);
        db.setUserName(a.user);
    }
    if (!db.isOpen() && !db.open())
        stop(db.lastError().text());
    return db;
}

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        stop(sql + QStringLiteral(": ") + q.lastError().text());
}

// Runs statements on the cluster's own database, where databases are made and dropped.
// Only a strict run stops the tests when one fails.
void onMaintenance(const QStringList &statements, bool strict)
{
    const QString name = QStringLiteral("velmora-test-maintenance");
    {
        QSqlDatabase maintenance = connect(name, clusterAddress(QStringLiteral("postgres")));
        for (const QString &sql : statements) {
            if (strict)
                exec(maintenance, sql);
            else
                QSqlQuery(maintenance).exec(sql);
        }
        maintenance.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool made = false;

} // namespace

bool fileRegistration()
{
    return qEnvironmentVariable("VELMORA_TEST_ENGINE") == QLatin1String("sqlite");
}

bool onServer()
{
    return !clusterFolder().isEmpty();
}

data::StoreAddress serverAddress()
{
    const data::StoreAddress a = clusterAddress(processDatabase());
    if (!made) {
        onMaintenance({QStringLiteral("DROP DATABASE IF EXISTS %1").arg(a.database),
                       QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                           .arg(a.database)},
                      true);
        made = true;
    }
    return a;
}

void emptyServerDatabase()
{
    QSqlDatabase admin = connect(adminName, serverAddress());
    exec(admin, QStringLiteral("DROP SCHEMA public CASCADE"));
    exec(admin, QStringLiteral("CREATE SCHEMA public"));
}

void cutConnections()
{
    QSqlDatabase admin = connect(adminName, serverAddress());
    exec(admin, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                               "datname=current_database() AND pid<>pg_backend_pid()"));
}

data::StoreAddress freshStore()
{
    if (!onServer()) {
        data::StoreAddress a;
        a.path = data::storePath();
        return a;
    }
    emptyServerDatabase();
    return serverAddress();
}

void dropServerDatabase()
{
    if (!made)
        return;
    QSqlDatabase::database(adminName, false).close();
    QSqlDatabase::removeDatabase(adminName);
    onMaintenance(
        {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(processDatabase())}, false);
    made = false;
}

} // namespace teststore
