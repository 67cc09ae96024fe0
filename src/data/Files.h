#pragma once

#include <QString>

// Copying files beside the store, told in the user's words when it fails.
namespace data {

// What a full disk means to the user, the same whether SQLite or a file copy met it.
QString diskFullMeaning();

// Copies from into to, which must not exist yet. Returns the reason of a failure, empty on
// success; a full disk is told as such.
QString copyFile(const QString &from, const QString &to);

// Copies every photo (*.jpg) of the folder from into to, made when missing. Returns the
// reason of the first failure, empty on success.
QString copyPhotos(const QString &from, const QString &to);

// Removes a file or a folder with all it holds; true when nothing is left at path.
bool removePath(const QString &path);

} // namespace data
