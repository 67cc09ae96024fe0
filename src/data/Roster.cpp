#include "data/Roster.h"

#include "data/PlayerSeason.h"
#include "data/Sql.h"

namespace data {

// One pass over the enrolments' valid rows; the minutes by the rule that the per-game minutes
// share.
QString figuresStatement(const QString &enrolments)
{
    return QStringLiteral(
               "SELECT P.IdGio,"
               " count(*) FILTER (WHERE D.Tipo IN ('TIT','SF')) AS Pre, count(*) FILTER (WHERE "
               "D.Tipo='RETE') AS Gol,"
               " count(*) FILTER (WHERE D.Tipo='AMM') AS Amm, count(*) FILTER (WHERE "
               "D.Tipo='ESP') AS Esp,"
               " count(*) FILTER (WHERE D.Tipo='SA') AS Sa, count(*) FILTER (WHERE D.Tipo='SF') "
               "AS Sf,"
               " %1 AS Minuti "
               "FROM Giocatori P JOIN DatiGare D ON D.IdGio=P.IdGio JOIN Gare G ON "
               "G.IdGara=D.IdGara "
               "WHERE (%2) AND D.Valid=1 GROUP BY P.IdGio")
        .arg(minutesAggregate(), enrolments);
}

PlayerFigures readFigures(const QSqlQuery &q, int first)
{
    // No valid row: no figures, all of them 0.
    PlayerFigures f;
    f.presences = field(q, first).toInt();
    f.goals = field(q, first + 1).toInt();
    f.cautions = field(q, first + 2).toInt();
    f.sendingsOff = field(q, first + 3).toInt();
    f.substituted = field(q, first + 4).toInt();
    f.cameOn = field(q, first + 5).toInt();
    f.minutes = field(q, first + 6).toInt();
    return f;
}

QList<RosterRow> roster(int season, int camp, RosterOrder order)
{
    // Players alike in the sort key come by name.
    // Empty values first in rising order and last in falling order, on both engines.
    QString sort = QStringLiteral("Nome NULLS FIRST");
    if (order == RosterOrder::Age)
        sort = QStringLiteral("DataNas DESC NULLS LAST,Nome NULLS FIRST");
    else if (order == RosterOrder::Role)
        sort = QStringLiteral("Ruolo DESC NULLS LAST,Nome NULLS FIRST");
    // The players and their figures in one statement: on a server each statement is a trip
    // over the network.
    QSqlQuery &q =
        runKept(QStringLiteral("SELECT G.IdGio,Nome,DataNas,Ruolo,Squalifiche,"
                               "F.Pre,F.Gol,F.Amm,F.Esp,F.Sa,F.Sf,F.Minuti "
                               "FROM Giocatori G JOIN Anagrafica A ON G.IdAna=A.IdAna "
                               "LEFT JOIN (%1) F ON F.IdGio=G.IdGio "
                               "WHERE G.Stagione=? AND G.Camp=? ORDER BY %2")
                    .arg(figuresStatement(QStringLiteral("P.Stagione=? AND P.Camp=?")), sort),
                {season, camp, season, camp});
    QList<RosterRow> rows;
    while (q.next()) {
        rows.append({field(q, 0).toInt(), text(field(q, 1)), field(q, 2), text(field(q, 3)),
                     field(q, 4), readFigures(q, 5)});
    }
    q.finish();
    return rows;
}

std::optional<PersonCard> personCard(const QString &name)
{
    QSqlQuery q = run(QStringLiteral("SELECT LuogoNas,Paese,Documento FROM Anagrafica "
                                     "WHERE Nome=? ORDER BY IdAna LIMIT 1"),
                      {name});
    if (!q.next())
        return std::nullopt;
    return PersonCard{text(field(q, 0)), text(field(q, 1)), text(field(q, 2))};
}

std::optional<SeasonData> seasonData(int idGio)
{
    // The version in the same statement, so that it is the one of the values read.
    QSqlQuery q = run(QStringLiteral("SELECT Ruolo,Peso,Altezza,Scadenza,SocPre,Squalifiche,"
                                     "V.Versione FROM Giocatori LEFT JOIN Versioni V ON "
                                     "V.Tabella='Giocatori' AND V.Chiave=IdGio "
                                     "WHERE IdGio=? LIMIT 1"),
                      {idGio});
    if (!q.next())
        return std::nullopt;
    return SeasonData{field(q, 0),
                      field(q, 1),
                      field(q, 2),
                      field(q, 3),
                      field(q, 4),
                      field(q, 5),
                      field(q, 6).toLongLong()};
}

bool saveSeasonData(int idGio, const SeasonData &v)
{
    // One statement: a missing enrolment is one that no row was written for.
    return unitOfWork([&] {
        QSqlQuery &q =
            runKept(QStringLiteral("UPDATE Giocatori SET Ruolo=COALESCE(?,Ruolo),"
                                   "Peso=?,Altezza=?,Scadenza=?,SocPre=?,Squalifiche=? "
                                   "WHERE IdGio=?"),
                    {v.role, v.weight, v.height, v.expiry, v.previousClub, v.suspensions, idGio});
        return q.numRowsAffected() > 0;
    });
}

RemoveResult removeEnrolment(int idGio)
{
    return unitOfWork([&] {
        Transaction tx;
        if (exists(QStringLiteral("SELECT 1 FROM Formazione WHERE Valid=1 AND IdGio=? LIMIT 1"),
                   {idGio}))
            return RemoveResult::InFormation;
        if (exists(QStringLiteral("SELECT 1 FROM DatiGare WHERE Valid=1 AND IdGio=? LIMIT 1"),
                   {idGio}))
            return RemoveResult::InGames;
        QSqlQuery q = run(QStringLiteral("DELETE FROM Giocatori WHERE IdGio=?"), {idGio});
        if (q.numRowsAffected() < 1)
            return RemoveResult::NotFound;
        tx.commit();
        return RemoveResult::Removed;
    });
}

} // namespace data
