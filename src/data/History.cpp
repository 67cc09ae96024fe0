#include "data/History.h"

#include "data/Schema.h"
#include "data/Sql.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace data {

namespace {

// A table whose writes are recorded: its key, and where the person and the game a change
// belongs to are found (X is the old or the new row), so the history can be filtered by them.
struct Recorded {
    const char *table;
    const char *key;
    const char *person; // an expression over X, or NULL
    const char *game;
};
const Recorded recorded[] = {
    {"Anagrafica", "IdAna", "X.IdAna", "NULL"},
    {"Giocatori", "IdGio", "X.IdAna", "NULL"},
    {"Gare", "IdGara", "NULL", "X.IdGara"},
    {"DatiGare", "rowid", "(SELECT IdAna FROM Giocatori WHERE IdGio=X.IdGio)", "X.IdGara"},
    {"Certificati", "IdAna", "X.IdAna", "NULL"},
};

// Kept apart, so that a login that may not read them reads the rest of the history.
const QStringList medical{QStringLiteral("Infortuni"), QStringLiteral("Cure")};

const char *const historyColumns[] = {"Id",          "Quando",     "Utente",    "Tabella", "Chiave",
                                      "IdAna",       "IdGara",     "Azione",    "Prima",   "Dopo",
                                      "PrimaMedica", "DopoMedica", "Postazione"};

enum class Op { Insert, Update, Delete };

QString sub(QString sql, const char *row)
{
    return sql.replace(QLatin1String("X."), QLatin1String(row) + QLatin1Char('.'));
}

QStringList columnsOf(const QString &table)
{
    for (const TableColumns &t : tableColumns())
        if (t.table == table)
            return t.columns;
    return {};
}

// The row's values as a JSON object, in the engine's own function.
QString values(const QString &function, const QStringList &columns, const char *row)
{
    QStringList pairs;
    for (const QString &c : columns)
        pairs << QStringLiteral("'%1',%2.%1").arg(c, QLatin1String(row));
    return QStringLiteral("%1(%2)").arg(function, pairs.join(QLatin1Char(',')));
}

bool hasMedical(const Recorded &r)
{
    return QLatin1String(r.table) == QLatin1String("Giocatori");
}

QStringList plainColumns(const Recorded &r)
{
    QStringList columns = columnsOf(QString::fromLatin1(r.table));
    if (hasMedical(r))
        for (const QString &m : medical)
            columns.removeAll(m);
    return columns;
}

// "Y.Infortuni IS NOT Z.Infortuni OR ...": the medical notes changed.
QString medicalChanged(const QString &isNot)
{
    QStringList parts;
    for (const QString &m : medical)
        parts << QStringLiteral("OLD.%1 %2 NEW.%1").arg(m, isNot);
    return parts.join(QStringLiteral(" OR "));
}

// The statements that raise the versions touched by a write. A game row counts for its
// game, while it is in use: taking a free row or freeing one changes the game, and a free
// row that still names an old game must not disturb whoever edits that one.
QStringList raises(const Recorded &r, Op op, const QString &isNot, const QString &table)
{
    const QString upsert =
        QStringLiteral("INSERT INTO Versioni (Tabella,Chiave,Versione) SELECT '%1',%2,1 WHERE %3 "
                       "ON CONFLICT (Tabella,Chiave) DO UPDATE SET Versione=%4.Versione+1");
    if (QLatin1String(r.table) != QLatin1String("DatiGare")) {
        const char *row = op == Op::Delete ? "OLD" : "NEW";
        return {upsert.arg(QLatin1String(r.table),
                           QStringLiteral("%1.%2").arg(QLatin1String(row), QLatin1String(r.key)),
                           QStringLiteral("true"), table)};
    }
    QStringList list;
    if (op != Op::Delete)
        list << upsert.arg(QStringLiteral("Gare"), QStringLiteral("NEW.IdGara"),
                           QStringLiteral("COALESCE(NEW.Valid,0)<>0 AND NEW.IdGara IS NOT NULL"),
                           table);
    if (op != Op::Insert) {
        QString when = QStringLiteral("COALESCE(OLD.Valid,0)<>0 AND OLD.IdGara IS NOT NULL");
        if (op == Op::Update)
            when += QStringLiteral(" AND (COALESCE(NEW.Valid,0)=0 OR NEW.IdGara %1 OLD.IdGara)")
                        .arg(isNot);
        list << upsert.arg(QStringLiteral("Gare"), QStringLiteral("OLD.IdGara"), when, table);
    }
    return list;
}

struct Words {
    QString json, when, who, where, isNot;
};

// The history row of one write, as an INSERT over OLD and NEW.
QString entry(const Recorded &r, Op op, const Words &e)
{
    const char *row = op == Op::Delete ? "OLD" : "NEW";
    const QString before =
        op == Op::Insert ? QStringLiteral("NULL") : values(e.json, plainColumns(r), "OLD");
    const QString after =
        op == Op::Delete ? QStringLiteral("NULL") : values(e.json, plainColumns(r), "NEW");
    QString medBefore = QStringLiteral("NULL"), medAfter = QStringLiteral("NULL");
    if (hasMedical(r)) {
        // Only when the notes are there, or changed: a coach's save leaves none.
        const QString some =
            QStringLiteral("CASE WHEN %1.Infortuni IS NOT NULL OR %1.Cure IS NOT NULL THEN %2 END");
        const QString changed = QStringLiteral("CASE WHEN %1 THEN %2 END");
        if (op == Op::Update) {
            medBefore = changed.arg(medicalChanged(e.isNot), values(e.json, medical, "OLD"));
            medAfter = changed.arg(medicalChanged(e.isNot), values(e.json, medical, "NEW"));
        } else if (op == Op::Insert) {
            medAfter = some.arg(QStringLiteral("NEW"), values(e.json, medical, "NEW"));
        } else {
            medBefore = some.arg(QStringLiteral("OLD"), values(e.json, medical, "OLD"));
        }
    }
    const char *action = op == Op::Insert ? "I" : op == Op::Update ? "U" : "D";
    return QStringLiteral("INSERT INTO Modifiche (Quando,Utente,Postazione,Tabella,Chiave,IdAna,"
                          "IdGara,Azione,Prima,Dopo,PrimaMedica,DopoMedica) VALUES (%1,%2,%3,'%4',"
                          "%5.%6,%7,%8,'%9',")
               .arg(e.when, e.who, e.where, QLatin1String(r.table), QLatin1String(row),
                    QLatin1String(r.key), sub(QString::fromLatin1(r.person), row),
                    sub(QString::fromLatin1(r.game), row), QLatin1String(action)) +
           QStringLiteral("%1,%2,%3,%4)").arg(before, after, medBefore, medAfter);
}

const Op ops[] = {Op::Insert, Op::Update, Op::Delete};
const char *opWord(Op op)
{
    return op == Op::Insert ? "INSERT" : op == Op::Update ? "UPDATE" : "DELETE";
}

// ---- The file ----

// On a file the user is the system's, filled in by the application's own connection.
const Words fileEngine{QStringLiteral("json_object"),
                       QStringLiteral("strftime('%Y-%m-%d %H:%M:%S','now','localtime')"),
                       QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("IS NOT")};

QList<HistoryObject> fileObjects()
{
    QList<HistoryObject> list{
        {QStringLiteral("table"), QStringLiteral("Versioni"),
         QStringLiteral("CREATE TABLE Versioni (Tabella TEXT NOT NULL, Chiave INTEGER NOT NULL, "
                        "Versione INTEGER NOT NULL, PRIMARY KEY (Tabella, Chiave))")},
        {QStringLiteral("table"), QStringLiteral("Modifiche"),
         QStringLiteral("CREATE TABLE Modifiche (Id INTEGER PRIMARY KEY, Quando TEXT NOT NULL, "
                        "Utente TEXT, Tabella TEXT NOT NULL, Chiave INTEGER, IdAna INTEGER, "
                        "IdGara INTEGER, Azione TEXT NOT NULL, Prima TEXT, Dopo TEXT, "
                        "PrimaMedica TEXT, DopoMedica TEXT, Postazione TEXT)")},
        {QStringLiteral("index"), QStringLiteral("Modifiche_Riga"),
         QStringLiteral("CREATE INDEX Modifiche_Riga ON Modifiche (Tabella, Chiave)")},
        {QStringLiteral("index"), QStringLiteral("Modifiche_IdAna"),
         QStringLiteral("CREATE INDEX Modifiche_IdAna ON Modifiche (IdAna)")},
        {QStringLiteral("index"), QStringLiteral("Modifiche_IdGara"),
         QStringLiteral("CREATE INDEX Modifiche_IdGara ON Modifiche (IdGara)")},
    };
    for (const Recorded &r : recorded)
        for (Op op : ops) {
            const QString name = QStringLiteral("Storia_%1_%2")
                                     .arg(QLatin1String(r.table), QLatin1String(opWord(op)));
            QStringList body{entry(r, op, fileEngine)};
            body << raises(r, op, fileEngine.isNot, QStringLiteral("Versioni"));
            list << HistoryObject{QStringLiteral("trigger"), name,
                                  QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END")
                                      .arg(name, QLatin1String(opWord(op)), QLatin1String(r.table),
                                           body.join(QStringLiteral("; ")))};
        }
    // The application fills in its user once, right after the row is written; nothing
    // else may change a row or remove one.
    QStringList changed{QStringLiteral("OLD.Utente IS NOT NULL")};
    for (const char *c : historyColumns)
        if (QLatin1String(c) != QLatin1String("Utente"))
            changed << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(QLatin1String(c));
    const QString refuse =
        QStringLiteral("SELECT RAISE(ABORT,'Lo storico delle modifiche non si può cambiare.')");
    list << HistoryObject{QStringLiteral("trigger"), QStringLiteral("Modifiche_Fisse_UPDATE"),
                          QStringLiteral("CREATE TRIGGER Modifiche_Fisse_UPDATE BEFORE UPDATE ON "
                                         "Modifiche WHEN %1 BEGIN %2; END")
                              .arg(changed.join(QStringLiteral(" OR ")), refuse)}
         << HistoryObject{QStringLiteral("trigger"), QStringLiteral("Modifiche_Fisse_DELETE"),
                          QStringLiteral("CREATE TRIGGER Modifiche_Fisse_DELETE BEFORE DELETE ON "
                                         "Modifiche BEGIN %1; END")
                              .arg(refuse)};
    return list;
}

QString fileKey(const QString &type, const QString &name)
{
    return type + QLatin1Char(' ') + name.toLower();
}

// ---- The server ----

// On a server the login, and the PC as its connection names itself.
const Words serverEngine{QStringLiteral("json_build_object"), QStringLiteral("now()"),
                         QStringLiteral("session_user"),
                         QStringLiteral("NULLIF(current_setting('application_name'),'')"),
                         QStringLiteral("IS DISTINCT FROM")};

void plain(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw dbError(q.lastError(), Engine::Server);
}

QString serverScalar(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw dbError(q.lastError(), Engine::Server);
    return q.next() ? q.value(0).toString() : QString();
}

// The server's text columns sort by code point, as elsewhere.
const char *const serverTables[] = {
    "CREATE TABLE IF NOT EXISTS Versioni (Tabella text COLLATE \"C\" NOT NULL, "
    "Chiave bigint NOT NULL, Versione bigint NOT NULL, PRIMARY KEY (Tabella, Chiave))",
    "CREATE TABLE IF NOT EXISTS Modifiche (Id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
    "Quando timestamptz NOT NULL, Utente text COLLATE \"C\", Tabella text COLLATE \"C\" NOT NULL, "
    "Chiave bigint, IdAna integer, IdGara integer, Azione text COLLATE \"C\" NOT NULL, "
    "Prima text, Dopo text, PrimaMedica text, DopoMedica text, Postazione text COLLATE \"C\")",
    "CREATE INDEX IF NOT EXISTS Modifiche_Riga ON Modifiche (Tabella, Chiave)",
    "CREATE INDEX IF NOT EXISTS Modifiche_IdAna ON Modifiche (IdAna)",
    "CREATE INDEX IF NOT EXISTS Modifiche_IdGara ON Modifiche (IdGara)",
};

} // namespace

