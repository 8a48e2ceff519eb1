// Start-up of Ровалеш: locale, translations, private fonts, the clipboard, the window set.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Clipboard.h"
#include "PlatformIcons.h"
#include "Unit1.h"
#include "WindowSet.h"

namespace {
// The fonts of the name field and of the numeral window live beside the program; without them
// the fields fall back to a substitute font without a word.
void RegisterPrivateFonts() {
    const QDir folder(QCoreApplication::applicationDirPath());
    for (const char* file : {"slav49.ttf", "slav47.ttf"}) {
        const QString path = folder.filePath(QString::fromLatin1(file));
        if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
    }
}
}  // namespace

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
    return app.exec();
}
