/*
 * Reads and writes games in Gare and their rows in DatiGare: line-ups, goals, cards and
 * substitutions, each tagged by a code. Rows are not deleted here but freed by setting Valid to 0,
 * and the DatiGare readers here take only Valid=1 rows. Every write runs inside unitOfWork, with a
 * Transaction wherever several statements must stand or fall together. gameSheet reads a game's
 * header, events and version in one statement, and gamesTable builds on it.
 */
#include "data/Games.h"

#include "core/Dates.h"
#include "data/RowReuse.h"
#include "data/Sql.h"

namespace data {

QSqlQuery gamesQuery(int season, int camp)
{
    return run(QStringLiteral("SELECT IdGara,Data,SqA,SqB,GolA,GolB FROM Gare "
                              "WHERE Stagione=? AND Camp=? ORDER BY Data NULLS FIRST,IdGara"),
               {season, camp});
}

bool deleteGame(int idGara)
{
    // The rows are freed before the game is removed, in one transaction, so a failure leaves both
    // as they were. The DELETE's affected count tells whether the game existed.
    return unitOfWork([&] {
        Transaction tx;
        run(QStringLiteral("UPDATE DatiGare SET Valid=0 WHERE IdGara=?"), {idGara});
        QSqlQuery q = run(QStringLiteral("DELETE FROM Gare WHERE IdGara=?"), {idGara});
        const bool found = q.numRowsAffected() > 0;
        tx.commit();
        return found;
    });
}

namespace {
// Drains the kept query and finishes it, releasing its results before returning.
QList<GamePlayer> gamePlayers(QSqlQuery &q)
{
    QList<GamePlayer> players;
    while (q.next())
        players.append({field(q, 0).toInt(), text(field(q, 1)), text(field(q, 2))});
    q.finish();
    return players;
}
} // namespace

// The joins drop any row whose player has no Giocatori or Anagrafica entry. Players with the same
// name come in the order their rows were written.
QList<GamePlayer> gameLineupPlayers(int idGara, int season, int camp)
{
    return gamePlayers(runKept(
        QStringLiteral("SELECT D.IdGio,Nome,Tipo FROM Anagrafica A,Giocatori G,DatiGare D "
                       "WHERE G.IdAna=A.IdAna AND G.IdGio=D.IdGio "
                       "AND D.Stagione=? AND D.Camp=? AND D.IdGara=? AND D.Valid=1 "
                       "AND (D.Tipo='TIT' OR D.Tipo='RIS') ORDER BY Nome NULLS FIRST,D.rowid"),
        {season, camp, idGara}));
}

QList<GamePlayer> formationPlayers(int season, int camp)
{
    return gamePlayers(runKept(
        QStringLiteral("SELECT F.IdGio,Nome,F.Tipo FROM Giocatori G,Anagrafica A,Formazione F "
                       "WHERE F.Valid=1 AND G.Stagione=? AND G.Camp=? "
                       "AND F.IdGio=G.IdGio AND G.IdAna=A.IdAna ORDER BY Nome NULLS FIRST,F.rowid"),
        {season, camp}));
}

namespace {
// Shared by gameHeader and gameSheet, so headerOf finds the same six columns at positions 0 to 5
// in both.
const QString headerColumns = QStringLiteral("Data,SqA,SqB,GolA,GolB,Recupero");

GameHeader headerOf(const QSqlQuery &q)
{
    return GameHeader{field(q, 0), field(q, 1), field(q, 2), field(q, 3), field(q, 4), field(q, 5)};
}

// The valid rows of a game with the player's name, in the order the editor shows them.
const QString eventsOf = QStringLiteral("SELECT D.Tipo,D.Min,D.IdGio,A.Nome,D.rowid AS r "
                                        "FROM DatiGare D,Giocatori G,Anagrafica A "
                                        "WHERE D.IdGio=G.IdGio AND G.IdAna=A.IdAna "
                                        "AND D.IdGara=? AND D.Valid=1");
const QString eventOrder = QStringLiteral(" ORDER BY E.Min NULLS FIRST,E.Tipo NULLS FIRST,E.r");

// from is 0 for gameEvents and 6 for gameSheet, where the six header columns come first.
GameEvent eventAt(const QSqlQuery &q, int from)
{
    return {text(field(q, from)), field(q, from + 1), field(q, from + 2).toInt(),
            text(field(q, from + 3))};
}
} // namespace

std::optional<GameHeader> gameHeader(int idGara)
{
    QSqlQuery &q = runKept(
        QStringLiteral("SELECT %1 FROM Gare WHERE IdGara=? LIMIT 1").arg(headerColumns), {idGara});
    std::optional<GameHeader> header;
    if (q.next())
        header = headerOf(q);
    q.finish();
    return header;
}

QList<GameEvent> gameEvents(int idGara)
{
    QSqlQuery &q =
        runKept(QStringLiteral("SELECT * FROM (%1) AS E").arg(eventsOf) + eventOrder, {idGara});
    QList<GameEvent> events;
    while (q.next())
        events.append(eventAt(q, 0));
    q.finish();
    return events;
}

// The game's columns repeat on each of its rows: one statement, one round trip to the server.
std::optional<GameSheet> gameSheet(int idGara)
{
    // The version in the same statement, so that it is the one of the rows read.
    QSqlQuery &q = runKept(QStringLiteral("SELECT H.*,E.Tipo,E.Min,E.IdGio,E.Nome,"
                                          "(SELECT Versione FROM Versioni WHERE Tabella='Gare' "
                                          "AND Chiave=?) FROM (SELECT %1 FROM Gare WHERE "
                                          "IdGara=? LIMIT 1) AS H LEFT JOIN (%2) AS E ON 1=1")
                                   .arg(headerColumns, eventsOf) +
                               eventOrder,
                           {idGara, idGara, idGara});
    // The six header columns come first, then Tipo, Min, IdGio and Nome at 6 to 9, and the version
    // at 10. idGara is bound three times: for the version, the header and the events. A missing
    // game gives no row and so nothing, while the join on 1=1 gives a game without events one row.
    std::optional<GameSheet> sheet;
    while (q.next()) {
        // The header and version are taken from the first row only, since every row repeats them.
        // With no Versioni row the version reads as 0.
        if (!sheet)
            sheet = GameSheet{headerOf(q), {}, field(q, 10).toLongLong()};
        if (!field(q, 8).isNull()) // Null on the one row of a game without events
            sheet->events.append(eventAt(q, 6));
    }
    q.finish();
    return sheet;
}

// Works in two passes. First every "SA" row, in the events' order, becomes a substitution with no
// one coming on. Then each "SF" row fills the first of them at its minute that still has no one; a
// missing minute counts as 0. With "SA" rows for A and B at 60 and "SF" rows for C and D at 60, A
// pairs with C and B with D.
QList<Substitution> substitutions(const QList<GameEvent> &events)
{
    QList<Substitution> list;
    const auto minuteOf = [](const GameEvent &e) {
        return e.minute.isNull() ? 0 : e.minute.toInt();
    };
    for (const GameEvent &e : events)
        if (e.tipo == QLatin1String("SA"))
            list.append({minuteOf(e), 0, QString(), e.idGio, e.name});
    for (const GameEvent &e : events) {
        if (e.tipo != QLatin1String("SF"))
            continue;
        for (Substitution &s : list) {
            if (s.minute == minuteOf(e) && s.idIn == 0) {
                s.idIn = e.idGio;
                s.nameIn = e.name;
                break;
            }
        }
    }
    return list;
}

// One query lists the games, then gameSheet reads each game with a statement of its own. Dates
// that core::parseGameDate accepts are reformatted; the others are shown as stored.
QList<QStringList> gamesTable(int season, int camp)
{
    QList<QStringList> rows{{"Data", "Squadra 1", "Squadra 2", "Gol 1", "Gol 2", "Recupero",
                             "Evento", "Minuto", "Giocatore", "Sostituito"}};
    QSqlQuery games = gamesQuery(season, camp);
    struct Game {
        int id;
        QStringList cells;
    };
    QList<Game> list;
    while (games.next()) {
        const QString stored = text(field(games, 1));
        const QDate date = core::parseGameDate(stored);
        list.append({field(games, 0).toInt(),
                     {date.isValid() ? core::formatDate(date) : stored, text(field(games, 2)),
                      text(field(games, 3)), text(field(games, 4)), text(field(games, 5))}});
    }
    for (Game &game : list) {
        const std::optional<GameSheet> sheet = gameSheet(game.id);
        // A game removed since the list was read has no sheet, so it gets a blank added time and
        // no events.
        game.cells << (sheet ? text(sheet->header.addedTime) : QString());
        const QList<GameEvent> events = sheet ? sheet->events : QList<GameEvent>();
        const QList<Substitution> subs = substitutions(events);
        qsizetype nextSub = 0;
        bool any = false;
        for (const GameEvent &e : events) {
            const QString minute =
                e.minute.isNull() ? QString() : QString::number(e.minute.toInt());
            QStringList event;
            if (e.tipo == QLatin1String("RETE"))
                event = {QStringLiteral("Rete"), minute, e.name, QString()};
            else if (e.tipo == QLatin1String("AMM"))
                event = {QStringLiteral("Ammonizione"), minute, e.name, QString()};
            else if (e.tipo == QLatin1String("ESP"))
                event = {QStringLiteral("Espulsione"), minute, e.name, QString()};
            else if (e.tipo == QLatin1String("SA") && nextSub < subs.size()) {
                // The substitutions were built from the "SA" rows in this same order, so the nth
                // "SA" event takes the nth substitution. "SF", "TIT" and "RIS" rows fall through
                // to the continue.
                const Substitution &s = subs.at(nextSub++);
                event = {QStringLiteral("Sostituzione"), minute, s.nameIn, s.nameOut};
            } else
                continue;
            rows << game.cells + event;
            any = true;
        }
        // A game with no shown event still gets a row, with its event cells blank.
        if (!any)
            rows << game.cells + QStringList{QString(), QString(), QString(), QString()};
    }
    return rows;
}

namespace {
// Finding the row and freeing it is one statement: nobody can take the row in between.
bool freeFirstEvent(int idGara, int idGio, const QString &tipo, std::optional<int> minute)
{
    // The inner ORDER BY rowid picks the earliest written matching row, and only that row is
    // freed. COALESCE lets a row without a minute match minute 0.
    QString sql = QStringLiteral("UPDATE DatiGare SET Valid=0 WHERE Valid=1 AND rowid=(SELECT "
                                 "rowid FROM DatiGare WHERE Valid=1 AND IdGara=? AND IdGio=? "
                                 "AND Tipo=?");
    QVariantList values{idGara, idGio, tipo};
    if (minute) {
        sql += QStringLiteral(" AND COALESCE(Min,0)=?");
        values << *minute;
    }
    QSqlQuery &q = runKept(sql + QStringLiteral(" ORDER BY rowid LIMIT 1)"), values);
    return q.numRowsAffected() > 0;
}
} // namespace

bool freeGameEvent(int idGara, int idGio, const QString &tipo, std::optional<int> minute)
{
    // A single statement, so no Transaction is opened.
    return unitOfWork([&] { return freeFirstEvent(idGara, idGio, tipo, minute); });
}

void writeSubstitution(const GameKey &game, int idIn, int idOut, int minute)
{
    unitOfWork([&] {
        Transaction tx;
        // Both rows carry the same minute, which is what substitutions pairs them by.
        writeGameEvents(
            {{{game.idGara, game.season, game.camp, idIn, QStringLiteral("SF")}, minute},
             {{game.idGara, game.season, game.camp, idOut, QStringLiteral("SA")}, minute}});
        tx.commit();
    });
}

std::pair<bool, bool> freeSubstitution(int idGara, int idIn, int idOut, int minute)
{
    return unitOfWork([&] {
        Transaction tx;
        // Both rows are looked for even when the first is missing, and the transaction commits
        // either way, so freeing one row alone is kept.
        const bool in = freeFirstEvent(idGara, idIn, QStringLiteral("SF"), minute);
        const bool out = freeFirstEvent(idGara, idOut, QStringLiteral("SA"), minute);
        tx.commit();
        return std::pair{in, out};
    });
}

namespace {
QVariantList headerValues(const GameDraft &d)
{
    // The order matches the columns of both the insert and the update, and updateGame appends
    // idGara for its WHERE.
    return {d.season, d.camp,     core::storeDate(d.date), d.teamA, d.teamB, d.goalsA,
            d.goalsB, d.addedTime};
}
} // namespace

int insertGame(const GameDraft &d)
{
    // Numbered explicitly, also where another tool made IdGara no row key, and past every
    // number that game rows still carry: a new game never inherits an old game's rows.
    const QString insertHeader = QStringLiteral("INSERT INTO Gare (IdGara,Stagione,Camp,Data,"
                                                "SqA,SqB,GolA,GolB,Recupero) VALUES "
                                                "(%1,?,?,?,?,?,?,?,?) RETURNING IdGara")
                                     .arg(dialect().newNumber(QStringLiteral("Gare")));
    return unitOfWork([&] {
        Transaction tx;
        // The header is inserted in the same transaction as the rows, which carry the id it
        // returns, so a failure leaves neither.
        const int id = keptScalar(insertHeader, headerValues(d)).toInt();
        QList<EventRow> rows;
        const auto add = [&](int idGio, const QString &tipo, const QVariant &minute) {
            rows.append({{id, d.season, d.camp, idGio, tipo}, minute});
        };
        // Cards get no minute, and each substitution adds its "SF" row before its "SA" row.
        for (int idGio : d.starters)
            add(idGio, QStringLiteral("TIT"), QVariant());
        for (int idGio : d.reserves)
            add(idGio, QStringLiteral("RIS"), QVariant());
        for (const GameDraft::Goal &g : d.goals)
            add(g.idGio, QStringLiteral("RETE"), g.minute);
        for (const GameDraft::Card &c : d.cards)
            add(c.idGio, c.tipo, QVariant());
        for (const GameDraft::Substitution &s : d.substitutions) {
            add(s.idIn, QStringLiteral("SF"), s.minute);
            add(s.idOut, QStringLiteral("SA"), s.minute);
        }
        writeGameEvents(rows);
        tx.commit();
        return id;
    });
}

bool updateGame(int idGara, const GameDraft &d)
{
    QVariantList values = headerValues(d);
    values << idGara;
    return unitOfWork([&] {
        QSqlQuery &q = runKept(QStringLiteral("UPDATE Gare SET Stagione=?,Camp=?,Data=?,SqA=?,"
                                              "SqB=?,GolA=?,GolB=?,Recupero=? WHERE IdGara=?"),
                               values);
        return q.numRowsAffected() > 0;
    });
}

} // namespace data
