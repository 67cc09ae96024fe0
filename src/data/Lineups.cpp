/*
 * Reads the players shown by the line-up lists (a season's roster, a game's starters or reserves,
 * the season formation) and takes players out of a game or a formation. All three lists go through
 * players(), which maps IdGio, role and name from one kept query and shares the same ordering.
 * Removing a player frees rows instead of deleting them: in DatiGare through freeGameRow and by
 * setting Valid=0, and in Formazione by setting Valid=0. Each removal runs inside unitOfWork.
 */
#include "data/Lineups.h"

#include "data/RowReuse.h"
#include "data/Sql.h"

namespace data {

namespace {

// Players with the same role and name keep a fixed order by IdGio.
const QString byRoleAndName =
    QStringLiteral(" ORDER BY Ruolo DESC NULLS LAST,Nome NULLS FIRST,G.IdGio");

// Each statement must select IdGio, Ruolo and Nome in this order. finish() closes the kept query's
// result, so it is left inactive for its next use.
QList<LineupPlayer> players(const QString &sql, const QVariantList &values)
{
    QList<LineupPlayer> result;
    QSqlQuery &q = runKept(sql, values);
    while (q.next())
        result.append({field(q, 0).toInt(), text(field(q, 1)), text(field(q, 2))});
    q.finish();
    return result;
}

} // namespace

QList<LineupPlayer> seasonPlayers(int season, int camp)
{
    return players(QStringLiteral("SELECT G.IdGio,Ruolo,Nome FROM Anagrafica A,Giocatori G "
                                  "WHERE G.IdAna=A.IdAna AND G.Stagione=? AND G.Camp=?") +
                       byRoleAndName,
                   {season, camp});
}

QList<LineupPlayer> gameLineup(int idGara, int season, int camp, const QString &tipo)
{
    return players(QStringLiteral("SELECT D.IdGio,Ruolo,Nome "
                                  "FROM Anagrafica A,Giocatori G,DatiGare D "
                                  "WHERE G.IdAna=A.IdAna AND G.IdGio=D.IdGio "
                                  "AND D.Stagione=? AND D.Camp=? AND D.IdGara=? "
                                  "AND D.Valid=1 AND D.Tipo=?") +
                       byRoleAndName,
                   {season, camp, idGara, tipo});
}

QList<LineupPlayer> formation(int season, int camp, const QString &tipo)
{
    return players(QStringLiteral("SELECT F.IdGio,Ruolo,Nome "
                                  "FROM Anagrafica A,Giocatori G,Formazione F "
                                  "WHERE G.IdAna=A.IdAna AND F.IdGio=G.IdGio "
                                  "AND F.Valid=1 AND F.Tipo=? "
                                  "AND G.Stagione=? AND G.Camp=?") +
                       byRoleAndName,
                   {tipo, season, camp});
}

namespace {
// The event types, shared by hasGameEvents and by the clearing in withdrawFromGame, so that a
// check and a clearing always cover the same rows. Unlike the line-up rows, these are matched
// without season or championship.
const QString eventRows = QStringLiteral("FROM DatiGare WHERE IdGara=? AND IdGio=? AND Valid=1 "
                                         "AND Tipo IN ('RETE','AMM','ESP','SF','SA')");
}

bool hasGameEvents(int idGara, int idGio)
{
    // A null scalar means no row matched, so the player has no event in force.
    return !keptScalar(QStringLiteral("SELECT 1 ") + eventRows + QStringLiteral(" LIMIT 1"),
                       {idGara, idGio})
                .isNull();
}

bool withdrawFromGame(int idGara, int season, int camp, int idGio, const QString &tipo,
                      bool alsoEvents)
{
    // Season and championship as the list reads them, so that the row freed is one it shows.
    return unitOfWork([&] {
        Transaction tx;
        // The same filter as gameLineup plus the player; ORDER BY rowid LIMIT 1 picks the lowest
        // rowid when he is listed more than once.
        const QVariant rowid = keptScalar(QStringLiteral("SELECT rowid FROM DatiGare WHERE "
                                                         "IdGara=? AND IdGio=? AND Valid=1 AND "
                                                         "Tipo=? AND Stagione=? AND Camp=? "
                                                         "ORDER BY rowid LIMIT 1"),
                                          {idGara, idGio, tipo, season, camp});
        // Returns false before commit, so nothing of this unit is committed.
        if (rowid.isNull())
            return false;
        freeGameRow(rowid.toLongLong());
        // Figures of a player who is no longer in the game would count for nothing but harm:
        // goals without a presence, minutes below zero.
        if (alsoEvents)
            runKept(QStringLiteral("UPDATE DatiGare SET Valid=0 WHERE rowid IN (SELECT rowid ") +
                        eventRows + QLatin1Char(')'),
                    {idGara, idGio});
        tx.commit();
        return true;
    });
}

bool withdrawFromFormation(int idGio, const QString &tipo)
{
    // Found and freed by one statement: nobody can take the row in between.
    return unitOfWork([&] {
        // Valid=1 is checked again on the outer row. When no row matches, the subquery gives NULL,
        // no row changes, and numRowsAffected gives 0, so the result is false.
        QSqlQuery &q = runKept(QStringLiteral("UPDATE Formazione SET Valid=0 WHERE Valid=1 AND "
                                              "rowid=(SELECT rowid FROM Formazione WHERE IdGio=? "
                                              "AND Valid=1 AND Tipo=? ORDER BY rowid LIMIT 1)"),
                               {idGio, tipo});
        return q.numRowsAffected() > 0;
    });
}

} // namespace data
