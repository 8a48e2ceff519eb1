// The picture commands of the tool windows.
#include "PictureCommands.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QWidget>

#include "DocumentFormats.h"
#include "Guard.h"

namespace {
// Draws into an RGB32 image that is filled white first, because `paint` expects a white ground and
// the format has no alpha. PNG encoding and the clipboard both use this raster.
QImage PictureImage(const ToolPicture& picture) {
  QImage image(picture.size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  picture.paint(painter);
  return image;
}
}  // namespace

// Encodes into memory through a QBuffer on `bytes`. A failed encode throws DocumentError, so
// nothing is handed to the file writer.
QByteArray PicturePng(const ToolPicture& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!PictureImage(picture).save(&buffer, "PNG"))
    throw DocumentError(QStringLiteral("Рисунок не удалось записать в PNG."));
  return bytes;
}

// Vector output, so lines and text stay sharp. Size and view box are both `picture.size`, making
// one SVG unit one picture pixel at 96 dpi.
QByteArray PictureSvg(const ToolPicture& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(picture.size);
  svg.setViewBox(QRect(QPoint(0, 0), picture.size));
  svg.setTitle(picture.title);
  svg.setDescription(QStringLiteral("Ровалеш"));
  svg.setResolution(96);
  QPainter painter(&svg);
  painter.fillRect(QRect(QPoint(0, 0), picture.size), Qt::white);
  picture.paint(painter);
  // The SVG document is only finished when the painter ends, so the bytes are complete only after
  // this call.
  painter.end();
  return bytes;
}

void SavePicture(const ToolPicture& picture, const QString& path) {
  // The suffix is compared without case: "chart.SVG" gives SVG, while "chart.png", "chart" or any
  // other name gives PNG.
  const bool svg = QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0;
  SaveFileAtomically(path, svg ? PictureSvg(picture) : PicturePng(picture));
}

void PrintPicture(const ToolPicture& picture, QPrinter& printer) {
  QPainter painter;
  // begin() fails when the printer refuses the job, and that failure is raised as a DocumentError.
  if (!painter.begin(&printer)) throw DocumentError(QStringLiteral("Принтер не принял задание."));
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  // The picture keeps its aspect ratio and fills the printable area on its tighter side. For
  // example, a 4000 x 6000 page with a 400 x 300 picture gives scale min(10, 20) = 10, drawn size
  // 4000 x 3000, and a shift of (0, 1500).
  const double scale = std::min(page.width() / picture.size.width(), page.height() / picture.size.height());
  const QSizeF drawn(picture.size.width() * scale, picture.size.height() * scale);
  painter.translate((page.width() - drawn.width()) / 2, (page.height() - drawn.height()) / 2);
  painter.scale(scale, scale);
  // The clip is set after the transform, so it is in picture coordinates and keeps any painting
  // outside the picture off the page.
  painter.setClipRect(QRect(QPoint(0, 0), picture.size));
  picture.paint(painter);
  painter.end();
}

void CopyPicture(const ToolPicture& picture) { QApplication::clipboard()->setImage(PictureImage(picture)); }

void AddPictureCommands(QWidget* view, std::function<ToolPicture()> current) {
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  // WindowShortcut makes the keys work anywhere in the view's window. Guarded catches what `run`
  // throws, such as DocumentError, and reports it.
  auto add = [view](const QString& text, const QKeySequence& key, std::function<void()> run) {
    auto* action = new QAction(text, view);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, view, Guarded(view, [run = std::move(run)] { run(); }));
    view->addAction(action);
  };
  // `filter` is passed by pointer so the dialog returns the filter the user chose. The default
  // name is the title plus ".png" in the Pictures folder.
  add(QStringLiteral("Сохранить рисунок…"), QKeySequence::Save, [view, current] {
    const ToolPicture picture = current();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString filter = QStringLiteral("Рисунок PNG (*.png)");
    const QString path = QFileDialog::getSaveFileName(
        view, QStringLiteral("Сохранить рисунок"), folder + u'/' + picture.title + QStringLiteral(".png"),
        QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg)"), &filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    const bool svg = filter.contains(QStringLiteral("*.svg"));
    QString target = path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A suffix is added only when the name has neither a .png nor a .svg suffix. For example,
    // "chart" with the SVG filter becomes "chart.svg", but "chart.png" stays PNG whatever the
    // filter.
    if (suffix != u"png" && suffix != u"svg") target += svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    SavePicture(picture, target);
  });
  add(QStringLiteral("Печать рисунка…"), QKeySequence::Print, [view, current] {
    const ToolPicture picture = current();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(picture.title);
    // The orientation is chosen from the picture's shape before the dialog opens, so the user can
    // still change it there.
    printer.setPageOrientation(picture.size.width() > picture.size.height() ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, view);
    dialog.setWindowTitle(QStringLiteral("Печать рисунка"));
    if (dialog.exec() != QDialog::Accepted) return;
    PrintPicture(picture, printer);
  });
  add(QStringLiteral("Копировать рисунок"), QKeySequence::Copy, [current] { CopyPicture(current()); });
}
