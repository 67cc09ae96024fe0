#pragma once

#include "data/Sql.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace data {

// A row that a window edits, by its version counter: a person ("Anagrafica", IdAna), a
// player's card ("Giocatori", IdGio, the medical notes included) or a game ("Gare",
// IdGara, its rows included).
struct Versioned {
    QString table;
    qint64 key = 0;
};

// What the window loaded the row at: read before the row itself, so that a change in
// between can only make the save ask, never pass unseen. 0 for a row never written since
// the store kept versions.
qint64 rowVersion(const Versioned &row);

// Who made the row's last change (on a server the login and the PC), and when; empty when
// unknown (another program on a file).
struct LastChange {
    QString who;
    QDateTime when;
};
LastChange lastChange(const Versioned &row);

// A save that found the row changed since its window loaded it: nothing was written.
class Conflict : public DbError {
public:
    explicit Conflict(const LastChange &change);
    LastChange change;
};

// The version a save writes over: the one loaded, or any (the user chose to overwrite).
constexpr qint64 anyVersion = -1;

// First thing in a save's transaction: claims the row until the transaction ends, so that
// no other save slips in between. Throws Conflict when the row is no longer at loaded
// (anyVersion takes it whatever it is at).
void claimRow(const Versioned &row, qint64 loaded);

// A window's save of its row: claims it at loaded, runs write, and returns the version the
// row has afterwards, which the window holds next; one unit of work, retried as a whole.
// Throws Conflict, and whatever write throws, having written nothing.
qint64 saveVersioned(const Versioned &row, qint64 loaded, const std::function<void()> &write);

} // namespace data
