#pragma once

#include <QByteArray>
#include <QString>

class QSqlDatabase;

// Persons' photos wherever the store keeps them: a file of the photo folder beside an SQLite
// store, a row of Foto on a server (where every PC sees it, and the row goes with its
// person).
namespace data {

// A person's photo as stored. where names it in messages: the file, or the person's number
// on a server.
struct StoredPhoto {
    bool present = false;
    QByteArray bytes;
    QString where;
    QString failure; // present but unreadable: the reason
};
StoredPhoto readPhoto(int idAna);

// True when something stands where the person's photo is kept, readable or not.
bool hasPhoto(int idAna);

// Reads a picture file the user chose. Returns "<file>: <reason>" on failure.
QString readPictureFile(const QString &path, QByteArray &bytes);

// Puts the picture of the file source in place of an existing person's photo, in one step:
// the old photo stays until the new one is whole. Returns "<where>: <reason>" on failure;
// throws DbError when the server refuses.
QString putPhoto(int idAna, const QString &source);

// Removes the person's photo; nothing happens when there is none. Returns the failure as
// putPhoto does.
QString removePhoto(int idAna);

// Writes the photo of a person just inserted, inside the transaction that inserts it when
// the store keeps photos in rows. On a file store it is written once the person is
// committed (call it then), after any photo already waiting under the new number has been
// put aside. bytes may be empty: then only the waiting photo is put aside.
QString writeNewPersonPhoto(int idAna, const QByteArray &bytes);

// True when photos are rows of the store, written inside its transactions.
bool photosInStore();

// Photo rows of a server and photo files of a folder, either way, on the caller's
// transaction: every row written as folder/<IdAna>.jpg; every such file of a person of the
// server loaded as its row (files of numbers that are no person are left out). Return the
// reason of a failure.
QString photoRowsToFolder(QSqlDatabase &server, const QString &folder);
QString photoFolderToRows(const QString &folder, QSqlDatabase &server);

} // namespace data
