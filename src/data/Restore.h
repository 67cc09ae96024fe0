#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Putting a backup in place of the store and the photos. A restore either completes or
// leaves both exactly as they were; one cut short by a crash is finished or undone at the
// next start from the journal it wrote before its first rename.
namespace data {

// A backup folder checked for restoring: its store is sound, written by a Velmora that this
// one can read (file format, layout version, tables and columns). error is empty when it
// may be restored; the counts tell what the user should know before deciding.
struct BackupCheck {
    QString error;
    QDateTime taken;
    int strayRows = 0;     // rows of no game, no player or no person
    int invalidValues = 0; // dates that are not dates, negative scores or added time
};
BackupCheck checkBackup(const QString &folder);

struct Restored {
    QString error;         // empty when the backup is in place and the store open again
    bool unchanged = true; // on failure: the store and the photos are those of before
};

// Checks the backup, backs up the current store and photos under Dati/Backup (so that a
// restore can itself be undone), tries the copy through the store's own opening, then swaps
// store and photos; the store is open again afterwards.
Restored restoreBackup(const QString &folder, const QDateTime &now);

// The moments of a restore at which a crash leaves something different on the disk.
enum class RestoreStep {
    Copied,      // the backup's store and photos copied beside the current ones
    Journaled,   // the journal written, nothing renamed yet
    PhotosAside, // the current photos renamed aside
    PhotosIn,    // the backup's photos in place
    StoreAside,  // the current store renamed aside
    StoreIn,     // the backup's store in place
    Opened,      // the backup's store opened, what was set aside not yet removed
};
// For trials: called at each step; returning false stops the restore there as a crash
// would, leaving everything as it is. An empty function removes it.
void setRestoreStepHook(std::function<bool(RestoreStep)> hook);

// At start, before the store opens: finishes or undoes a restore cut short, and removes
// what a restore or a backup cut short left behind. Returns, for the user, what was done
// about an interrupted restore; empty when there was none.
QString recoverRestore();

} // namespace data
