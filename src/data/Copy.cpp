/*
 * Copies a store's rows between two connections and snapshots the open store into a new SQLite
 * file. copyRows reads each table that tableColumns lists, in key order, and writes batched
 * multi-row INSERTs. advanceSequences then moves the server's sequences past the numbers in use.
 * snapshotToFile creates schemaObjects in the file and copies rows, plus photos for a server,
 * under transactions. On any failure it deletes the file.
 */
#include "data/Copy.h"

#include "data/Photos.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace data {

namespace {

QString failure(const QSqlError &e, const QString &what)
{
    // Prefers the driver's own text, falls back to Qt's, and prefixes it with the table or path.
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return what + QStringLiteral(": ") + t.trimmed();
}

} // namespace

bool holdsTable(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    // PostgreSQL folds unquoted names to lower case, so the name is lowered for to_regclass;
    // SQLite compares without case. A failed exec reports the table as absent.
    if (db.driverName() == QLatin1String("QPSQL")) {
        q.prepare(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
        q.addBindValue(table.toLower());
    } else {
        q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                 "name=? COLLATE NOCASE"));
        q.addBindValue(table);
    }
    return q.exec() && q.next() && q.value(0).toBool();
}

QString copyRows(QSqlDatabase &from, QSqlDatabase &to, bool toServer)
{
    // Rows go in batches, one statement each: on a server every statement is a round trip.
    constexpr int batch = 200;
    // Returns the first error or empty; nothing here wraps the tables in a transaction, so tables
    // copied before a failure stay written.
    for (const TableColumns &t : tableColumns()) {
        // A store of an older layout has none of these rows.
        if (t.later && !holdsTable(from, t.table))
            continue;
        QStringList columns = t.columns;
        // SQLite's rowid is not a listed column, so it is prepended to carry the row numbers over.
        if (t.key() == QLatin1String("rowid"))
            columns.prepend(t.key());
        QSqlQuery read(from);
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                           .arg(columns.join(u','), t.table, t.key())))
            return failure(read.lastError(), t.table);
        // For 3 columns, row is "(?,?,?)".
        const QString row = QLatin1Char('(') +
                            QStringList(columns.size(), QStringLiteral("?")).join(u',') +
                            QLatin1Char(')');
        // The server's row numbers are its own unless given: here they are.
        const QString overriding =
            toServer ? QStringLiteral(" OVERRIDING SYSTEM VALUE") : QString();
        const auto insert = [&](QSqlQuery &write, int rows) {
            return write.prepare(QStringLiteral("INSERT INTO %1 (%2)%3 VALUES %4")
                                     .arg(t.table, columns.join(u','), overriding,
                                          QStringList(rows, row).join(u',')));
        };
        QSqlQuery full(to); // prepared once the first batch is full
        bool prepared = false;
        QVariantList values;
        const auto flush = [&](QSqlQuery &write) {
            for (int i = 0; i < values.size(); ++i)
                write.bindValue(i, values.at(i));
            values.clear();
            return write.exec();
        };
        while (read.next()) {
            for (int c = 0; c < columns.size(); ++c)
                values << read.value(c);
            // Values pile up until a full batch is held, for example 200 rows of 5 columns make
            // 1000 values.
            if (values.size() < batch * columns.size())
                continue;
            // The full-size statement is prepared once, on the first full batch, and reused; a
            // table under 200 rows never prepares it.
            if (!prepared && !(prepared = insert(full, batch)))
                return failure(full.lastError(), t.table);
            if (!flush(full))
                return failure(full.lastError(), t.table);
        }
        // Tells a failed fetch apart from the end of the rows.
        if (read.lastError().isValid())
            return failure(read.lastError(), t.table);
        if (!values.isEmpty()) {
            QSqlQuery rest(to);
            // With 450 rows, two full batches go out and this statement carries the last 50.
            if (!insert(rest, int(values.size() / columns.size())) || !flush(rest))
                return failure(rest.lastError(), t.table);
        }
    }
    return {};
}

