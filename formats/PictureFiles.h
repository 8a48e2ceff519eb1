// Reading a picture file for the editor: PNG, JPEG, BMP, GIF and SVG, within limits of file size
// and pixels, so that a hostile or huge file gives a message and never a crash or gigabytes.
#pragma once

#include <QImage>
#include <QString>

namespace picturefiles {
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
// A picture that large is read scaled down when its format allows it, and refused otherwise.
constexpr qint64 kMaxPixels = 40LL * 1000 * 1000;
// The longer side of the picture kept in the document.
constexpr int kMaxSide = 4000;
}  // namespace picturefiles

// The picture in `path`, scaled down to picturefiles::kMaxSide; a null image with the Russian
// reason in `error` when the file cannot be read, is no picture or is too large.
QImage ReadPictureFile(const QString& path, QString* error);
// The same for the bytes of a file; `name` tells SVG by its extension.
QImage ReadPictureBytes(const QByteArray& bytes, const QString& name, QString* error);
