/*
 * Reads one person's career as one row per enrolment, ordered by season. Each row holds the
 * championship, its name if any, the suspensions and the figures computed by the roster's
 * statement.
 */
#include "data/Career.h"

#include "data/Sql.h"

namespace data {

// idAna is bound twice: first for the P.IdAna=? filter inside the figures subquery, whose
// placeholder comes first in the text, then for the outer WHERE.
QList<CareerRow> career(int idAna)
{
    // The roster's own figures statement over all of the person's enrolments: one trip.
    QSqlQuery &q = runKept(QStringLiteral("SELECT G.Stagione,G.Camp,C.Nome,G.Squalifiche,"
                                          "F.Pre,F.Gol,F.Amm,F.Esp,F.Sa,F.Sf,F.Minuti "
                                          "FROM Giocatori G LEFT JOIN Campionati C ON C.Id=G.Camp "
                                          "LEFT JOIN (%1) F ON F.IdGio=G.IdGio "
                                          "WHERE G.IdAna=? ORDER BY G.Stagione,G.Camp,G.IdGio")
                               .arg(figuresStatement(QStringLiteral("P.IdAna=?"))),
                           {idAna, idAna});
    QList<CareerRow> rows;
    while (q.next())
        rows.append({field(q, 0).toInt(), field(q, 1).toInt(), text(field(q, 2)), field(q, 3),
                     readFigures(q, 4)});
    q.finish();
    return rows;
}

} // namespace data
