#include "data/Championships.h"

#include "data/Sql.h"

namespace data {

QList<Championship> championships()
{
    QList<Championship> result;
    QSqlQuery q = run(QStringLiteral("SELECT Id,Nome FROM Campionati ORDER BY Id"));
    while (q.next())
        result.append({field(q, 0).toInt(), text(field(q, 1))});
    return result;
}

int addChampionship(const QString &name)
{
    // Games survive their championship's deletion: a new championship takes a number that
    // no game or enrolment still carries, or those games would reappear under it.
    return scalar(QStringLiteral("INSERT INTO Campionati (Id,Nome) VALUES (%1,?) RETURNING Id")
                      .arg(dialect().newNumber(QStringLiteral("Campionati"))),
                  {name})
        .toInt();
}

bool championshipInUse(int id)
{
    return exists(QStringLiteral("SELECT 1 FROM Giocatori WHERE Camp=? LIMIT 1"), {id});
}

bool deleteChampionship(int id)
{
    // Its settings go with it: a later championship given the same number starts afresh.
    return unitOfWork([&] {
        Transaction tx;
        run(QStringLiteral("DELETE FROM Soglie WHERE IdCamp=?"), {id});
        QSqlQuery q = run(QStringLiteral("DELETE FROM Campionati WHERE Id=?"), {id});
        const bool found = q.numRowsAffected() > 0;
        tx.commit();
        return found;
    });
}

} // namespace data
