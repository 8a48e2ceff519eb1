// The plain-text format of the content files (the interpretations in texts/content/, the prose of
// the references in references/content/): splitting a file into entries, checking the entries
// against what their table must hold, and loading a set of files compiled into the program.
// Messages are Russian, because the people who fix them are the editors of those files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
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

// The sentences of a text: it is cut after ".", "!", "?" or "…" (a closing quote or bracket may
// follow) where a space and then a capital letter, an opening quote or a dash begin the next one.
QStringList ContentSentences(const QString& text);

// A turn of phrase that is good once and tiresome when many entries of a table lean on it.
struct ContentTurn {
  QString name;                // how the editor knows it, e.g. "«не X, а Y»"
  QRegularExpression pattern;  // an entry uses the turn when the pattern matches its text anywhere
  double maxShare = 1.0;       // of the entries of the table
};

// How the entries of a whole table must differ from one another in shape, so that they read as
// written one by one. Shares are of the number of entries; a zero share checks nothing.
struct ContentShapeRules {
  QString tableName;     // shown in every message about the table as a whole
  int minSentences = 0;  // per entry; 0: no bound
  int maxSentences = 0;
  int shortBelow = 0;  // at least shortShare of the entries have fewer characters than this
  double shortShare = 0;
  int longFrom = 0;  // at least longShare of the entries have this many characters or more
  double longShare = 0;
  int fewSentences = 0;  // at least fewShare of the entries have no more sentences than this
  double fewShare = 0;
  int manySentences = 0;  // at least manyShare of the entries have this many sentences or more
  double manyShare = 0;
  double maxSameCount = 0;  // no one number of sentences in more than this share of the entries
  std::vector<ContentTurn> turns;
  // No two entries may open alike too often: the first two words after the label (case and
  // punctuation aside) shared by more than this share of the entries is a mould; 0: not checked.
  double maxSameOpening = 0;
  // Where an entry names its weakness: the sentences that `weakness` matches. An entry of three
  // sentences or more that names it only in its last two puts the weakness at the end; no more
  // than this share of the entries may do so. 0: not checked.
  QRegularExpression weakness;
  double maxWeaknessAtEnd = 0;
};

// The first two words of a text, in lower case and without punctuation: how an opening is compared.
QString ContentOpening(const QString& text);

// One entry as the shape check sees it: where it stands (for messages) and its text after the label.
struct ShapedText {
  QString place;  // "essences1.txt, строка 7: запись [2]"
  QString text;
};

// Every way in which the table breaks `rules`, one Russian message each; empty when it does not.
QStringList CheckShape(const std::vector<ShapedText>& entries, const ContentShapeRules& rules);

// A set of content files compiled into the program under one resource folder, each file with the
// rules it must hold. The bodies are read once, when the set is made; a repeated key keeps its
// first entry (Check reports the repeat).
class ContentFiles {
 public:
  // `folder`: the resource folder with its final slash, ":/texts/content/"; `textsName` names the
  // set in the message of a missing entry: "В <textsName> нет записи [key] файла name".
  ContentFiles(QString folder, std::vector<ContentRules> rules, QString textsName);

  const std::vector<ContentRules>& Rules() const { return rules_; }
  // The bytes of a file of the folder, or nullopt when the program holds no such file.
  std::optional<QByteArray> File(const QString& fileName) const;
  // Every fault of the files, one message each, in the order of the rules: a missing file, or
  // what CheckContent finds in it. Empty when all is sound.
  QStringList Check() const;
  // The body of entry `key` of a file; a missing entry throws std::runtime_error naming both.
  QString Text(const QString& fileName, const QString& key) const;

 private:
  QString folder_;
  std::vector<ContentRules> rules_;
  QString textsName_;
  QHash<QString, QHash<QString, QString>> bodies_;  // file -> key -> body
};
