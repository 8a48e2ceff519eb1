// Couple compatibility: the fixed frame of the document, its nine sections with their empty
// lines, and the 45 pair lines, each pair once, in the section of its smaller digit.
#include <gtest/gtest.h>

#include <set>

#include "read_back.h"
#include "ReferenceTexts.h"
#include "ReferenceDocuments.h"

namespace {

// Each call fills a fresh PlainReport, so every test reads its own paragraphs and nothing carries
// over between tests.
std::vector<RichParagraph> Document() {
  PlainReport report;
  WriteCoupleCompatibility(report.rich);
  return report.rich.Paragraphs();
}

// Entry a - 1 is the heading of the section for digit a; each text must match the written
// paragraph exactly, leading spaces included, because FortyFivePairsEachOnce finds sections by
// plain equality.
const char* const kSectionHeadings[9] = {
    "С  кем гармонирует Единица 1 - Покровительство:",
    "   Пары на основе Двойки 2 – Упорство:",
    "Пары на основе Тройки 3 - Умножение:",
    "Пары на основе Четверки 4 - Нежность и Властность:",
    "Пары на основе Пятёрки 5 – Любвеобильность:",
    "Пары на основе Шестерки6 – Трудолюбие:",
    "Пары на основе семерки 7 – Мудрость:",
    "Пары на основе Восьмерки – Открытость:",
    "Пары на основе Девятки – Одухотворенность:",
};

TEST(CoupleCompatibility, FrameAndSections) {
  const std::vector<RichParagraph> p = Document();
  // Heading-style paragraphs are marked H, empty lines E, the rest by their text.
  QStringList shape;
  for (const RichParagraph& para : p) {
    // Heading paragraphs carry text style 2 with paragraph style 1, and every other paragraph must
    // be 0 and 0.
    if (para.textStyle == 2) {
      EXPECT_EQ(para.paraStyle, 1) << para.text.toStdString();
      shape << QStringLiteral("H:") + para.text;
    } else {
      EXPECT_EQ(para.textStyle, 0) << para.text.toStdString();
      EXPECT_EQ(para.paraStyle, 0) << para.text.toStdString();
      shape << (para.text.isEmpty() ? QStringLiteral("E") : para.text);
    }
  }
  // The fixed frame before the sections has 13 entries: the title, the spiritual-pairs block, its
  // four pair lines and the new-pairs heading, each group followed by an empty line.
  QStringList expected = {
      "H:СОВМЕСТИМОСТЬ ПАР.", "E", "H:ОДУХОТВОРЕННЫЕ ПАРЫ.", "E",
      ReferenceText("compatibility.txt", kSpiritualPairsKey), "E",
      "Покровительство + Открытость – 1+8", "Упорство + Мудрость – 2+7", "Трудолюбие + Созидание – 3+6",
      "Нежность + Любвеобильность – 4+5.", "E",
      "H:" + ReferenceText("compatibility.txt", kNewPairsKey), "E",
  };
  // Sections 1 and 9 have no empty line under their heading; the other seven do.
  const bool emptyAfterHeading[9] = {false, true, true, true, true, true, true, true, false};
  // Each section after the first opens with an empty line, and its pair lines follow in the order
  // CompatibilityPartners gives.
  for (int a = 1; a <= 9; ++a) {
    if (a > 1) expected << "E";
    expected << QStringLiteral("H:") + QString::fromUtf8(kSectionHeadings[a - 1]);
    if (emptyAfterHeading[a - 1]) expected << "E";
    for (int b : CompatibilityPartners(a)) expected << ReferenceText("compatibility.txt", CompatibilityKey(a, b));
  }
  expected << "E" << "E";
  EXPECT_EQ(shape, expected);
  // 13 frame lines, plus 8 separators, 9 headings and 7 empty lines under headings, plus 45 pair
  // lines, plus the 2 closing empty lines, give 84.
  EXPECT_EQ(p.size(), 84u);
}

TEST(CoupleCompatibility, FortyFivePairsEachOnce) {
  const std::vector<RichParagraph> p = Document();
  std::set<std::pair<int, int>> seen;
  // The section stays 0 until the first heading is met, then follows the latest heading.
  int section = 0;
  for (const RichParagraph& para : p) {
    for (int a = 1; a <= 9; ++a)
      if (para.text == QString::fromUtf8(kSectionHeadings[a - 1])) section = a;
    if (!para.text.contains(QStringLiteral(" даёт "))) continue;
    int found = 0;
    // b starts at a, so each unordered pair is tried once with its smaller digit first, and found
    // must come to exactly one label.
    for (int a = 1; a <= 9; ++a)
      for (int b = a; b <= 9; ++b)
        if (para.text.startsWith(CompatibilityLabel(a, b))) {
          ++found;
          EXPECT_EQ(a, section) << para.text.toStdString();  // in the section of the smaller digit
          // insert returns false for a pair already seen, which fails the test on a duplicate
          // line.
          EXPECT_TRUE(seen.insert({a, b}).second) << para.text.toStdString();
        }
    EXPECT_EQ(found, 1) << para.text.toStdString();
    EXPECT_TRUE(para.text.endsWith(u'.')) << para.text.toStdString();
  }
  // 45 is the number of pairs a <= b among nine digits, 9 * 10 / 2.
  EXPECT_EQ(seen.size(), 45u);
}

TEST(CoupleCompatibility, NamesOfTheDigitsInPairLines) {
  struct Case {
    int a, b;
    const char* label;
  };
  // The second name depends on the pair: 3 reads Созидание in 3+3 but Умножение in 1+3, and 4
  // reads Властность after 2, 3 or 4.
  const Case cases[] = {
      {1, 2, "Покровительство + Упорство даёт "},
      {1, 4, "Покровительство + Нежность даёт "},
      {2, 4, "Упорство + Властность даёт "},
      {3, 4, "Умножение + Властность даёт "},
      {3, 3, "Умножение + Созидание даёт "},
      {1, 3, "Покровительство + Умножение даёт "},
      {4, 4, "Нежность и Властность + Властность даёт "},
      {4, 5, "Нежность и Властность + Любвеобильность даёт "},
      {8, 9, "Открытость + Одухотворенность даёт "},
      {9, 9, "Одухотворенность + Одухотворенность даёт "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompatibilityLabel(c.a, c.b), QString::fromUtf8(c.label));
    EXPECT_TRUE(ReferenceText("compatibility.txt", CompatibilityKey(c.a, c.b)).startsWith(QString::fromUtf8(c.label)));
  }
  // Digits outside 1..9 must throw std::out_of_range.
  EXPECT_THROW(CompatibilityName(0), std::out_of_range);
  EXPECT_THROW(CompatibilityName(10), std::out_of_range);
}

// Two independent writes must give equal snapshots.
TEST(CoupleCompatibility, SameDocumentEveryTime) {
  PlainReport first, second;
  WriteCoupleCompatibility(first.rich);
  WriteCoupleCompatibility(second.rich);
  EXPECT_EQ(Snapshot(first.rich), Snapshot(second.rich));
}

}  // namespace
