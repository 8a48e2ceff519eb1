// Saving, printing and copying the picture of a tool window: the commands of the picture's
// context menu, with the window's shortcuts Ctrl+S, Ctrl+P and Ctrl+C.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// Paints the picture at its own size; SVG and printing use it so that lines and text stay sharp.
using PicturePainter = std::function<void(QPainter& painter)>;

struct ToolPicture {
  QSize size;            // the picture's own size in pixels
  PicturePainter paint;  // paints it on a white ground
  QString title;         // names the SVG and the print job
};

// The picture as PNG bytes, or as an SVG document.
QByteArray PicturePng(const ToolPicture& picture);
QByteArray PictureSvg(const ToolPicture& picture);
// Writes the picture to `path`, as SVG when the name ends in .svg (any case) and as PNG otherwise;
// the old file stays whole when the write fails. Throws DocumentError with the Russian message.
void SavePicture(const ToolPicture& picture, const QString& path);
// Prints the picture on one page, as large as the page's printable area allows, centred.
void PrintPicture(const ToolPicture& picture, QPrinter& printer);
// Puts the picture on the clipboard as an image.
void CopyPicture(const ToolPicture& picture);

// Gives `view` (the picture control of a tool window) a context menu "Сохранить рисунок…",
// "Печать рисунка…", "Копировать рисунок" and their shortcuts; `current` returns the picture as
// it is shown when a command runs.
void AddPictureCommands(QWidget* view, std::function<ToolPicture()> current);
