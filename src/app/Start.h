#pragma once

#include <functional>

#include "data/StoreAddress.h"

class Form1;
class QWidget;

namespace app {

// Opens the store (the file below the working folder, or the server store that address
// names), telling the user what stands in the way. A server that cannot be reached is
// offered again (Riprova) or the run ends (Esci): never another store in its place.
// Returns false when the application must end.
bool openTheStore(const data::StoreAddress &address);
bool openTheStore();

// Once the main window is shown: says in its title when the store is read-only; once it
// has been painted, puts stray photos aside and starts the quick check of the store.
void startChecks(Form1 &window);

// Once the main window has been painted: the daily backup of the store and the photos.
void startBackup(Form1 &window);

// Once the main window has been painted: how many of the season's certificates have expired
// or are about to, in the status bar.
void startCertificates(Form1 &window);

// Adds a sentence to what the start has said in the main window's status bar.
void sayAtStart(Form1 &window, const QString &text);

// Runs work once the window has been painted for the first time: what the first screen does
// not need must not keep it from the user.
void afterFirstPaint(QWidget &window, std::function<void()> work);

} // namespace app
