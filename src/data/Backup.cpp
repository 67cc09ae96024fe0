#include "data/Backup.h"

#include "data/Copy.h"

#include "data/Database.h"
#include "data/Files.h"
#include "data/Schema.h"
#include "data/ServerLocks.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace data {

namespace {

const QString storeName = QStringLiteral("Velmora.mdb");
const QString photosName = QStringLiteral("Foto");
const QString infoName = QStringLiteral("Backup.txt");

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString writeInfo(const QString &folder, const QDateTime &when)
{
    QFile info(QDir(folder).filePath(infoName));
    if (!info.open(QIODevice::WriteOnly | QIODevice::Text) ||
        info.write("Velmora\n" + when.toString(Qt::ISODate).toUtf8() + "\n") < 0 || !info.flush())
        return QStringLiteral("Impossibile scrivere %1: %2")
            .arg(nativePath(info.fileName()), info.errorString());
    return {};
}

} // namespace

QDateTime backupTakenAt(const QString &folder)
{
    QFile info(QDir(folder).filePath(infoName));
    if (info.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QList<QByteArray> lines = info.readAll().split('\n');
        if (lines.size() > 1) {
            const QDateTime taken =
                QDateTime::fromString(QString::fromUtf8(lines.at(1)).trimmed(), Qt::ISODate);
            if (taken.isValid())
                return taken;
        }
    }
    return QFileInfo(QDir(folder).filePath(storeName)).lastModified();
}

namespace {

// The automatic backups, newest first.
QStringList dailyFolders()
{
    static const QRegularExpression day(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    QStringList names;
    for (const QString &name : QDir(backupRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (day.match(name).hasMatch())
            names << name;
    names.sort();
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

QString backupStorePath(const QString &folder)
{
    return QDir(folder).filePath(storeName);
}

QString backupPhotoFolder(const QString &folder)
{
    return QDir(folder).filePath(photosName);
}

QString backupRoot()
{
    return QStringLiteral("Dati/Backup");
}

QString writeBackup(const QString &folder, const QDateTime &when)
{
    if (QFileInfo::exists(folder))
        return QStringLiteral("La cartella %1 esiste già").arg(nativePath(folder));
    const QString partial = folder + QStringLiteral(".parziale");
    QDir(partial).removeRecursively(); // left by a backup that was cut short
    const auto fail = [&](const QString &reason) {
        QDir(partial).removeRecursively();
        return reason;
    };
    if (!QDir().mkpath(partial))
        return QStringLiteral("Impossibile creare la cartella %1").arg(nativePath(partial));
    const QString copy = QFileInfo(QDir(partial).filePath(storeName)).absoluteFilePath();
    const QString photos = QDir(partial).filePath(photosName);
    if (isServer()) {
        // A server store's backup is an SQLite file of the same tables and the photo files,
        // taken at one moment.
        if (QString e = snapshotToFile(copy, photos); !e.isEmpty())
            return fail(e);
    } else {
        try {
            // SQLite's own copy: consistent even while the store is open.
            run(QStringLiteral("VACUUM INTO ?"), {copy});
        } catch (const DbError &e) {
            return fail(e.text());
        }
        if (QString e = copyPhotos(photoFolder(), photos); !e.isEmpty())
            return fail(e);
    }
    if (QString e = writeInfo(partial, when); !e.isEmpty())
        return fail(e);
    if (!QDir().rename(partial, folder))
        return fail(QStringLiteral("Impossibile rinominare %1 in %2")
                        .arg(nativePath(partial), nativePath(folder)));
    return {};
}

namespace {

// Today's folder unless there is one, then only the newest ten kept.
QString writeDailyFolder(const QDateTime &now)
{
    const QString today = now.date().toString(Qt::ISODate);
    QStringList folders = dailyFolders();
    if (folders.contains(today))
        return {};
    if (QString e = writeBackup(QDir(backupRoot()).filePath(today), now); !e.isEmpty())
        return e;
    folders.prepend(today);
    std::sort(folders.begin(), folders.end(), std::greater<QString>());
    for (qsizetype i = keptDailyBackups; i < folders.size(); ++i) {
        QDir old(QDir(backupRoot()).filePath(folders.at(i)));
        if (!old.removeRecursively())
            return QStringLiteral("Impossibile eliminare il vecchio backup %1")
                .arg(nativePath(old.path()));
    }
    return {};
}

// A backup by a login that may not read every column (a coach) would lack them.
bool readsEveryColumn()
{
    QStringList rows{QStringLiteral("('foto')")};
    for (const TableColumns &t : tableColumns())
        rows << QStringLiteral("('%1')").arg(t.table.toLower());
    return scalar(QStringLiteral("SELECT bool_and(has_table_privilege(t,'SELECT')) AND "
                                 "has_table_privilege('backupgiornalieri','INSERT') "
                                 "FROM (VALUES %1) AS v(t)")
                      .arg(rows.join(QLatin1Char(','))))
        .toBool();
}

bool backedUp(const QDate &day)
{
    return exists(QStringLiteral("SELECT 1 FROM BackupGiornalieri WHERE Giorno=?::date"),
                  {day.toString(Qt::ISODate)});
}

// The server's store is backed up once a day for the whole club, by the first PC that
// starts: the others find the day's row, or the lock of the one at work, and leave it. The
// row is written once the folder is whole, so that a PC cut short leaves the day to the
// next one.
QString serverDailyBackup(const QDateTime &now)
{
    try {
        if (!readsEveryColumn() || backedUp(now.date()))
            return {};
        std::optional<ExclusiveSession> alone;
        try {
            alone.emplace(connection(), Exclusive::DailyBackup);
        } catch (const DbError &e) {
            if (e.busy())
                return {};
            throw;
        }
        // Another PC may have finished between the look and the lock.
        if (backedUp(now.date()))
            return {};
        // A folder of the day found here is whole (a PC stopped before its row): the row
        // follows.
        if (QString e = writeDailyFolder(now); !e.isEmpty())
            return e;
        run(QStringLiteral("INSERT INTO BackupGiornalieri (Giorno,Postazione,Quando) "
                           "VALUES (?::date,current_setting('application_name'),?::timestamptz) "
                           "ON CONFLICT (Giorno) DO NOTHING"),
            {now.date().toString(Qt::ISODate),
             now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs)});
    } catch (const DbError &e) {
        return e.text();
    }
    return {};
}

} // namespace

QString dailyBackup(const QDateTime &now)
{
    return isServer() ? serverDailyBackup(now) : writeDailyFolder(now);
}

} // namespace data
