// Runs the main-window tests inside a QApplication with the program's locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication::setApplicationDisplayName(QStringLiteral("Ровалеш"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
