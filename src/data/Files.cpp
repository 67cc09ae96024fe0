/*
 * Copies files and the photo folder beside the store and removes paths, reporting failures as
 * messages for the user. copyFile writes unbuffered and reads errno right after each call. This
 * lets writeFailure tell a full disk or quota apart and put diskFullMeaning in front of the
 * detail.
 */
#include "data/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace data {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// QFile::copy says only "Failure to write block": the copy is done here, unbuffered, so
// that the system's own reason is still at hand when a write fails.
QString writeFailure(const QString &path, int error, const QString &text)
{
    const QString detail = QStringLiteral("Impossibile scrivere %1: %2").arg(shown(path), text);
    if (error == ENOSPC || error == EDQUOT)
        return diskFullMeaning() + QStringLiteral("\nDettaglio: ") + detail;
    return detail;
}

} // namespace

QString diskFullMeaning()
{
    return QStringLiteral("Il disco è pieno: liberare spazio e riprovare.");
}

QString copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Impossibile leggere %1: %2").arg(shown(from), in.errorString());
    QFile out(to);
    // errno is cleared so that a value left by an earlier call is not taken as this open's reason.
    errno = 0;
    // NewOnly makes the open fail when to already exists, so an existing file is not overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return writeFailure(to, errno, out.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return QStringLiteral("Impossibile leggere %1: %2").arg(shown(from), in.errorString());
        if (n == 0)
            break;
        errno = 0;
        if (out.write(buffer, n) != n) {
            // errno and the message are saved before close and remove, which may change them, and
            // the partial file is then removed.
            const int error = errno;
            const QString text = out.errorString();
            out.close();
            QFile::remove(to);
            return writeFailure(to, error, text);
        }
    }
    out.close();
    return {};
}

QString copyPhotos(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return QStringLiteral("Impossibile creare la cartella %1").arg(shown(to));
    const QDir source(from);
    // Only files of the top folder that match *.jpg are copied. The first failure stops the loop
    // and leaves the photos copied so far in place.
    for (const QString &name : source.entryList({QStringLiteral("*.jpg")}, QDir::Files))
        if (QString e = copyFile(source.filePath(name), QDir(to).filePath(name)); !e.isEmpty())
            return e;
    return {};
}

bool removePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
    // QFileInfo::exists follows links, so a dangling link passes that check; the isSymLink check
    // makes such a leftover count as not removed.
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

} // namespace data
