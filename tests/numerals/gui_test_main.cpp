// Entry of the picture and window tests: a widget application (offscreen under CTest) with the
// program's numeral font registered when its file is there; without it Qt substitutes a font and
// the tests, which measure whatever font they get, still hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

int main(int argc, char** argv) {
    // Test discovery runs this program without the test's environment, and there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (QFile::exists(QStringLiteral(SLAV49_FONT_PATH)))
        QFontDatabase::addApplicationFont(QStringLiteral(SLAV49_FONT_PATH));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
