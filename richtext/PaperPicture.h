// A picture on the paper of every page, behind the text: centred, tiled or stretched over the
// sheet. The picture is an image resource of the document, and its layout and name are kept on
// the root frame, so the native format keeps it and a change of it is an undo step.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QTextFormat>

class QPainter;
class QTextDocument;

enum class PictureLayout { None = 0, Centred = 1, Tiled = 2, Stretched = 3 };

inline constexpr int PaperPictureLayout = QTextFormat::UserProperty + 0x152;  // int (PictureLayout)
inline constexpr int PaperPictureName = QTextFormat::UserProperty + 0x153;    // QString

// Largest picture the paper takes, in pixels each way, and its largest file.
inline constexpr int kMaxPaperPicturePixels = 8000;
inline constexpr qint64 kMaxPaperPictureBytes = 48 * 1024 * 1024;

struct PaperPicture {
  QImage image;
  PictureLayout layout = PictureLayout::None;
  QString name;  // the document's image resource
};
PaperPicture PaperPictureOf(const QTextDocument* document);

// Draws the document's paper picture on `sheet` (in layout units of `dpi` dots per inch; the
// picture's pixels count as 1/96 inch).
void DrawPaperPicture(QPainter* painter, const QTextDocument* document, const QRectF& sheet, double dpi);

// `image` as PNG bytes marked 96 dots per inch, so that a reader sizes it as the sheet shows it.
QByteArray PaperPicturePng(const QImage& image);

// Reads the picture file `path` for the paper; on failure returns the Russian reason and leaves
// `image` null.
QString ReadPaperPicture(const QString& path, QImage* image);

// Puts `image` on the paper of `document` with `layout`, as one undo step of the document; a null
// image or PictureLayout::None takes the picture away. False when nothing changed.
bool ChangePaperPicture(QTextDocument* document, const QImage& image, PictureLayout layout);
