/*
 * Reads, adds and removes the seasons listed in Stagioni, and tells whether any player still
 * refers to one; each call runs a single statement through the shared helpers.
 */
#include "data/Seasons.h"

#include "data/Sql.h"

namespace data {

QList<int> seasons()
{
    QList<int> result;
    // Null names come first, and field turns a null into an empty variant, which toInt reads as 0.
    QSqlQuery q = run(QStringLiteral("SELECT Nome FROM Stagioni ORDER BY Nome NULLS FIRST"));
    while (q.next())
        result.append(field(q, 0).toInt());
    return result;
}

void addSeason(int season)
{
    run(QStringLiteral("INSERT INTO Stagioni (Nome) VALUES (?)"), {season});
}

bool seasonInUse(int season)
{
    return exists(QStringLiteral("SELECT 1 FROM Giocatori WHERE Stagione=? LIMIT 1"), {season});
}

bool deleteSeason(int season)
{
    // Find and delete in one statement: only the first matching row goes.
    QSqlQuery q = run(QStringLiteral("DELETE FROM Stagioni WHERE rowid=(SELECT rowid FROM Stagioni "
                                     "WHERE Nome=? ORDER BY rowid LIMIT 1)"),
                      {season});
    return q.numRowsAffected() > 0;
}

} // namespace data