QString systemUser()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    // Started without a login's environment (a service, a desktop launcher): the account.
    if (user.isEmpty())
        if (const passwd *account = getpwuid(getuid()))
            user = QString::fromLocal8Bit(account->pw_name);
#endif
    return user;
}

QString changedBy(const QString &user, const QString &workstation)
{
    if (workstation.isEmpty())
        return user;
    // "Velmora <version> <user>@<host>": the PC is the last word.
    const QString pc = workstation.startsWith(QLatin1String("Velmora "))
                           ? workstation.section(QLatin1Char(' '), -1)
                           : workstation;
    return user.isEmpty() ? pc : QStringLiteral("%1 (%2)").arg(user, pc);
}

QList<HistoryObject> fileHistoryObjects()
{
    static const QList<HistoryObject> objects = fileObjects();
    return objects;
}

void ensureFileHistory()
{
    QSet<QString> present;
    QSqlQuery q = run(QStringLiteral("SELECT type,name FROM sqlite_master"));
    while (q.next())
        present.insert(fileKey(field(q, 0).toString(), field(q, 1).toString()));
    q.finish();
    for (const HistoryObject &o : fileHistoryObjects())
        if (!present.contains(fileKey(o.type, o.name)))
            runPlain(o.create);
}

void recordFileUser()
{
    runPlain(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS VelmoraUtente (Nome TEXT)"));
    run(QStringLiteral("DELETE FROM VelmoraUtente"));
    run(QStringLiteral("INSERT INTO VelmoraUtente (Nome) VALUES (?)"), {systemUser()});
    runPlain(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS Modifiche_Utente AFTER INSERT ON "
                            "Modifiche WHEN NEW.Utente IS NULL BEGIN UPDATE Modifiche SET "
                            "Utente=(SELECT Nome FROM VelmoraUtente) WHERE Id=NEW.Id; END"));
}

