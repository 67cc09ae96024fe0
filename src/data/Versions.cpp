/*
 * Keeps one version counter per edited row in Versioni, keyed by table and key, so that two saves
 * of the same row cannot pass each other unseen. claimRow raises the counter first thing in a
 * save's transaction and compares the result with what the window loaded; on a mismatch it throws
 * Conflict, carrying the newest Modifiche entry read by lastChange. saveVersioned wraps claim,
 * write and the reread of the version in one transaction inside unitOfWork.
 */
#include "data/Versions.h"

#include "data/Dialect.h"
#include "data/History.h"

namespace data {

qint64 rowVersion(const Versioned &row)
{
    return keptScalar(QStringLiteral("SELECT Versione FROM Versioni WHERE Tabella=? AND Chiave=?"),
                      {row.table, row.key})
        .toLongLong();
}

LastChange lastChange(const Versioned &row)
{
    // A game's rows count as the game.
    const bool game = row.table == QLatin1String("Gare");
    QSqlQuery &q = runKept(
        game ? QStringLiteral("SELECT Utente,Quando,Postazione FROM Modifiche WHERE IdGara=? "
                              "ORDER BY Id DESC LIMIT 1")
             : QStringLiteral("SELECT Utente,Quando,Postazione FROM Modifiche WHERE Tabella=? "
                              "AND Chiave=? ORDER BY Id DESC LIMIT 1"),
        game ? QVariantList{row.key} : QVariantList{row.table, row.key});
    LastChange change;
    if (q.next()) {
        change.who = changedBy(text(field(q, 0)), text(field(q, 2)));
        const QVariant when = field(q, 1);
        // A QDateTime value is shown in local time, and text is parsed in the fixed format; text
        // that does not match leaves when invalid.
        change.when =
            when.typeId() == QMetaType::QDateTime
                ? when.toDateTime().toLocalTime()
                : QDateTime::fromString(when.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    q.finish();
    return change;
}

Conflict::Conflict(const LastChange &c)
    : DbError(QStringLiteral("Nel frattempo i dati sono stati modificati da un'altra postazione.")),
      change(c)
{
}

void claimRow(const Versioned &row, qint64 loaded)
{
    // Raised by one under the row's lock: the server makes a second claimer wait, then see
    // the first one's number. The server's function writes what the user may only read.
    const qint64 now =
        keptScalar(isServer() ? QStringLiteral("SELECT velmora_claim(?,?)")
                              : QStringLiteral("INSERT INTO Versioni (Tabella,Chiave,Versione) "
                                               "VALUES (?,?,1) ON CONFLICT (Tabella,Chiave) DO "
                                               "UPDATE SET Versione=Versione+1 RETURNING Versione"),
                   {row.table, row.key})
            .toLongLong();
    // Worked numbers: a row loaded at 0 and never written is inserted at 1, which equals 0+1, so
    // the claim passes. A row loaded at 4 that another save already took to 5 comes back as 6, so
    // Conflict is thrown.
    if (loaded != anyVersion && now != loaded + 1)
        throw Conflict(lastChange(row));
}

qint64 saveVersioned(const Versioned &row, qint64 loaded, const std::function<void()> &write)
{
    return unitOfWork([&] {
        // Commit comes only after claimRow, write and the reread have all succeeded; a throw from
        // any of them leaves before commit.
        Transaction tx;
        claimRow(row, loaded);
        write();
        // Read inside the transaction, so the result includes this save's own claim: a row loaded
        // at 4 returns 5.
        const qint64 version = rowVersion(row);
        tx.commit();
        return version;
    });
}

} // namespace data
