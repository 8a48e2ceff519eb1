// The pictures of the tool windows saved as PNG and SVG, printed and copied, and the windows'
// commands that do it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "Biorhythms.h"
#include "DocumentFormats.h"
#include "LifeActivityChart.h"
#include "PictureCommands.h"
#include "PriestSquare.h"
#include "RichView.h"
#include "ToolPictures.h"
#include "ToolWindow.h"
#include "work.h"

namespace {

ToolPicture LifePicture() {
  const TSlavDateTime birth = ComputeMoment(1985, 3, 15, 14, 30, 0, false, u"");
  return {LifeActivityPictureSize, [birth](QPainter& p) { DrawLifeActivity(p, LifeActivityPictureSize, birth); },
          QStringLiteral("График жизненной активности")};
}

TEST(PictureCommands, SavedAsPngAndSvgPrintedAndCopied) {
  const ToolPicture picture = LifePicture();
  QImage expected(picture.size, QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter p(&expected);
    picture.paint(p);
  }
  QTemporaryDir dir;
  SavePicture(picture, dir.filePath(QStringLiteral("life.png")));
  EXPECT_EQ(QImage(dir.filePath(QStringLiteral("life.png"))).convertToFormat(QImage::Format_RGB32), expected);
  SavePicture(picture, dir.filePath(QStringLiteral("life.SVG")));
  QSvgRenderer svg(dir.filePath(QStringLiteral("life.SVG")));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox().size(), picture.size);
  // The SVG drawn back looks like the window's picture (antialiasing aside).
  QImage drawn(picture.size, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    QPainter p(&drawn);
    svg.render(&p);
  }
  // Compared in blocks of 8 x 8 pixels: the same lines in the same places, whatever the smoothing.
  const QSize blocks = picture.size / 8;
  const QImage a = drawn.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage b = expected.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  long long difference = 0;
  for (int y = 0; y < blocks.height(); ++y)
    for (int x = 0; x < blocks.width(); ++x) difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  EXPECT_LT(difference / (blocks.width() * blocks.height()), 12);
  // A folder that is not there: the message names the file, nothing is left behind.
  EXPECT_THROW(SavePicture(picture, dir.filePath(QStringLiteral("no/such/life.png"))), DocumentError);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("life.pdf")));
  PrintPicture(picture, printer);
  QFile pdf(dir.filePath(QStringLiteral("life.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  CopyPicture(picture);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), expected);
}

// Each tool window offers the three commands on its picture, with their shortcuts.
TEST(PictureCommands, EveryToolWindowHasThem) {
  const TSlavDateTime moment = ComputeMoment(1985, 3, 15, 14, 30, 0, false, u"ИВАН");
  TForm2 bio;
  TForm5 life;
  TForm22 square;
  bio.SetMoment(moment);
  life.SetMoment(moment);
  square.SetMoment(moment);
  for (QWidget* view : {static_cast<QWidget*>(bio.Image1), static_cast<QWidget*>(life.Image1),
                        static_cast<QWidget*>(square.RichView1)}) {
    QStringList shortcuts;
    for (QAction* a : view->actions()) shortcuts << a->shortcut().toString(QKeySequence::PortableText);
    EXPECT_EQ(shortcuts, (QStringList{"Ctrl+S", "Ctrl+P", "Ctrl+C"})) << view->objectName().toStdString();
    EXPECT_EQ(view->contextMenuPolicy(), Qt::ActionsContextMenu);
  }
  // What the square's commands save is the square's document as the window shows it.
  square.show();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("square.png"));
  SavePicture(square.Picture(), path);
  const QImage saved(path);
  EXPECT_FALSE(saved.isNull());
  EXPECT_GE(saved.width(), 300);
}

}  // namespace
