#include "data/Roster.h"

#include "data/Dialect.h"
#include "data/PlayerSeason.h"
#include "data/Sql.h"

namespace data {

// One pass over the enrolments' valid rows; the minutes by the rule that the per-game minutes
// share. Cards: each caution and sending-off in the enrolment's championship as
// "date|game|code", joined by ";", for the standing towards suspensions.
QString figuresStatement(const QString &enrolments)
{
    const QString cards = QStringLiteral(
        "CASE WHEN D.Tipo IN ('AMM','ESP') AND G.Stagione=P.Stagione AND G.Camp=P.Camp THEN "
        "COALESCE(G.Data,'')||'|'||D.IdGara||'|'||D.Tipo END");
    return QStringLiteral(
               "SELECT P.IdGio,"
               " count(*) FILTER (WHERE D.Tipo IN ('TIT','SF')) AS Pre, count(*) FILTER (WHERE "
               "D.Tipo='RETE') AS Gol,"
               " count(*) FILTER (WHERE D.Tipo='AMM') AS Amm, count(*) FILTER (WHERE "
               "D.Tipo='ESP') AS Esp,"
               " count(*) FILTER (WHERE D.Tipo='SA') AS Sa, count(*) FILTER (WHERE D.Tipo='SF') "
               "AS Sf, %1 AS Minuti, %2 AS Cartellini "
               "FROM Giocatori P JOIN DatiGare D ON D.IdGio=P.IdGio JOIN Gare G ON "
               "G.IdGara=D.IdGara WHERE (%3) AND D.Valid=1 GROUP BY P.IdGio")
        .arg(minutesAggregate(),
             (isServer() ? QStringLiteral("string_agg(%1,';')")
                         : QStringLiteral("group_concat(%1,';')"))
                 .arg(cards),
             enrolments);
}

namespace {

QList<CardEvent> cardsOf(const QString &joined)
{
    QList<CardEvent> cards;
    for (const QString &card : joined.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = card.split(QLatin1Char('|'));
        if (parts.size() == 3)
            cards.append({parts[0], parts[1].toInt(), parts[2] == QLatin1String("ESP")});
    }
    return cards;
}

} // namespace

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
    // With them, what the roster marks beside the figures: the certificate's expiry, and for
    // the standing towards suspensions the thresholds and the championship's last game.
    QSqlQuery &q =
        runKept(QStringLiteral("SELECT G.IdGio,Nome,DataNas,Ruolo,Squalifiche,"
                               "F.Pre,F.Gol,F.Amm,F.Esp,F.Sa,F.Sf,F.Minuti,F.Cartellini,C.Scadenza,"
                               "(SELECT Ammonizioni FROM Soglie WHERE IdCamp=?),"
                               "(SELECT IdGara FROM Gare WHERE Stagione=? AND Camp=? "
                               "ORDER BY Data DESC NULLS LAST,IdGara DESC LIMIT 1) "
                               "FROM Giocatori G JOIN Anagrafica A ON G.IdAna=A.IdAna "
                               "LEFT JOIN Certificati C ON C.IdAna=G.IdAna "
                               "LEFT JOIN (%1) F ON F.IdGio=G.IdGio "
                               "WHERE G.Stagione=? AND G.Camp=? ORDER BY %2")
                    .arg(figuresStatement(QStringLiteral("P.Stagione=? AND P.Camp=?")), sort),
                {camp, season, camp, season, camp, season, camp});
    QList<RosterRow> rows;
    while (q.next()) {
        RosterRow row;
        row.idGio = field(q, 0).toInt();
        row.name = text(field(q, 1));
        row.born = field(q, 2);
        row.role = text(field(q, 3));
        row.suspensions = field(q, 4);
        row.figures = readFigures(q, 5);
        row.standing = standing(cardsOf(text(field(q, 12))), thresholdsOrDefault(field(q, 14)),
                                field(q, 15).toInt());
        row.certificate = QDate::fromString(text(field(q, 13)), Qt::ISODate);
        rows.append(row);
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
