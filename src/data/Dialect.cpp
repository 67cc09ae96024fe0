#include "data/Dialect.h"

#include "data/Sql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace data {

namespace {

struct Numbered {
    const char *table;
    const char *onFile;   // SQLite: one past every number in use
    const char *onServer; // the server: the key's sequence
};

// Games and championships also count the numbers that rows still carry after theirs went,
// so that a new one never inherits an old one's rows.
const Numbered numbered[] = {
    {"Anagrafica", "(SELECT COALESCE(max(IdAna),0)+1 FROM Anagrafica)",
     "nextval('anagrafica_idana_seq')"},
    {"Giocatori", "(SELECT COALESCE(max(IdGio),0)+1 FROM Giocatori)",
     "nextval('giocatori_idgio_seq')"},
    {"Gare",
     "(SELECT max(n)+1 FROM (SELECT COALESCE(max(IdGara),0) AS n FROM Gare "
     "UNION ALL SELECT COALESCE(max(IdGara),0) FROM DatiGare) AS used)",
     "nextval('gare_idgara_seq')"},
    {"Campionati",
     "(SELECT max(n)+1 FROM (SELECT COALESCE(max(Id),0) AS n FROM Campionati "
     "UNION ALL SELECT COALESCE(max(Camp),0) FROM Gare "
     "UNION ALL SELECT COALESCE(max(Camp),0) FROM Giocatori "
     "UNION ALL SELECT COALESCE(max(Camp),0) FROM DatiGare) AS used)",
     // Rows may still carry the number of a championship deleted, or given by hand: the
     // sequence's number, but never below the file's rule (written in after "%1").
     "greatest(nextval('campionati_id_seq'),%1)"},
};

Dialect current;

} // namespace

QString Dialect::newNumber(const QString &table) const
{
    for (const Numbered &n : numbered)
        if (table == QLatin1String(n.table))
            return engine == Engine::Server
                       ? QString::fromLatin1(n.onServer)
                             .replace(QLatin1String("%1"), QLatin1String(n.onFile))
                       : QString::fromLatin1(n.onFile);
    Q_ASSERT_X(false, "newNumber", "not a numbered table");
    return {};
}

QString Dialect::freeRowLock() const
{
    return engine == Engine::Server ? QStringLiteral(" FOR UPDATE SKIP LOCKED") : QString();
}

// SQLite begins as a writer, so that a lock another program holds is waited for at the
// start instead of failing when a read inside could not turn into a write. The server
// refuses to prepare transaction statements: its driver sends them.
void Dialect::begin(QSqlDatabase &db) const
{
    if (engine == Engine::Server) {
        if (!db.transaction())
            throw dbError(db.lastError(), engine);
        return;
    }
    QSqlQuery q = prepare(QStringLiteral("BEGIN IMMEDIATE"));
    exec(q);
}

const Dialect &dialect()
{
    return current;
}

void setEngine(Engine engine)
{
    current.engine = engine;
}

bool isServer()
{
    return current.engine == Engine::Server;
}

} // namespace data
