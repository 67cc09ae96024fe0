/*
 * Reads a picture from a file or from bytes through one shared QImageReader path, decoding large
 * pictures directly at a reduced size.
 */
#include "registry/Photo.h"

#include <QBuffer>
#include <QImageReader>

namespace registry {

namespace {
Picture readFrom(QImageReader &reader)
{
    Picture picture;
    picture.natural = reader.size();
    // For example, a 4000x3000 picture is decoded at 1600x1200, while natural still reports
    // 4000x3000.
    if (picture.natural.isValid() && (picture.natural.width() > largestShown.width() ||
                                      picture.natural.height() > largestShown.height()))
        reader.setScaledSize(fitInto(picture.natural, largestShown));
    if (!reader.read(&picture.image)) {
        picture.image = QImage();
        picture.reason = reader.errorString();
    } else if (!picture.natural.isValid()) {
        picture.natural = picture.image.size();
    }
    return picture;
}
} // namespace

Picture readPicture(const QString &path)
{
    QImageReader reader(path);
    return readFrom(reader);
}

Picture readPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return readFrom(reader);
}

QSize fitInto(const QSize &natural, const QSize &frame)
{
    // An empty size gives an invalid QSize instead of a scaled one.
    if (natural.isEmpty())
        return {};
    return natural.scaled(frame, Qt::KeepAspectRatio);
}

} // namespace registry
