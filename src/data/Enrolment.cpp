#include "data/Enrolment.h"

#include "data/Sql.h"

namespace data {

QList<Candidate> enrolmentCandidates(int season, int camp)
{
    QList<Candidate> result;
    QSqlQuery q = run(QStringLiteral("SELECT IdAna,Nome FROM Anagrafica A "
                                     "WHERE NOT EXISTS (SELECT 1 FROM Giocatori G "
                                     "WHERE G.IdAna=A.IdAna AND Stagione=? AND Camp=?) "
                                     "ORDER BY Nome NULLS FIRST"),
                      {season, camp});
    while (q.next())
        result.append({field(q, 0).toInt(), text(field(q, 1))});
    return result;
}

int enrol(int idAna, int season, int camp)
{
    // IdGio is given explicitly so that a store made by other tools, where it is no row
    // key, still numbers its players.
    const QString insert = QStringLiteral("INSERT INTO Giocatori (IdGio,IdAna,Stagione,Camp) "
                                          "VALUES (%1,?,?,?) RETURNING IdGio")
                               .arg(dialect().newNumber(QStringLiteral("Giocatori")));
    return unitOfWork([&] { return keptScalar(insert, {idAna, season, camp}).toInt(); });
}

} // namespace data
