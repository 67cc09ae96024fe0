#include "data/ServerNotify.h"

#include "data/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace data {

namespace {

const char *const watchedTables[] = {"stagioni", "campionati", "anagrafica", "giocatori",
                                     "gare",     "datigare",   "formazione"};

// One notice per statement, not per row: a saved game of forty rows is one notice. The
// server sends it only when the transaction commits, and folds equal ones into one.
const char *const noticeFunction =
    "CREATE OR REPLACE FUNCTION velmora_notice() RETURNS trigger LANGUAGE plpgsql AS $$ "
    "BEGIN PERFORM pg_notify('velmora', TG_TABLE_NAME || ' ' || pg_backend_pid()); "
    "RETURN NULL; END $$";

void plain(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw dbError(q.lastError(), Engine::Server);
}

} // namespace

QSet<QString> noticedTables()
{
    QSet<QString> names;
    for (const char *table : watchedTables)
        names.insert(QString::fromLatin1(table));
    return names;
}

QString changeChannel()
{
    return QStringLiteral("velmora");
}

void installChangeNotices(QSqlDatabase &db)
{
    plain(db, QString::fromLatin1(noticeFunction));
    for (const char *table : watchedTables) {
        plain(db, QStringLiteral("CREATE OR REPLACE TRIGGER %1_notice AFTER INSERT OR UPDATE OR "
                                 "DELETE OR TRUNCATE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION "
                                 "velmora_notice()")
                      .arg(QString::fromLatin1(table)));
    }
}

} // namespace data
