// Run-time lookup of the program's data files and its private fonts.
#include "ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

// The executable's own folder comes first, then the fonts folder beside it, cleaned so that a
// binary in /usr/bin yields /usr/share/rovalesh/fonts.
QStringList ProgramDataFolders() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return {bin.absolutePath(), QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/rovalesh/fonts")))};
}

QString FindProgramFile(const QString& name) {
    // The first folder holding `name` wins, so a copy beside the executable shadows an installed
    // one.
    for (const QString& folder : ProgramDataFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (QFile::exists(path)) return path;
    }
    return {};
}

void RegisterPrivateFonts() {
    for (const char* file : {"slav49.ttf", "slav47.ttf"}) {
        const QString path = FindProgramFile(QString::fromLatin1(file));
        // The font id returned is not kept.
        if (!path.isEmpty()) QFontDatabase::addApplicationFont(path);
    }
}
