/*
 * Reads and writes persons in Anagrafica, along with the season texts kept on their enrolment rows
 * in Giocatori (clothing, injuries, treatments) and their Versioni counters. Every season text is
 * read and written through seasonRow, which picks the lowest IdGio for a season and person, so a
 * read and the save that follows always touch the same row. savePerson puts the person's insert or
 * update, the clothing and a photo kept in the store into one transaction; a photo kept outside
 * the store is written only after that transaction.
 */
#include "data/Persons.h"

#include "data/Photos.h"
#include "data/Sql.h"

namespace data {

namespace {
// The enrolment row that holds a person's season texts.
const QString seasonRow = QStringLiteral("SELECT IdGio FROM Giocatori WHERE Stagione=? AND IdAna=?"
                                         " ORDER BY IdGio"
                                         " LIMIT 1");

// A write that matched no row gives false here instead of an error.
bool updated(const QSqlQuery &q)
{
    return q.numRowsAffected() > 0;
}
} // namespace

QStringList personNames()
{
    QStringList names;
    const QString sql = QStringLiteral("SELECT Nome FROM Anagrafica ORDER BY Nome NULLS FIRST");
    QSqlQuery q = run(sql);
    while (q.next())
        names << text(field(q, 0));
    return names;
}

QSet<int> personNumbers()
{
    QSet<int> numbers;
    QSqlQuery q = run(QStringLiteral("SELECT IdAna FROM Anagrafica"));
    while (q.next())
        numbers.insert(field(q, 0).toInt());
    return numbers;
}

bool isEnrolled(const QString &name)
{
    return exists(QStringLiteral("SELECT 1 FROM Giocatori G,Anagrafica A "
                                 "WHERE G.IdAna=A.IdAna AND A.Nome=? LIMIT 1"),
                  {name});
}

// Among persons with the same name, the lowest IdAna is taken. The certificates are deleted before
// the person, in one transaction; enrolment rows are not touched here.
std::optional<int> deletePerson(const QString &name)
{
    Transaction t;
    const QVariant id = scalar(
        QStringLiteral("SELECT IdAna FROM Anagrafica WHERE Nome=? ORDER BY IdAna LIMIT 1"), {name});
    if (id.isNull())
        return std::nullopt;
    run(QStringLiteral("DELETE FROM Certificati WHERE IdAna=?"), {id});
    run(QStringLiteral("DELETE FROM Anagrafica WHERE IdAna=?"), {id});
    t.commit();
    return id.toInt();
}

// A LEFT JOIN, so a person with no Versioni row is still found; the null version then reads as 0.
std::optional<Person> findPerson(const QString &name)
{
    // The version in the same statement, so that it is the one of the values read.
    QSqlQuery q = run(QStringLiteral("SELECT IdAna,Nome,DataNas,LuogoNas,Paese,Documento,"
                                     "V.Versione FROM Anagrafica LEFT JOIN Versioni V ON "
                                     "V.Tabella='Anagrafica' AND V.Chiave=IdAna "
                                     "WHERE Nome=? ORDER BY IdAna LIMIT 1"),
                      {name});
    if (!q.next())
        return std::nullopt;
    Person person{field(q, 0).toInt(), text(field(q, 1)), field(q, 2),
                  field(q, 3),         field(q, 4),       field(q, 5)};
    person.version = field(q, 6).toLongLong();
    return person;
}

std::optional<QString> personName(int idAna)
{
    QSqlQuery q = run(QStringLiteral("SELECT Nome FROM Anagrafica WHERE IdAna=?"), {idAna});
    if (!q.next())
        return std::nullopt;
    return text(field(q, 0));
}

// On an empty table Max gives NULL, which reads as 0, so the first number is 1; with 41 as the
// greatest, the next is 42.
int nextPersonNumber()
{
    return scalar(QStringLiteral("SELECT Max(IdAna) FROM Anagrafica")).toInt() + 1;
}

// The person's own row is left out, so keeping one's own name is no clash; because of lower(),
// "Rossi" counts as taken when another row holds "rossi".
bool nameTakenByOther(const QString &name, int idAna)
{
    // lower() folds the same letters on both engines.
    const QString sql = QStringLiteral("SELECT 1 FROM Anagrafica WHERE IdAna<>? AND "
                                       "lower(Nome)=lower(?) LIMIT 1");
    return exists(sql, {idAna, name});
}

bool updatePerson(const Person &p)
{
    QSqlQuery q = run(QStringLiteral("UPDATE Anagrafica SET Nome=?,DataNas=?,LuogoNas=?,Paese=?,"
                                     "Documento=? WHERE IdAna=?"),
                      {p.name, p.born, p.place, p.country, p.document, p.idAna});
    return updated(q);
}

// The new number is written into the SQL text while the values are bound; RETURNING gives back the
// number actually stored.
int insertPerson(const Person &p)
{
    // The number is given explicitly, so that a store whose IdAna is no row key still
    // numbers its persons; on a file it is greatest + 1, which the photo naming relies on.
    return keptScalar(QStringLiteral("INSERT INTO Anagrafica (IdAna,Nome,DataNas,LuogoNas,Paese,"
                                     "Documento) VALUES (%1,?,?,?,?,?) RETURNING IdAna")
                          .arg(dialect().newNumber(QStringLiteral("Anagrafica"))),
                      {p.name, p.born, p.place, p.country, p.document})
        .toInt();
}

std::optional<QVariant> seasonClothing(int idAna, int season)
{
    QSqlQuery q =
        run(QStringLiteral("SELECT Vestiario FROM Giocatori WHERE IdGio=(%1)").arg(seasonRow),
            {season, idAna});
    if (!q.next())
        return std::nullopt;
    return field(q, 0);
}

bool saveSeasonClothing(int idAna, int season, const QVariant &clothing)
{
    // The bound values follow the placeholders in order: clothing first for the outer ?, then
    // season and idAna for the ones in seasonRow.
    QSqlQuery q =
        run(QStringLiteral("UPDATE Giocatori SET Vestiario=? WHERE IdGio=(%1)").arg(seasonRow),
            {clothing, season, idAna});
    return updated(q);
}

std::optional<MedicalRecord> medicalRecord(int idAna, int season)
{
    QSqlQuery q = run(QStringLiteral("SELECT Infortuni,Cure,IdGio,V.Versione FROM Giocatori "
                                     "LEFT JOIN Versioni V ON V.Tabella='Giocatori' AND "
                                     "V.Chiave=IdGio WHERE IdGio=(%1)")
                          .arg(seasonRow),
                      {season, idAna});
    if (!q.next())
        return std::nullopt;
    // A missing Versioni row gives version 0, as in findPerson.
    return MedicalRecord{field(q, 0), field(q, 1), field(q, 2).toInt(), field(q, 3).toLongLong()};
}

bool saveMedicalRecord(int idAna, int season, const MedicalRecord &record)
{
    QSqlQuery q = run(
        QStringLiteral("UPDATE Giocatori SET Infortuni=?,Cure=? WHERE IdGio=(%1)").arg(seasonRow),
        {record.injuries, record.treatments, season, idAna});
    return updated(q);
}

PersonSaved savePerson(const PersonDraft &draft, QString *photoFailure)
{
    // Captured by reference, so the number of a new person set inside the unit is still there for
    // the photo after it; it is set again from the draft at the start of the lambda.
    int idAna = draft.person.idAna;
    const PersonSaved saved = unitOfWork([&] {
        Transaction transaction;
        idAna = draft.person.idAna;
        if (draft.isNew)
            idAna = insertPerson(draft.person);
        else if (!updatePerson(draft.person))
            return PersonSaved::PersonMissing;
        bool clothingSaved = true;
        if (draft.clothing)
            clothingSaved = saveSeasonClothing(idAna, draft.season, *draft.clothing);
        // A photo kept in the store is part of the person's transaction.
        if (draft.isNew && photosInStore())
            writeNewPersonPhoto(idAna, draft.photo);
        // The person stays written when only the enrolment has gone.
        transaction.commit();
        return clothingSaved ? PersonSaved::Saved : PersonSaved::ClothingMissing;
    });
    // A photo kept outside the store is written only after the transaction. Its failure text goes
    // to photoFailure when the caller passes one; a failure here does not change the saved result.
    if (saved != PersonSaved::PersonMissing && draft.isNew && !photosInStore()) {
        const QString failed = writeNewPersonPhoto(idAna, draft.photo);
        if (photoFailure)
            *photoFailure = failed;
    }
    return saved;
}

} // namespace data
