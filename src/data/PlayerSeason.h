#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace data {

// The minutes rule, as one aggregate over a player's valid rows D in their games G: 90 for
// each start and each coming on, less 90 for each going off, plus added time minus minute for
// each coming on and the minute of each going off. The roster's figures and the per-game
// minutes are both this very expression, so the games always add up to the roster's total.
QString minutesAggregate();

// One game of a player's season, with what he did in it.
struct GameMinutes {
    int idGara = 0;
    QDate date; // invalid when none is stored
    QString teamA, teamB;
    QVariant goalsA, goalsB; // Null where not stored
    int possible = 90;       // 90 plus the added time
    int minutes = 0;         // 0 when he did not play
    int goals = 0;
    int cautions = 0;
    int sendingsOff = 0;
};

struct PlayerSeason {
    QList<GameMinutes> games; // by date, then as entered
    QString ourTeam;          // the team of most of the games; empty when no team stands out
    int minutes() const;
    int possible() const;
};

// Every game of the enrolment's season and championship with the player's minutes in it.
// A game of another selection where the enrolment has rows comes too, so that the sum is the
// roster's figure whatever the rows say. Throws DbError.
PlayerSeason playerSeason(int idGio);

// The other team of the game, or both teams when ours is not known.
QString opponent(const GameMinutes &game, const QString &ourTeam);

// The score as written, "2-1", or "-" when it is not stored.
QString result(const GameMinutes &game);

} // namespace data
