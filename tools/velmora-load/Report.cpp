/*
 * Turns each client's output lines into the Reported lists and counters that check compares with
 * the store, adding every client into the same Reported.
 */
#include "Report.h"

#include "Trial.h"

namespace load {

int Reported::saves() const
{
    // Every reported game and removal counts, but only saved edits; refused and failed ones are
    // not saves.
    int n = int(games.size() + removals.size());
    for (const Edit &e : edits)
        n += e.saved ? 1 : 0;
    return n;
}

void readReport(const QByteArray &lines, int client, Reported &into)
{
    for (const QByteArray &line : lines.split('\n')) {
        // Lines are split on single spaces, so a line with the wrong word count for its kind, such
        // as "game 12", counts as unreadable; the empty piece after the last newline is skipped.
        const QStringList w = QString::fromUtf8(line).split(QLatin1Char(' '));
        const QString what = w.value(0);
        if (what.isEmpty())
            continue;
        if (what == QLatin1String("game") && w.size() == 3) {
            into.games << SavedGame{w.at(1).toInt(), client, w.at(2).toInt()};
        } else if (what == QLatin1String("game-failed")) {
            ++into.failedGames;
        } else if (what == QLatin1String("removed") && w.size() == 5) {
            into.removals << RemovedEvent{
                w.at(1).toInt(), rowOf(Removal{w.at(2), w.at(3).toInt(), w.at(4).toInt()})};
        } else if (what == QLatin1String("remove-failed")) {
            ++into.failedRemovals;
        } else if (what == QLatin1String("edit") && w.size() == 5) {
            into.edits << Edit{w.at(1), w.at(2).toLongLong(), w.at(3), w.at(4), true};
        } else if ((what == QLatin1String("refused") || what == QLatin1String("edit-failed")) &&
                   w.size() == 4) {
            into.edits << Edit{w.at(1), w.at(2).toLongLong(), w.at(3), QString(), false};
        } else {
            ++into.unreadable;
        }
    }
}

} // namespace load
