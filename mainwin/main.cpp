// Start-up of Ровалеш: locale, translations, private fonts, the clipboard, the window set.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Clipboard.h"
#include "PlatformIcons.h"
#include "ProgramFiles.h"
#include "Unit1.h"
#include "WindowSet.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication::setApplicationName(QStringLiteral("Ровалеш"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ровалеш"));
    QApplication::setWindowIcon(AppIcon(QStringLiteral("rovalesh")));

    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtRussian);

    RegisterPrivateFonts();
    TLangClipboard::Install();

    CreateWindowSet(QStringLiteral("data.dats"));
    Windows().Form1->show();
    OpenDocumentsInEditor(QApplication::arguments().mid(1));
    return app.exec();
}
