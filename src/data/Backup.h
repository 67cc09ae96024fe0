#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace data {

// A backup is one folder: Velmora.mdb (a consistent copy of the store, written by SQLite
// itself), Foto/ (the photos) and Backup.txt (when it was taken).

// Dati/Backup: where the automatic backups go, one folder a day named yyyy-MM-dd.
QString backupRoot();
constexpr int keptDailyBackups = 10;

// Writes a backup of the open store and the photos into folder, which must not exist yet.
// It is written beside it first and renamed into place, so that a folder by that name is
// always a whole backup. Returns the reason of a failure, empty on success.
QString writeBackup(const QString &folder, const QDateTime &when);

// The daily backup: when no automatic backup is from today, writes one for today and keeps
// the newest ten. Of a server store one PC a day writes it, into its own Dati/Backup: the
// first to start that day whose login reads every column; the others skip it quietly.
// Returns the reason of a failure, empty when written or not due.
QString dailyBackup(const QDateTime &now);

// The store and the photo folder inside a backup folder.
QString backupStorePath(const QString &folder);
QString backupPhotoFolder(const QString &folder);

// When the backup in folder was taken (its Backup.txt, else its store's time).
QDateTime backupTakenAt(const QString &folder);

} // namespace data
