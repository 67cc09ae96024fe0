#pragma once

#include "data/Games.h"

#include <QDate>

namespace bench {

// The game the save benchmarks write: 18 line-up rows and 3 + 3 + 2 x 2 = 10 event rows, in
// season 2030, which no demo club has, so that the new games stand apart.
inline data::GameDraft newGame(int camp = 1)
{
    data::GameDraft d;
    d.season = 2030;
    d.camp = camp;
    d.date = QDate(2030, 10, 6);
    d.teamA = QStringLiteral("VELMORA CALCIO");
    d.teamB = QStringLiteral("A.C. SANTERAMO");
    d.goalsA = 3;
    d.goalsB = 2;
    d.addedTime = 4;
    for (int i = 1; i <= 11; ++i)
        d.starters << i;
    for (int i = 12; i <= 18; ++i)
        d.reserves << i;
    d.goals = {{9, 12}, {10, 55}, {3, 88}};
    d.cards = {{4, QStringLiteral("AMM")}, {6, QStringLiteral("AMM")}, {2, QStringLiteral("ESP")}};
    d.substitutions = {{12, 1, 46}, {13, 7, 70}};
    return d;
}

} // namespace bench
