// The one entry point of every Qt test program: a widget application on the offscreen platform
// (unless a display is asked for), the Russian locale the program runs with, and the program's
// private fonts when their files are there. Without the fonts Qt substitutes one, and the tests,
// which measure whatever font they get, still hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>

namespace {
void RegisterPrivateFonts() {
  const QDir folder(QStringLiteral(ROVALESH_FONTS_DIR));
  for (const char* file : {"slav49.ttf", "slav47.ttf"}) {
    const QString path = folder.filePath(QString::fromLatin1(file));
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
  }
}
}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs the program without CTest's environment, and there may be no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  RegisterPrivateFonts();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
