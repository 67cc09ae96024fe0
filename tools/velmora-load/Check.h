#pragma once

#include "Report.h"
#include "Trial.h"

namespace load {

// What the store holds after the clients, against what they said they did.
struct Findings {
    // A save reported as done that is not in the store (a game, an edit's value, a removal).
    int lost = 0;
    // A game stored twice, a game number reported twice, a game row taken while in use, an
    // edit recorded twice.
    int duplicated = 0;
    // A game whose rows, or whose history, are not exactly those of its one save.
    int halfWritten = 0;
    // A save that went over a change it had not loaded, a save reported refused that is
    // there all the same, a write no client reported, a break in a row's history.
    int unreported = 0;
};

// The history from Modifiche's entry after historyFrom on belongs to the trial.
Findings check(const Club &club, qint64 historyFrom, const Reported &reported);

// The last history entry before the trial.
qint64 historyMark();

} // namespace load
