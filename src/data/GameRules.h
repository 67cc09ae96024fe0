#pragma once

#include "data/Games.h"

#include <QList>
#include <QString>

namespace data {

// An event of a game that no game could have had, with what is wrong in the user's words
// (the player's name goes in front).
struct Misfit {
    enum class Event { Goal, Substitution };
    Event event = Event::Goal;
    int index = 0; // in the draft's goals or substitutions
    int idGio = 0;
    QString what;
};

// What in the draft cannot have happened: a starter going off twice, a reserve coming on
// twice, a goal by a reserve before he came on or by a player after he went off, an
// event after the added time. Cards are not judged: the bench can be cautioned too.
// Only players of the line-up are judged.
QList<Misfit> impossibleEvents(const GameDraft &game);

} // namespace data