QString advanceSequences(QSqlDatabase &server)
{
    // Each sequence past every number in use, also numbers that rows of other tables still
    // carry: a new game or championship never inherits an old one's rows.
    static const char *const used[][2] = {
        {"anagrafica_idana_seq",
         "(SELECT max(IdAna) FROM Anagrafica),"
         "(SELECT max(IdAna) FROM Giocatori),(SELECT max(IdAna) FROM Foto)"},
        {"giocatori_idgio_seq",
         "(SELECT max(IdGio) FROM Giocatori),"
         "(SELECT max(IdGio) FROM DatiGare),(SELECT max(IdGio) FROM Formazione)"},
        {"gare_idgara_seq", "(SELECT max(IdGara) FROM Gare),(SELECT max(IdGara) FROM DatiGare)"},
        {"campionati_id_seq", "(SELECT max(Id) FROM Campionati),(SELECT max(Camp) FROM Gare),"
                              "(SELECT max(Camp) FROM Giocatori),(SELECT max(Camp) FROM DatiGare)"},
        {"stagioni_rowid_seq", "(SELECT max(rowid) FROM Stagioni)"},
        {"datigare_rowid_seq", "(SELECT max(rowid) FROM DatiGare)"},
        {"formazione_rowid_seq", "(SELECT max(rowid) FROM Formazione)"},
    };
    // setval runs only when n reaches the next value the sequence would give. If last_value is 10
    // and called, the next value is 11: n=15 gives setval 15, while n=8 selects no row and leaves
    // it alone. GREATEST skips NULLs, and when all are NULL no row is selected.
    for (const auto &u : used) {
        // Only ever raised: a number once handed out is never handed out again.
        const QString sql =
            QStringLiteral(
                "SELECT setval('%1',n) FROM (SELECT GREATEST(%2) AS n) AS used "
                "WHERE n >= (SELECT CASE WHEN is_called THEN last_value+1 ELSE last_value END "
                "FROM %1)")
                .arg(QLatin1String(u[0]), QLatin1String(u[1]));
        QSqlQuery q(server);
        if (!q.exec(sql))
            return failure(q.lastError(), QStringLiteral("numerazione"));
    }
    return {};
}

QString snapshotToFile(const QString &path, const QString &photos)
{
    // Each call gets its own connection name, so snapshots made at once on different threads do
    // not clash.
    static QAtomicInteger<int> counter;
    const QString name = QStringLiteral("velmora-snapshot-%1").arg(counter.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        file.setDatabaseName(path);
        if (!file.open())
            error = explained(file.lastError().nativeErrorCode(), file.lastError().text());
        QSqlDatabase store = connection();
        // Every table as of one moment, whatever other PCs write meanwhile.
        const bool server = isServer();
        if (error.isEmpty() && !store.transaction())
            error = dbError(store.lastError()).text();
        // PostgreSQL accepts SET TRANSACTION only before the transaction's first query, so it
        // follows the begin directly.
        if (error.isEmpty() && server &&
            !QSqlQuery(store).exec(
                QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY")))
            error = dbError(store.lastError()).text();
        if (error.isEmpty() && !file.transaction())
            error = failure(file.lastError(), path);
        // Once an error is set, the remaining objects are not created.
        for (const SchemaObject &o : schemaObjects()) {
            QSqlQuery q(file);
            if (error.isEmpty() && !q.exec(o.create))
                error = failure(q.lastError(), o.name);
        }
        // Passing false omits OVERRIDING SYSTEM VALUE, which SQLite does not accept.
        if (error.isEmpty())
            error = copyRows(store, file, false);
        if (error.isEmpty() && server && !photos.isEmpty())
            error = photoRowsToFolder(store, photos);
        if (error.isEmpty() && !file.commit())
            error = failure(file.lastError(), path);
        // The file is rolled back on error; the store is always rolled back since it only read.
        if (!error.isEmpty())
            file.rollback();
        store.rollback(); // it only read
        file.close();
    }
    // Removed after the scope closes, so no QSqlDatabase copy of the connection is still alive.
    QSqlDatabase::removeDatabase(name);
    // A failed snapshot leaves no partial file behind.
    if (!error.isEmpty())
        QFile::remove(path);
    return error;
}

} // namespace data
