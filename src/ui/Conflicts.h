#pragma once

#include "data/Versions.h"

#include <functional>

namespace ui {

// What became of a save that may meet another PC's change to the same row.
enum class SaveOutcome {
    Saved,     // written; version holds the row's new one
    Reload,    // the user chose to see the other change: the window loads the row again
    Cancelled, // the user went back to the window: nothing written, nothing lost
    Failed,    // an engine error, already shown
};

// Saves through data::saveVersioned. When another PC changed the row since version, asks:
// "Ricarica", "Sovrascrivi" (write over it) or "Annulla".
SaveOutcome saveOrAsk(const data::Versioned &row, qint64 &version,
                      const std::function<void()> &write);

// The question's text, naming who changed the row and when.
QString conflictText(const data::LastChange &change);

} // namespace ui
