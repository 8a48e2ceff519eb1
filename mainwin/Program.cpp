// Start-up of the application object shared by the program and the window tests.
#include "Program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Clipboard.h"
#include "PlatformIcons.h"
#include "ProgramFiles.h"

namespace {
void InstallRussianQtTexts() {
    static QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtRussian);
}
}  // namespace

void SetUpApplication() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The application's title is its name. No display name is set: the desktop would append it
    // to every window caption ("… — Ровалеш"), and the captions are to read exactly as given.
    QApplication::setApplicationName(QStringLiteral("Ровалеш"));
    QApplication::setApplicationVersion(QStringLiteral(ROVALESH_VERSION));
    // The windows are matched to the launcher by the desktop entry's name (and, on X11, by the
    // class the entry gives as StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.rovalesh.Rovalesh"));
    QApplication::setWindowIcon(AppIcon(QStringLiteral("rovalesh")));
    InstallRussianQtTexts();
    RegisterPrivateFonts();
    TLangClipboard::Install();
}
