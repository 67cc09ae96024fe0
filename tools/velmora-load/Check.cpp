/*
 * Compares what the store holds after a load trial with what the clients reported. check reads the
 * Modifiche entries whose Id is above a mark that historyMark took before the trial, then runs
 * three passes over them. checkChains follows each row's before and after values; checkGames
 * matches stored games, their DatiGare rows and their entry counts against the reported saves and
 * removals; checkEdits matches the token each edit wrote against the reported edits and the value
 * the row holds now. Each pass only adds to the shared Findings counters, so their order does not
 * change the totals.
 */
#include "Check.h"

#include "data/Sql.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <map>
#include <utility>

namespace load {

namespace {

// One history entry, its values before and after as the store's triggers wrote them.
struct Entry {
    QString table;
    qint64 key = 0;
    // Entries on Gare or DatiGare that carry 0 here are counted by checkGames as writes no client
    // reported.
    int game = 0; // 0: none
    std::optional<QJsonObject> before, after;
};

// A NULL column gives nullopt; any other text is parsed as JSON and its object taken, so text that
// is not a JSON object yields an empty object, not nullopt.
std::optional<QJsonObject> values(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return QJsonDocument::fromJson(v.toString().toUtf8()).object();
}

// Entries come back in Id order, which checkChains and the last-token tracking in checkEdits both
// depend on.
QList<Entry> history(qint64 from)
{
    QList<Entry> entries;
    QSqlQuery q = data::run(QStringLiteral("SELECT Tabella,Chiave,IdGara,Prima,Dopo FROM Modifiche "
                                           "WHERE Id>? ORDER BY Id"),
                            {from});
    while (q.next())
        entries << Entry{data::text(data::field(q, 0)), data::field(q, 1).toLongLong(),
                         data::field(q, 2).toInt(), values(data::field(q, 3)),
                         values(data::field(q, 4))};
    return entries;
}

// A missing Valid key reads as 0, so the row then counts as free.
bool inUse(const std::optional<QJsonObject> &row)
{
    return row && row->value(QStringLiteral("Valid")).toInt() != 0;
}

// A missing row and an empty or absent column both become "-", the placeholder the client prints
// for an empty loaded value, so the two compare as plain text.
QString shown(const std::optional<QJsonObject> &row, const QString &column)
{
    const QString v = row ? row->value(column).toString() : QString();
    return v.isEmpty() ? QStringLiteral("-") : v;
}

using RowKey = std::pair<QString, qint64>;

// Every row's entries follow on from each other: each starts from what the one before left,
// so that no write escaped the history. A game row is taken only while free.
void checkChains(const QList<Entry> &entries, Findings &f)
{
    // Pointers into entries stay valid because entries outlives this loop and is not changed.
    std::map<RowKey, const Entry *> last;
    for (const Entry &e : entries) {
        const RowKey key{e.table, e.key};
        // Two empty optionals compare equal, while an empty one and a present one do not, so a row
        // that vanished between entries also breaks its chain. The first entry of each row has
        // nothing to compare against.
        if (const auto it = last.find(key); it != last.end() && it->second->after != e.before)
            ++f.unreported;
        last[key] = &e;
        if (e.table == QLatin1String("DatiGare") && inUse(e.before) && inUse(e.after) &&
            e.before->value(QStringLiteral("IdGara")) != e.after->value(QStringLiteral("IdGara")))
            ++f.duplicated;
    }
}

void checkGames(const Club &club, const QList<Entry> &entries, const Reported &reported,
                Findings &f)
{
    // Same "SqA/SqB" form that teamOf and opponentOf build, e.g. client 2's game 7 is "C2/G7".
    QHash<int, QString> stored; // IdGara -> its teams
    QSqlQuery g =
        data::run(QStringLiteral("SELECT IdGara,SqA,SqB FROM Gare WHERE Stagione=? AND Camp=?"),
                  {club.season, club.camp});
    while (g.next())
        stored.insert(data::field(g, 0).toInt(), data::text(data::field(g, 1)) + QLatin1Char('/') +
                                                     data::text(data::field(g, 2)));
    QHash<int, QStringList> rows;
    // Min is nulled for TIT and RIS because rowsOf writes those with an empty minute, so a starter
    // reads "TIT:id:" on both sides.
    QSqlQuery r =
        data::run(QStringLiteral("SELECT IdGara,Tipo,IdGio,CASE WHEN Tipo IN ('TIT','RIS') "
                                 "THEN NULL ELSE Min END FROM DatiGare "
                                 "WHERE Valid=1 AND Stagione=? AND Camp=?"),
                  {club.season, club.camp});
    while (r.next())
        rows[data::field(r, 0).toInt()]
            << rowText(data::text(data::field(r, 1)), data::field(r, 2).toInt(),
                       data::text(data::field(r, 3)));
    QHash<int, int> written; // history entries per game
    for (const Entry &e : entries)
        if (e.table == QLatin1String("Gare") || e.table == QLatin1String("DatiGare")) {
            if (e.game)
                ++written[e.game];
            else
                ++f.unreported;
        }
    QHash<int, QStringList> removed;
    for (const RemovedEvent &e : reported.removals)
        removed[e.id] << e.row;

    QHash<int, int> timesReported;
    QSet<QString> teamsReported;
    // An IdGara reported a second time is a duplicate; the teams collected here later tell a
    // second stored copy of a reported game from a game no one reported.
    for (const SavedGame &s : reported.games) {
        teamsReported.insert(teamOf(s.client) + QLatin1Char('/') + opponentOf(s.game));
        if (++timesReported[s.id] > 1)
            ++f.duplicated;
    }
    for (const SavedGame &s : reported.games) {
        const QString teams = teamOf(s.client) + QLatin1Char('/') + opponentOf(s.game);
        // An id that is not stored at all gives an empty string here, so it counts as lost too.
        if (stored.value(s.id) != teams) {
            ++f.lost;
            continue;
        }
        const QStringList saved = rowsOf(draftOf(club, s.client, s.game));
        // rowsOf returns sorted rows and removeOne keeps that order, so sorting found is enough to
        // compare the two lists directly.
        QStringList expected = saved;
        for (const QString &row : removed.value(s.id))
            expected.removeOne(row);
        QStringList found = rows.value(s.id);
        found.sort();
        // Its row, its rows, and one entry per row freed later.
        const int entriesExpected = int(1 + saved.size() + removed.value(s.id).size());
        if (found != expected || written.value(s.id) != entriesExpected)
            ++f.halfWritten;
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!timesReported.contains(it.key())) {
            if (teamsReported.contains(it.value()))
                ++f.duplicated;
            else
                ++f.unreported;
        }
    // Rows or history of a game that is not there and that no client saved.
    QSet<int> orphans;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        orphans.insert(it.key());
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        orphans.insert(it.key());
    // Ids already stored or reported were judged above; only the rest count here.
    for (int id : orphans)
        if (!stored.contains(id) && !timesReported.contains(id))
            ++f.halfWritten;
}

void checkEdits(const Club &club, const QList<Entry> &entries, const Reported &reported,
                Findings &f)
{
    // editTargets gives the same rows and columns that the clients derive from the same club.
    std::map<RowKey, QString> columnOf;
    for (const EditTarget &t : editTargets(club))
        columnOf[{t.table, t.key}] = t.column;
    // The entries by the token that they wrote, and each row's last one.
    QHash<QString, QList<const Entry *>> byToken;
    std::map<RowKey, QString> lastToken;
    for (const Entry &e : entries) {
        // Only Anagrafica and Giocatori entries are edits; an entry on a row outside the targets
        // is a write no client reported.
        if (e.table != QLatin1String("Anagrafica") && e.table != QLatin1String("Giocatori"))
            continue;
        const auto column = columnOf.find({e.table, e.key});
        if (column == columnOf.end()) {
            ++f.unreported;
            continue;
        }
        // The token is the column's value after the entry; because entries are in Id order,
        // lastToken ends holding each row's latest.
        const QString token = shown(e.after, column->second);
        lastToken[{e.table, e.key}] = token;
        // A write that left the value as it was wrote no token: its edit shows as lost.
        if (token != shown(e.before, column->second))
            byToken[token] << &e;
    }
    QSet<QString> tokens;
    for (const Edit &e : reported.edits) {
        tokens.insert(e.token);
        const QList<const Entry *> found = byToken.value(e.token);
        // A refused or failed edit whose token reached the history all the same is unreported.
        if (!e.saved) {
            if (!found.isEmpty())
                ++f.unreported;
            continue;
        }
        // Checked in turn: no entry is lost, several are duplicated, an entry on another row is
        // lost, and an entry that did not start from the value the client loaded is unreported.
        if (found.isEmpty())
            ++f.lost;
        else if (found.size() > 1)
            ++f.duplicated;
        else if (found.front()->table != e.table || found.front()->key != e.key)
            ++f.lost;
        else if (shown(found.front()->before, columnOf[{e.table, e.key}]) != e.seen)
            ++f.unreported; // saved over a value that its client had not loaded
    }
    // Each entry whose token no client reported counts once.
    for (auto it = byToken.cbegin(); it != byToken.cend(); ++it)
        if (!tokens.contains(it.key()))
            f.unreported += int(it.value().size());
    // What the rows hold now is the last edit recorded.
    for (const auto &[row, token] : lastToken) {
        const QString key = row.first == QLatin1String("Anagrafica") ? QStringLiteral("IdAna")
                                                                     : QStringLiteral("IdGio");
        // The current value is read with the table and column from editTargets; an empty result
        // compares as "-", as in shown().
        const QString now = data::text(data::scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(columnOf[row], row.first, key),
            {row.second}));
        if ((now.isEmpty() ? QStringLiteral("-") : now) != token)
            ++f.lost;
    }
}

} // namespace

qint64 historyMark()
{
    // COALESCE gives 0 on an empty history, so check then reads every entry.
    return data::scalar(QStringLiteral("SELECT COALESCE(max(Id),0) FROM Modifiche")).toLongLong();
}

Findings check(const Club &club, qint64 historyFrom, const Reported &reported)
{
    // History is read once and shared by the three passes, all writing into f.
    const QList<Entry> entries = history(historyFrom);
    Findings f;
    checkChains(entries, f);
    checkGames(club, entries, reported, f);
    checkEdits(club, entries, reported, f);
    return f;
}

} // namespace load
