// Reading picture files within limits (see PictureFiles.h).
#include "PictureFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

using namespace picturefiles;

namespace {

QImage Fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return {};
}

QSize Fitted(QSize size) {
  // Shrinks sizes over kMaxSide on either side while keeping the aspect ratio, so a picture twice
  // as wide as tall keeps that shape with its width set to kMaxSide.
  if (size.width() > kMaxSide || size.height() > kMaxSide) size.scale(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
  // A very thin picture can scale to a zero side; this raises any zero side to 1 so the QImage
  // built from it is never null.
  return size.expandedTo(QSize(1, 1));
}

bool LooksLikeSvg(const QByteArray& bytes, const QString& name) {
  // The extension alone is enough, so a misnamed non-SVG file goes to ReadSvg and fails there.
  if (name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return true;
  // Only the first 1024 bytes, with surrounding whitespace trimmed, are sniffed.
  const QByteArray head = bytes.left(1024).trimmed();
  return head.startsWith("<svg") || (head.startsWith("<?xml") && head.contains("<svg"));
}

QImage ReadSvg(const QByteArray& bytes, QString* error) {
  // A drawing that points at other files would be drawn from them: only pictures inside it.
  static const QRegularExpression outside(QStringLiteral(R"(href\s*=\s*["'](?!\s*(data:|#)))"),
                                          QRegularExpression::CaseInsensitiveOption);
  // Any href, xlink:href included, whose value does not start with data: or # rejects the whole
  // drawing before it is parsed.
  if (QString::fromUtf8(bytes).contains(outside))
    return Fail(error, QStringLiteral("Рисунок SVG ссылается на другие файлы; такие рисунки не вставляются."));
  QSvgRenderer renderer(bytes);
  if (!renderer.isValid()) return Fail(error, QStringLiteral("Файл SVG повреждён или не является рисунком."));
  QSize size = renderer.defaultSize();
  // A drawing that declares no usable size is drawn on a 400×400 canvas.
  if (size.isEmpty()) size = QSize(400, 400);
  QImage image(Fitted(size), QImage::Format_ARGB32_Premultiplied);
  // Filling first keeps the parts of the drawing left unpainted see-through.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

}  // namespace

QImage ReadPictureBytes(const QByteArray& bytes, const QString& name, QString* error) {
  // Checked before any parsing, so oversized data is never decoded.
  if (bytes.size() > kMaxFileBytes)
    return Fail(error, QStringLiteral("Файл рисунка больше %1 МБ.").arg(kMaxFileBytes / (1024 * 1024)));
  if (LooksLikeSvg(bytes, name)) return ReadSvg(bytes, error);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return Fail(error, QStringLiteral("Файл не является рисунком или повреждён."));
  // The size comes from the file header, before any pixels are decoded.
  const QSize size = reader.size();
  if (!size.isValid()) return Fail(error, QStringLiteral("Размер рисунка не удаётся прочитать."));
  // 64-bit multiplication keeps a large width times height from overflowing int.
  const qint64 pixels = qint64(size.width()) * size.height();
  // Only the JPEG reader decodes straight at a smaller size; others decode whole, then scale.
  const bool decodesScaled = reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize);
  if (pixels > kMaxPixels || size.width() > kMaxSide || size.height() > kMaxSide) {
    // Too many pixels is fatal unless the JPEG reader can decode straight to a fitted size; a
    // picture with only a side too long still decodes whole and is shrunk below.
    if (pixels > kMaxPixels && !decodesScaled)
      return Fail(error, QStringLiteral("Рисунок слишком велик: %1 × %2 точек. Можно вставить рисунок "
                                        "не больше %3 мегапикселей.")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(kMaxPixels / 1000000));
    if (decodesScaled) reader.setScaledSize(Fitted(size));
  }
  QImage image = reader.read();
  if (image.isNull()) return Fail(error, QStringLiteral("Рисунок не удаётся прочитать: %1.").arg(reader.errorString()));
  if (image.width() > kMaxSide || image.height() > kMaxSide)
    image = image.scaled(Fitted(image.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

QImage ReadPictureFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("Файл «%1» не удаётся открыть.").arg(path));
  // The size is checked before readAll, so an oversized file is never loaded; the path is passed
  // on as the name so an .svg extension is still recognised.
  if (file.size() > kMaxFileBytes)
    return Fail(error, QStringLiteral("Файл рисунка больше %1 МБ.").arg(kMaxFileBytes / (1024 * 1024)));
  return ReadPictureBytes(file.readAll(), path, error);
}
