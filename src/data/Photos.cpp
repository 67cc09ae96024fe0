/*
 * Reads, writes and removes persons' photos in one of two places, chosen by photosInStore on every
 * call: rows of the Foto table when the store is a server, files at photoPath beside the store
 * otherwise. File writes go through writeFile, and store writes through upsertRow on the caller's
 * connection and transaction. Failures come back as "<where>: <reason>" text, built by failure,
 * with an empty string meaning success. The two bulk copies move every photo between Foto rows and
 * a folder of <IdAna>.jpg files.
 */
#include "data/Photos.h"

#include "data/Dialect.h"
#include "data/PhotoFiles.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace data {

namespace {
QString failure(const QString &where, const QString &reason)
{
    return QDir::toNativeSeparators(where) + QStringLiteral(": ") + reason;
}

QString rowName(int idAna)
{
    return QStringLiteral("foto %1").arg(idAna);
}

// An existing row for the person has only its Dati replaced, so a second put for the same IdAna
// never fails on the key.
void upsertRow(int idAna, const QByteArray &bytes)
{
    run(QStringLiteral("INSERT INTO Foto (IdAna,Dati) VALUES (?,?) "
                       "ON CONFLICT (IdAna) DO UPDATE SET Dati=excluded.Dati"),
        {idAna, bytes});
}

QString writeFile(const QString &target, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return failure(target, QStringLiteral("impossibile creare la cartella"));
    // QSaveFile writes to a temporary file and renames it only on commit, so an existing photo
    // stays whole when any step fails. A short write counts as a failure.
    QSaveFile to(target);
    if (!to.open(QIODevice::WriteOnly) || to.write(bytes) != bytes.size() || !to.commit())
        return failure(target, to.errorString());
    return {};
}
} // namespace

bool photosInStore()
{
    return isServer();
}

StoredPhoto readPhoto(int idAna)
{
    StoredPhoto photo;
    if (photosInStore()) {
        // where is set before the query so that callers can name the photo even when there is no
        // row.
        photo.where = rowName(idAna);
        QSqlQuery q = run(QStringLiteral("SELECT Dati FROM Foto WHERE IdAna=?"), {idAna});
        if (q.next()) {
            photo.present = true;
            photo.bytes = field(q, 0).toByteArray();
        }
        return photo;
    }
    photo.where = photoPath(idAna);
    if (!QFileInfo(photo.where).isFile())
        return photo;
    // present is set before the read: a file that exists but cannot be opened is reported through
    // failure, not as an absent photo.
    photo.present = true;
    QFile file(photo.where);
    if (!file.open(QIODevice::ReadOnly))
        photo.failure = file.errorString();
    else
        photo.bytes = file.readAll();
    return photo;
}

bool hasPhoto(int idAna)
{
    if (photosInStore())
        return exists(QStringLiteral("SELECT 1 FROM Foto WHERE IdAna=?"), {idAna});
    return QFileInfo::exists(photoPath(idAna));
}

QString readPictureFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(path, file.errorString());
    bytes = file.readAll();
    // readAll gives no error of its own, so the device is checked afterwards to catch a read that
    // stopped partway.
    if (file.error() != QFileDevice::NoError)
        return failure(path, file.errorString());
    return {};
}

QString putPhoto(int idAna, const QString &source)
{
    if (!photosInStore())
        return replaceFile(source, photoPath(idAna));
    QByteArray bytes;
    if (QString failed = readPictureFile(source, bytes); !failed.isEmpty())
        return failed;
    upsertRow(idAna, bytes);
    return {};
}

QString removePhoto(int idAna)
{
    if (photosInStore()) {
        run(QStringLiteral("DELETE FROM Foto WHERE IdAna=?"), {idAna});
        return {};
    }
    QFile file(photoPath(idAna));
    // A file that is not there counts as removed, so removing twice is not a failure.
    if (!file.exists() || file.remove())
        return {};
    return failure(file.fileName(), file.errorString());
}

QString writeNewPersonPhoto(int idAna, const QByteArray &bytes)
{
    if (photosInStore()) {
        // With empty bytes no row is written.
        if (!bytes.isEmpty())
            upsertRow(idAna, bytes);
        return {};
    }
    // Numbers on a file are greatest + 1: a photo left under it belongs to nobody.
    if (QString failed = freePhotoNumber(idAna); !failed.isEmpty())
        return failed;
    return bytes.isEmpty() ? QString() : writeFile(photoPath(idAna), bytes);
}

QString photoRowsToFolder(QSqlDatabase &server, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return failure(folder, QStringLiteral("impossibile creare la cartella"));
    QSqlQuery q(server);
    if (!q.exec(QStringLiteral("SELECT IdAna,Dati FROM Foto ORDER BY IdAna")))
        return dbError(q.lastError(), Engine::Server).text();
    while (q.next()) {
        const QString file =
            QDir(folder).filePath(QString::number(q.value(0).toInt()) + QStringLiteral(".jpg"));
        // The first file that cannot be written stops the loop, and the files written so far stay
        // in the folder.
        if (QString failed = writeFile(file, q.value(1).toByteArray()); !failed.isEmpty())
            return failed;
    }
    return {};
}

QString photoFolderToRows(const QString &folder, QSqlDatabase &server)
{
    static const QRegularExpression photoName(QStringLiteral("^([0-9]+)\\.jpg$"));
    QSqlQuery insert(server);
    // A file of a number that is no person belongs to nobody: it stays where it is.
    if (!insert.prepare(QStringLiteral("INSERT INTO Foto (IdAna,Dati) SELECT IdAna,? FROM "
                                       "Anagrafica WHERE IdAna=?")))
        return dbError(insert.lastError(), Engine::Server).text();
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        // Only names made wholly of digits followed by ".jpg" match: "12.jpg" loads as IdAna 12,
        // while "12.JPG" and "a12.jpg" are skipped.
        const QRegularExpressionMatch m = photoName.match(name);
        if (!m.hasMatch())
            continue;
        QByteArray bytes;
        if (QString failed = readPictureFile(dir.filePath(name), bytes); !failed.isEmpty())
            return failed;
        // The statement is prepared once, and the values are bound again for each file in
        // placeholder order: Dati first, then IdAna.
        insert.addBindValue(bytes);
        insert.addBindValue(m.captured(1).toInt());
        if (!insert.exec())
            return dbError(insert.lastError(), Engine::Server).text();
    }
    return {};
}

} // namespace data
