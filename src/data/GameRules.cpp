#include "data/GameRules.h"

#include <QHash>

namespace data {

QList<Misfit> impossibleEvents(const GameDraft &game)
{
    QList<Misfit> found;
    const int end = 90 + game.addedTime;
    const auto at = [](int minute) { return QString::number(minute) + QStringLiteral("°"); };
    QHash<int, int> cameOn, wentOff; // player -> minute
    for (const GameDraft::Substitution &s : game.substitutions) {
        if (wentOff.contains(s.idOut))
            found.append({s.idOut, QStringLiteral("esce al %1, ma è già uscito al %2")
                                       .arg(at(s.minute), at(wentOff.value(s.idOut)))});
        else
            wentOff.insert(s.idOut, s.minute);
        if (cameOn.contains(s.idIn))
            found.append({s.idIn, QStringLiteral("entra al %1, ma è già entrato al %2")
                                      .arg(at(s.minute), at(cameOn.value(s.idIn)))});
        else
            cameOn.insert(s.idIn, s.minute);
        if (s.minute > end)
            found.append({s.idIn, QStringLiteral("sostituzione al %1, oltre la durata della "
                                                 "gara (90 + %2)")
                                      .arg(at(s.minute))
                                      .arg(game.addedTime)});
    }
    for (const GameDraft::Goal &g : game.goals) {
        // A scorer outside the line-up is not judged: some clubs record goals only.
        const bool reserve = game.reserves.contains(g.idGio) && !game.starters.contains(g.idGio);
        if (reserve && !cameOn.contains(g.idGio))
            found.append(
                {g.idGio, QStringLiteral("rete al %1, ma non è entrato").arg(at(g.minute))});
        else if (reserve && cameOn.value(g.idGio) > g.minute)
            found.append({g.idGio, QStringLiteral("rete al %1, ma è entrato al %2")
                                       .arg(at(g.minute), at(cameOn.value(g.idGio)))});
        if (wentOff.contains(g.idGio) && wentOff.value(g.idGio) < g.minute)
            found.append({g.idGio, QStringLiteral("rete al %1, ma è uscito al %2")
                                       .arg(at(g.minute), at(wentOff.value(g.idGio)))});
        if (g.minute > end)
            found.append({g.idGio, QStringLiteral("rete al %1, oltre la durata della gara "
                                                  "(90 + %2)")
                                       .arg(at(g.minute))
                                       .arg(game.addedTime)});
    }
    return found;
}

} // namespace data
