#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace data {

// The caution counts that lead to each successive suspension in a championship, as typed:
// "5", or "5,4,3,2,1" where the last count repeats; empty, no tracking. A championship
// without a setting of its own counts to 5.
QString cautionThresholds(int camp);
void saveCautionThresholds(int camp, const QString &thresholds);

// The counts in a setting, or nothing when it is not a list of whole numbers from 1 up.
std::optional<QList<int>> parseThresholds(const QString &thresholds);

// A player's standing after the recorded games of a championship, in date order.
enum class Discipline {
    Clear,
    Warned,    // one caution away from the next suspension ("diffidato")
    Suspended, // to sit out the championship's next game: the threshold reached, or sent off
};

// A caution or a sending-off of a player, in the game of that number and date.
struct CardEvent {
    QString date;
    int game = 0;
    bool sentOff = false;
};

// A player's standing from his cards (in any order), under the thresholds as stored, once
// the games up to lastGame have been played.
Discipline standing(QList<CardEvent> cards, const QString &thresholds, int lastGame);

// A championship's thresholds as read with the roster (Null: none set).
QString thresholdsOrDefault(const QVariant &stored);

// Each enrolled player's standing (IdGio) in the season and championship; players who are
// clear are left out. Each suspension starts the count again. With beforeGame, the standing
// going into that game (the games from it on are not counted); else after the last one.
QHash<int, Discipline> disciplines(int season, int camp, int beforeGame = 0);

} // namespace data
