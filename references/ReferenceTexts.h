// The Russian prose of the reference documents (the explanatory references and couple
// compatibility), read from the files of references/content/ compiled into the program, and the
// layout that places that prose between the documents' fixed headings and lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "ContentFormat.h"

// One paragraph of an explanatory reference, in document order.
struct ReferenceItem {
  enum class Kind {
    Heading,  // `text` in the subheading style, centred
    Line,     // `text` as it stands, normal style (a fixed line with numbers or a label)
    Prose,    // the next entry of the content file; `text` is the fixed beginning it must have
    Empty,    // an empty normal paragraph
  };
  Kind kind;
  QString text;
};

// A whole explanatory reference: its content file and its paragraphs.
struct ReferenceLayout {
  QString fileName;  // in references/content/
  std::vector<ReferenceItem> items;
  int minLength;  // characters of every prose entry after its fixed beginning
  int maxLength;
};

const ReferenceLayout& LifeDigitsLayout();     // "ЦИФРЫ  ЖИЗНИ."
const ReferenceLayout& PriestSquareLayout();   // "Жреческий квадрат"
const ReferenceLayout& LifeChartsLayout();     // "Графики жизненной активности"

// The guardian digits of life 1..9 as couple compatibility names them.
QString CompatibilityName(int digit);
// The name of `digit` where it stands second in a pair line: 3 is Созидание beside itself, 4 is
// Нежность beside 1 and Властность beside 2..4.
QString CompatibilityPartnerName(int first, int digit);
// The fixed beginning of the line of pair (a, b), a <= b: "Покровительство + Упорство даёт ".
QString CompatibilityLabel(int a, int b);
// Content keys of couple compatibility: the two sentences of its introduction, and "a.b" for the
// pair a <= b.
inline const QString kSpiritualPairsKey = QStringLiteral("одухотворённые");
inline const QString kNewPairsKey = QStringLiteral("новые пары");
QString CompatibilityKey(int a, int b);
// The partners of digit a in the order its section lists them: a + 1 .. 9, then a itself.
std::vector<int> CompatibilityPartners(int a);

// What each file of references/content/ must hold: life_digits.txt, priest_square.txt,
// life_charts.txt, compatibility.txt.
const std::vector<ContentRules>& ReferenceContentRules();
// The bytes of a reference content file as compiled into the program, or nullopt.
std::optional<QByteArray> ReferenceContentFile(const QString& fileName);
// Every fault of the compiled-in reference texts, one Russian message each; empty when sound.
QStringList CheckReferenceContent();
// The body of entry `key` of a compiled-in reference file; a missing entry throws
// std::runtime_error naming the file and the key.
QString ReferenceText(const QString& fileName, const QString& key);
