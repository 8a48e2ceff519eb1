// The paper picture: reading it, finding it in a document and drawing it on a sheet.
#include "PaperPicture.h"

#include "SafeDocument.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

// An absent layout property reads as 0 and so falls outside Centred..Stretched. That, an empty
// name or a resource that gives no image all yield a default PaperPicture with layout None, so
// callers need only test the layout.
PaperPicture PaperPictureOf(const QTextDocument* document) {
  PaperPicture picture;
  const QTextFrameFormat root = document->rootFrame()->frameFormat();
  const int layout = root.intProperty(PaperPictureLayout);
  picture.name = root.stringProperty(PaperPictureName);
  if (layout < int(PictureLayout::Centred) || layout > int(PictureLayout::Stretched) || picture.name.isEmpty())
    return {};
  picture.image = DocumentImage(document, picture.name);
  if (picture.image.isNull()) return {};
  picture.layout = PictureLayout(layout);
  return picture;
}

// The picture is looked up in the document again on every call, so a change of the root frame's
// format shows on the next paint.
void DrawPaperPicture(QPainter* painter, const QTextDocument* document, const QRectF& sheet, double dpi) {
  const PaperPicture picture = PaperPictureOf(document);
  if (picture.layout == PictureLayout::None) return;
  // At 96 dpi the scale is 1. At 300 dpi a 100-pixel-wide picture spans 312.5 layout units, the
  // same inch and a bit on paper.
  const double scale = dpi / 96;  // picture pixels to layout units
  const QSizeF natural(picture.image.width() * scale, picture.image.height() * scale);
  painter->save();
  // Intersecting with the sheet keeps a large centred picture, and the last row and column of
  // tiles, off the gap and the neighbouring sheets.
  painter->setClipRect(sheet, Qt::IntersectClip);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  switch (picture.layout) {
    case PictureLayout::Centred:
      painter->drawImage(QRectF(sheet.center() - QPointF(natural.width() / 2, natural.height() / 2), natural),
                         picture.image);
      break;
    case PictureLayout::Tiled:
      for (double y = sheet.top(); y < sheet.bottom(); y += natural.height())
        for (double x = sheet.left(); x < sheet.right(); x += natural.width())
          painter->drawImage(QRectF(QPointF(x, y), natural), picture.image);
      break;
    case PictureLayout::Stretched: painter->drawImage(sheet, picture.image); break;
    case PictureLayout::None: break;
  }
  painter->restore();
}

QByteArray PaperPicturePng(const QImage& image) {
  QImage marked = image;
  constexpr int kDotsPerMetre = 3780;  // 96 per inch
  marked.setDotsPerMeterX(kDotsPerMetre);
  marked.setDotsPerMeterY(kDotsPerMetre);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(marked);
  return png;
}

// The image is cleared first so that every early return leaves it null. The byte size and the
// header size are checked before decoding, and the decoded size is checked again for formats whose
// header gives no size. An empty string means success.
QString ReadPaperPicture(const QString& path, QImage* image) {
  *image = QImage();
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (!info.isFile() || !info.isReadable())
    return QStringLiteral("Файл «%1» не найден или недоступен для чтения.").arg(name);
  if (info.size() > kMaxPaperPictureBytes)
    return QStringLiteral("Файл «%1» слишком велик для фона страниц (больше 48 МБ).").arg(name);
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxPaperPicturePixels || size.height() > kMaxPaperPicturePixels))
    return QStringLiteral("Рисунок «%1» размером %2×%3 точек слишком велик для фона: наибольший — "
                          "%4×%4 точек.")
        .arg(name).arg(size.width()).arg(size.height()).arg(kMaxPaperPicturePixels);
  const QImage read = reader.read();
  if (read.isNull())
    return QStringLiteral("Не удалось прочитать рисунок «%1»: %2.").arg(name, reader.errorString());
  if (read.width() > kMaxPaperPicturePixels || read.height() > kMaxPaperPicturePixels)
    return QStringLiteral("Рисунок «%1» слишком велик для фона.").arg(name);
  *image = read;
  return {};
}

bool ChangePaperPicture(QTextDocument* document, const QImage& image, PictureLayout layout) {
  QTextFrameFormat root = document->rootFrame()->frameFormat();
  if (image.isNull() || layout == PictureLayout::None) {
    if (!root.hasProperty(PaperPictureLayout)) return false;
    root.clearProperty(PaperPictureLayout);
    root.clearProperty(PaperPictureName);
  } else {
    // Named by its contents, so that undoing to an earlier picture finds that one again.
    const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    // The same pixels and size always give the same name, so re-adding an image replaces its
    // resource with identical content. Undoing back to an earlier name finds that resource still
    // in the document.
    const QString name = QStringLiteral("paper-%1-%2x%3.png")
                             .arg(qHash(bits), 0, 16).arg(image.width()).arg(image.height());
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    // The resource is added even when nothing changes, but the format is left alone, so no undo
    // step is made.
    if (root.intProperty(PaperPictureLayout) == int(layout) && root.stringProperty(PaperPictureName) == name)
      return false;
    root.setProperty(PaperPictureLayout, int(layout));
    root.setProperty(PaperPictureName, name);
  }
  // A change of the root frame's format is an undo step of the document by itself.
  document->rootFrame()->setFrameFormat(root);
  return true;
}