void ensureServerHistory(QSqlDatabase &db)
{
    for (const char *sql : serverTables)
        plain(db, QString::fromLatin1(sql));
    // The triggers write what the user's own rights would not let him write: the functions
    // run as their owner, on this schema only.
    const QString schema = serverScalar(db, QStringLiteral("SELECT quote_ident(current_schema())"));
    const QString header =
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                       "SECURITY DEFINER SET search_path = %2, pg_temp AS $$ BEGIN %3 "
                       "RETURN NULL; END $$");
    for (const Recorded &r : recorded) {
        const QString table = QString::fromLatin1(r.table);
        const QString function = QStringLiteral("velmora_storia_") + table.toLower();
        QString body = QStringLiteral(
            "IF current_setting('velmora.storia', true) = 'pausa' THEN RETURN NULL; END IF; ");
        for (Op op : ops) {
            QStringList statements{entry(r, op, serverEngine)};
            statements << raises(r, op, serverEngine.isNot, QStringLiteral("Versioni"));
            body += QStringLiteral("IF TG_OP = '%1' THEN %2; END IF; ")
                        .arg(QLatin1String(opWord(op)), statements.join(QStringLiteral("; ")));
        }
        plain(db, header.arg(function, schema, body));
        plain(db, QStringLiteral("CREATE OR REPLACE TRIGGER storia AFTER INSERT OR UPDATE OR "
                                 "DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION %2()")
                      .arg(table, function));
    }
    // A save claims its row through this: the user may read the counters, not write them.
    plain(db, QStringLiteral("CREATE OR REPLACE FUNCTION velmora_claim(t text, k bigint) RETURNS "
                             "bigint LANGUAGE sql SECURITY DEFINER SET search_path = %1, pg_temp "
                             "AS $$ INSERT INTO Versioni (Tabella,Chiave,Versione) VALUES (t,k,1) "
                             "ON CONFLICT (Tabella,Chiave) DO UPDATE SET "
                             "Versione=Versioni.Versione+1 RETURNING Versione $$")
                  .arg(schema));
    // After the club's rows were replaced wholesale (a restore, a copy): no window still
    // open on the old rows may save over the new ones.
    plain(db, QStringLiteral("CREATE OR REPLACE FUNCTION velmora_all_changed() RETURNS void "
                             "LANGUAGE sql SECURITY DEFINER SET search_path = %1, pg_temp "
                             "AS $$ UPDATE Versioni SET Versione=Versione+1 $$")
                  .arg(schema));
    plain(db, header.arg(QStringLiteral("velmora_storia_fissa"), schema,
                         QStringLiteral("RAISE EXCEPTION 'Lo storico delle modifiche non si "
                                        "può cambiare.' USING ERRCODE = '42501';")));
    plain(db, QStringLiteral("CREATE OR REPLACE TRIGGER fissa BEFORE UPDATE OR DELETE ON "
                             "Modifiche FOR EACH ROW EXECUTE FUNCTION velmora_storia_fissa()"));
    plain(db, QStringLiteral("CREATE OR REPLACE TRIGGER fissa_tutta BEFORE TRUNCATE ON Modifiche "
                             "FOR EACH STATEMENT EXECUTE FUNCTION velmora_storia_fissa()"));
}

void markAllChanged(QSqlDatabase &db)
{
    plain(db, QStringLiteral("SELECT velmora_all_changed()"));
}

void pauseServerHistory(QSqlDatabase &db)
{
    plain(db, QStringLiteral("SET LOCAL velmora.storia = 'pausa'"));
}

} // namespace data
