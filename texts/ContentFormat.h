// The plain-text format of the interpretation files in texts/content/: splitting a file into
// entries and checking the entries against what their table must hold. Messages are Russian,
// because the people who fix them are the editors of those files.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// One entry as written in a content file.
struct ContentEntry {
  QString key;   // between the brackets of the header: "5", "3.II"
  QString name;  // after the brackets of the header; "" when there is none
  QString body;  // the body lines, trimmed and joined with single spaces
  int line = 0;  // line of the header, counted from 1
};

// What one content file must hold.
struct ContentRules {
  QString fileName;    // shown in every message, e.g. "parts.txt"
  QStringList keys;    // every key, in the order the file must list them
  QStringList names;   // the exact name of each key; empty: headers carry no name
  QStringList labels;  // the fixed beginning of each body; empty: bodies have no label
  int minLength = 1;   // characters of the body after its label
  int maxLength = 0;   // 0: no upper bound
  // Entries whose whole body is given (key -> body): they must match it exactly and are exempt
  // from the label, length and typography checks.
  QHash<QString, QString> fixedBodies;
};

// Splits UTF-8 text into entries. Faults of form (bytes that are not UTF-8, text before the first
// header, a header without its closing bracket or key, an entry without text) are appended to
// `problems`; what can still be read is returned, in file order, duplicates included.
std::vector<ContentEntry> ParseContent(QByteArrayView utf8, const QString& fileName, QStringList& problems);

// Every fault of the file measured against `rules`: the faults of form, then missing, unknown,
// repeated and misplaced keys, wrong names, missing labels, fixed bodies that differ, lengths out
// of bounds, texts that repeat another entry, missing final punctuation, double spaces, straight
// quotes and hyphens standing for dashes, and Latin letters posing as Cyrillic. Empty when the
// file is sound.
QStringList CheckContent(QByteArrayView utf8, const ContentRules& rules);

// The body after its label, as the length and repetition checks see it.
QString ContentTextAfterLabel(const ContentEntry& entry, const ContentRules& rules);

// Length in characters (code points), not in UTF-16 units.
int ContentLength(const QString& text);
