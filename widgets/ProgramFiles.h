// Where the program finds its own files at run time: beside the executable in a build tree, or
// under <prefix>/share/rovalesh when installed. Nothing is looked up in the source tree.
#pragma once

#include <QString>
#include <QStringList>

// Folders that may hold the program's data files (the fonts), in the order they are searched.
QStringList ProgramDataFolders();
// The path of data file `name` in the first folder holding it; "" when none does.
QString FindProgramFile(const QString& name);
// Registers the private fonts for this process; a missing font file is skipped without a word
// (the fields fall back to a substitute font).
void RegisterPrivateFonts();
