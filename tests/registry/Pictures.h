#pragma once

#include "support/Dump.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

// Real JPEG files for the registry tests.
namespace pictures {

inline bool writeJpeg(const QString &path, int width, int height, QColor colour = Qt::blue)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

inline QString photo(int idAna)
{
    return QStringLiteral("Dati/Foto/%1.jpg").arg(idAna);
}

// The size of the picture in a file; invalid when there is none.
inline QSize sizeOf(const QString &path)
{
    return QImageReader(path).size();
}

// A person's photo where the store keeps it (see storedPhoto); empty when there is none.
inline QByteArray stored(int idAna)
{
    return storedPhoto(idAna);
}

inline bool putStored(int idAna, const QByteArray &bytes)
{
    return putPhoto(idAna, bytes);
}

inline bool storeJpeg(int idAna, int width, int height, QColor colour = Qt::blue)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG") &&
           putStored(idAna, bytes);
}

// The size of the person's stored photo; invalid when there is none.
inline QSize storedSize(int idAna)
{
    QByteArray bytes = stored(idAna);
    QBuffer buffer(&bytes);
    return QImageReader(&buffer).size();
}

} // namespace pictures
