#include "data/ServerRoles.h"

#include "data/Schema.h"
#include "data/Sql.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace data {

namespace {

const char *const groups[][2] = {{"segreteria", "velmora_segreteria"},
                                 {"allenatore", "velmora_allenatore"},
                                 {"medico", "velmora_medico"}};

// The key of every numbered table, whose sequence hands out its numbers.
const char *const keys[][2] = {
    {"stagioni", "rowid"}, {"campionati", "id"},  {"anagrafica", "idana"}, {"giocatori", "idgio"},
    {"gare", "idgara"},    {"datigare", "rowid"}, {"formazione", "rowid"}};

// Where a coach writes: the games, their events and the line-ups.
const QStringList coachTables = {QStringLiteral("gare"), QStringLiteral("datigare"),
                                 QStringLiteral("formazione")};

const QString allGroups = QStringLiteral("velmora_segreteria, velmora_allenatore, velmora_medico");
const QString clubTables =
    QStringLiteral("Stagioni, Campionati, Anagrafica, Giocatori, Gare, DatiGare, Formazione, Foto, "
                   "Soglie, Certificati");

// Serialises the setups of one database, as the layout's own making does.
constexpr int setupLock = 74656;

[[noreturn]] void fail(const QSqlQuery &q)
{
    throw dbError(q.lastError(), Engine::Server);
}

QSqlQuery bound(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        fail(q);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q);
    return q;
}

QString text(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = bound(db, sql, values);
    return q.next() ? q.value(0).toString() : QString();
}

// Grants and role statements, which the server refuses to prepare. Every name in them is a
// constant here or was quoted by the server.
void plain(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(q);
}

// Another setup, on another database of the same server, may make the same group at the
// same moment: whoever comes second finds it made.
void makeGroup(QSqlDatabase &db, const QString &group)
{
    plain(db, QStringLiteral("DO $$ BEGIN "
                             "IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN "
                             "CREATE ROLE %1 NOLOGIN; END IF; "
                             "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; "
                             "END $$")
                  .arg(group));
}

QString sequence(QSqlDatabase &db, const char *table, const char *column)
{
    return text(db, QStringLiteral("SELECT pg_get_serial_sequence(?,?)"),
                {QString::fromLatin1(table), QString::fromLatin1(column)});
}

// Taken away first, so that what the groups may do is exactly what follows, whatever
// someone granted them by hand meanwhile.
void grant(QSqlDatabase &db)
{
    QStringList all, coach;
    for (const auto &k : keys) {
        const QString s = sequence(db, k[0], k[1]);
        all << s;
        if (coachTables.contains(QLatin1String(k[0])))
            coach << s;
    }
    // The season card, without the medical texts; a column added later is part of it.
    const QString cardColumns = text(
        db, QStringLiteral("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM "
                           "pg_attribute WHERE attrelid = 'giocatori'::regclass AND attnum > 0 "
                           "AND NOT attisdropped AND attname NOT IN ('infortuni', 'cure')"));
    const QString schema = text(db, QStringLiteral("SELECT quote_ident(current_schema())"));
    const QString database = text(db, QStringLiteral("SELECT quote_ident(current_database())"));

    const QString sequences = all.join(QStringLiteral(", "));
    for (const QString &sql : {
             QStringLiteral("REVOKE ALL ON %1, Versione, Versioni, Modifiche, BackupGiornalieri "
                            "FROM %2")
                 .arg(clubTables, allGroups),
             QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2").arg(sequences, allGroups),
             QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, allGroups),
             QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, allGroups),
             QStringLiteral("GRANT SELECT ON Versione, Versioni TO %1").arg(allGroups),
             // The history is written by the triggers alone; the medical notes in it are
             // for those who read them in the card.
             QStringLiteral("GRANT SELECT ON Modifiche TO velmora_segreteria, velmora_medico"),
             QStringLiteral("GRANT SELECT (Id, Quando, Utente, Tabella, Chiave, IdAna, IdGara, "
                            "Azione, Prima, Dopo, Postazione) ON Modifiche TO velmora_allenatore"),

             QStringLiteral("GRANT ALL ON %1 TO velmora_segreteria").arg(clubTables),
             QStringLiteral("GRANT ALL ON SEQUENCE %1 TO velmora_segreteria").arg(sequences),

             QStringLiteral("GRANT SELECT ON Stagioni, Campionati, Anagrafica, Foto, Soglie, "
                            "Certificati TO velmora_allenatore"),
             QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON Gare, DatiGare, Formazione "
                            "TO velmora_allenatore"),
             QStringLiteral("GRANT SELECT (%1), UPDATE (%1) ON Giocatori TO velmora_allenatore")
                 .arg(cardColumns),
             QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO velmora_allenatore")
                 .arg(coach.join(QStringLiteral(", "))),

             QStringLiteral("GRANT SELECT ON %1 TO velmora_medico").arg(clubTables),
             QStringLiteral("GRANT UPDATE (Infortuni, Cure) ON Giocatori TO velmora_medico"),
             QStringLiteral("GRANT INSERT, UPDATE, DELETE ON Certificati TO velmora_medico"),

             // The day's backup is taken by the logins that read every column.
             QStringLiteral("GRANT SELECT, INSERT ON BackupGiornalieri "
                            "TO velmora_segreteria, velmora_medico"),
         })
        plain(db, sql);
}

} // namespace

QStringList serverRoleWords()
{
    QStringList words;
    for (const auto &g : groups)
        words << QString::fromLatin1(g[0]);
    return words;
}

QString serverGroupRole(const QString &word)
{
    for (const auto &g : groups)
        if (word == QLatin1String(g[0]))
            return QString::fromLatin1(g[1]);
    return {};
}

void setUpServerRoles(QSqlDatabase &db, const QString &appVersion)
{
    // Each group in a statement of its own, in the same order everywhere: two setups wait
    // for one another at most for one statement, never in a circle.
    for (const auto &g : groups)
        makeGroup(db, QString::fromLatin1(g[1]));
    if (!db.transaction())
        throw dbError(db.lastError(), Engine::Server);
    try {
        bound(db, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {setupLock});
        ensureServerSchema(db, appVersion);
        grant(db);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw dbError(db.lastError(), Engine::Server);
}

void addServerUser(QSqlDatabase &db, const QString &name, const QString &word)
{
    const QString group = serverGroupRole(word);
    if (group.isEmpty())
        throw DbError(QStringLiteral("Ruolo sconosciuto: \"%1\". I ruoli sono: %2.")
                          .arg(word, serverRoleWords().join(QStringLiteral(", "))));
    // Lower case only: the name then logs in as typed, quoted or not.
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!plainName.match(name).hasMatch() || name.startsWith(QLatin1String("pg_")))
        throw DbError(QStringLiteral("Nome utente non valido: \"%1\". Usare lettere minuscole "
                                     "senza accenti, cifre e _, cominciando con una lettera.")
                          .arg(name));
    if (!bound(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {group}).next())
        throw DbError(QStringLiteral("Sul server mancano i ruoli di Velmora: eseguire prima "
                                     "velmora-server setup."));
    const QString taken = QStringLiteral("L'utente \"%1\" esiste già sul server.").arg(name);
    if (bound(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {name}).next())
        throw DbError(taken);
    const QString quoted =
        QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), "\"\"") + QLatin1Char('"');
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(quoted, group))) {
        const QString state = q.lastError().nativeErrorCode();
        if (state == QLatin1String("42710") || state == QLatin1String("23505"))
            throw DbError(taken);
        fail(q);
    }
}

} // namespace data
