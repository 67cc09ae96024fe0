/*
 * Checks a game draft for events that cannot have happened. Substitutions are walked first, in
 * draft order, keeping the minute at which each player first came on and first went off. Goals are
 * then checked against those minutes, so goals may come in any order. Each finding carries its
 * list and its index in the draft.
 */
#include "data/GameRules.h"

#include "core/Numbers.h"

#include <QHash>

namespace data {

QList<Misfit> impossibleEvents(const GameDraft &game)
{
    QList<Misfit> found;
    // With addedTime 4, an event at minute 94 passes and one at minute 95 is reported.
    const int end = 90 + game.addedTime;
    const auto at = [](int minute) { return core::atMinute(minute); };
    const QString pastTheEnd = QStringLiteral("%1 %2, oltre la durata della gara (90 + %3)");
    QHash<int, int> cameOn, wentOff; // player -> minute
    for (int i = 0; i < game.substitutions.size(); ++i) {
        const GameDraft::Substitution &s = game.substitutions.at(i);
        const auto misfit = [&](int idGio, const QString &what) {
            found.append({Misfit::Event::Substitution, i, idGio, what});
        };
        // Only the first minute is kept; a repeat is reported against it and not stored.
        if (wentOff.contains(s.idOut))
            misfit(s.idOut, QStringLiteral("esce %1, ma è già uscito %2")
                                .arg(at(s.minute), at(wentOff.value(s.idOut))));
        else
            wentOff.insert(s.idOut, s.minute);
        if (cameOn.contains(s.idIn))
            misfit(s.idIn, QStringLiteral("entra %1, ma è già entrato %2")
                               .arg(at(s.minute), at(cameOn.value(s.idIn))));
        else
            cameOn.insert(s.idIn, s.minute);
        // A substitution past the end is reported against the player coming on.
        if (s.minute > end)
            misfit(
                s.idIn,
                pastTheEnd.arg(QStringLiteral("sostituzione"), at(s.minute)).arg(game.addedTime));
    }
    for (int i = 0; i < game.goals.size(); ++i) {
        const GameDraft::Goal &g = game.goals.at(i);
        const auto misfit = [&](const QString &what) {
            found.append({Misfit::Event::Goal, i, g.idGio, what});
        };
        // A scorer outside the line-up is not judged: some clubs record goals only.
        const bool reserve = game.reserves.contains(g.idGio) && !game.starters.contains(g.idGio);
        if (reserve && !cameOn.contains(g.idGio))
            misfit(QStringLiteral("rete %1, ma non è entrato").arg(at(g.minute)));
        else if (reserve && cameOn.value(g.idGio) > g.minute)
            misfit(QStringLiteral("rete %1, ma è entrato %2")
                       .arg(at(g.minute), at(cameOn.value(g.idGio))));
        if (wentOff.contains(g.idGio) && wentOff.value(g.idGio) < g.minute)
            misfit(QStringLiteral("rete %1, ma è uscito %2")
                       .arg(at(g.minute), at(wentOff.value(g.idGio))));
        if (g.minute > end)
            misfit(pastTheEnd.arg(QStringLiteral("rete"), at(g.minute)).arg(game.addedTime));
    }
    return found;
}

} // namespace data
