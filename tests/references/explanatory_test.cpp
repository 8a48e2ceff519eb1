// The three explanatory references: their fixed structure, the soundness of their prose files,
// and the numbers of their worked examples, recomputed here with the program's own arithmetic.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "NumerologyMath.h"
#include "read_back.h"
#include "ReferenceTexts.h"
#include "ReferenceDocuments.h"

namespace {

// One paragraph at a fixed index whose text must match exactly, together with its text and
// paragraph styles.
struct Fixed {
  int index;
  const char* text;
  int textStyle, paraStyle;
};

// The expected shape of one explanatory reference. `paragraphs` is the exact paragraph count, and
// `write` fills a document with it.
struct Reference {
  const char* name;
  std::function<void(RichDocument&)> write;
  size_t paragraphs;
  std::vector<Fixed> fixed;               // headings and fixed lines at their places
  std::vector<std::pair<int, const char*>> beginnings;  // prose that must start with a label
};

std::vector<Reference> References() {
  return {
      {"ЦИФРЫ  ЖИЗНИ.", WriteLifeDigitsReference, 42,
       {{0, "ЦИФРЫ  ЖИЗНИ.", 2, 1},
        {4, "Для примера: 1943. 07. 09 ", 0, 0},
        {5, "1+9+4+3+0+7+0+9=33", 0, 0},
        {7, "ОБРАЗЫ  ЦИФРЫ  ЖИЗНИ:", 0, 0},
        {22, "1 + 8 - дерево", 0, 0},
        {23, "2 + 7 - металл", 0, 0},
        {24, "3 + 6 - земля", 0, 0},
        {25, "4 + 5 - вода", 0, 0},
        {26, "9 + 9 - огонь. ", 0, 0}},
       {{8, "1 Точка Опоры"}, {9, "2 Таран"}, {10, "3 Мужское начало"}, {11, "4 Женское начало"},
        {12, "5 Замкнутый круг"}, {13, "6 Страх, скептик, невера"}, {16, "7 Непоседа"},
        {18, "8 Двойное женское начало"}, {20, "9 Гармония"}}},
      {"Жреческий квадрат", WritePriestSquareReference, 37,
       {{0, "ЖРЕЧЕСКИЙ (МАГИЧЕСКИЙ) КВАДРАТ:", 2, 1},
        {22, "значения цифр Жреческого квадрата:", 0, 0},
        {36, "и т.д.", 0, 0}},
       {{6, "492 - Сила Воли"}, {7, "357 - Семейный Уклад"}, {8, "816 - Решение Вопросов"},
        {9, "438 - Твердый Жизненный стержень"}, {10, "951 - Благосостояние"}, {11, "276 - Талант"},
        {12, "456 - Любовь к ближнему"}, {13, "852 - Жизнь, отмеченная Богом"},
        {23, "1 - "}, {25, "2 - "}, {26, "3 - "}, {27, "4 - "}, {28, "5 - "}, {29, "6 - "}, {30, "7 - "},
        {31, "8 - "}, {32, "9 - "}}},
      {"Графики жизненной активности", WriteLifeChartsReference, 84,
       {{0, "ОПРЕДЕЛЕНИЕ  ГРАФИКОВ  ЖИЗНЕННОЙ  И  ЭНЕРГЕТИЧЕСКОЙ  АКТИВНОСТИ.", 2, 1},
        {4, "ГОД  х ( М+Д) = Ж.А. -  Жизненная Активность.", 0, 0},
        {5, "ГОД х (М х Д) = Э.А. - Энергетическая Активность. ", 0, 0},
        {32, "СУДЬБОНОСНЫЕ  ГОДЫ. ", 2, 1},
        {46, "", 0, 0},
        {62, "", 0, 0},
        {63, "ЖИЗНЕННЫЕ  ЦИКЛЫ:", 2, 1},
        {82, "", 0, 0},
        {83, "", 0, 0}},
       {{64, "1\tФизический цикл — 23 дня"}, {65, "2\tЭмоциональный цикл — 28 дней"},
        {66, "3\tИнтеллектуальный цикл — 33 дня"}, {67, "4\tПсихокинетический цикл — 54 дня"},
        {68, "5\tАстраментальный цикл — 84 дня"}}},
  };
}

TEST(ExplanatoryReferences, StructureHeadingsAndStyles) {
  for (const Reference& ref : References()) {
    SCOPED_TRACE(ref.name);
    PlainReport report;
    ref.write(report.rich);
    const std::vector<RichParagraph> p = report.rich.Paragraphs();
    // ASSERT_EQ returns from the whole test, so a wrong count also skips the references after this
    // one. It must come before indexing p by the fixed indices, which could otherwise run past the
    // end.
    ASSERT_EQ(p.size(), ref.paragraphs);
    std::vector<bool> isFixed(p.size(), false);
    for (const Fixed& f : ref.fixed) {
      SCOPED_TRACE(f.index);
      // The expected literals are UTF-8 Cyrillic, so they are converted with fromUtf8 before
      // comparing.
      EXPECT_EQ(p[f.index].text, QString::fromUtf8(f.text));
      EXPECT_EQ(p[f.index].textStyle, f.textStyle);
      EXPECT_EQ(p[f.index].paraStyle, f.paraStyle);
      // Indices marked here are exempt from the prose rules below. Empty fixed lines such as 46,
      // 62, 82 and 83 would fail the length check otherwise.
      isFixed[f.index] = true;
    }
    // Beginnings are only prefix checks and are not marked fixed. Those paragraphs must therefore
    // also pass the length and style checks below.
    for (auto [index, beginning] : ref.beginnings)
      EXPECT_TRUE(p[index].text.startsWith(QString::fromUtf8(beginning))) << index << ": " << p[index].text.toStdString();
    // Everything that is not a fixed line is prose in the normal styles, and the only headings
    // are the fixed ones.
    for (size_t i = 0; i < p.size(); ++i) {
      if (isFixed[i]) continue;
      // More than 40 characters separates prose from headings and short lines. An unlisted empty
      // paragraph or short heading fails here.
      EXPECT_GT(p[i].text.size(), 40) << i;
      EXPECT_EQ(p[i].textStyle, 0) << i;
      EXPECT_EQ(p[i].paraStyle, 0) << i;
    }
    // Explanatory references contain paragraphs only; any table written by a writer fails the
    // test.
    EXPECT_TRUE(report.rich.Tables().empty());
  }
}

// A second run carries nothing over from the first (the prose entries are counted afresh).
TEST(ExplanatoryReferences, SameEveryRun) {
  // References() builds a fresh list on each call, so every run uses its own writer objects.
  for (const Reference& ref : References()) {
    SCOPED_TRACE(ref.name);
    PlainReport first;
    ref.write(first.rich);
    PlainReport second;
    ref.write(second.rich);
    // Comparing full snapshots of two independently written documents catches any state a writer
    // keeps between calls.
    EXPECT_EQ(Snapshot(first.rich), Snapshot(second.rich));
  }
}

TEST(ReferenceContent, FilesAreSound) {
  const QStringList problems = CheckReferenceContent();
  // Every reported problem is joined with newlines into the failure message, so all of them show
  // at once.
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// A broken edit of a content file is caught: a changed fixed beginning, a lost entry, a wrong
// dash, a Latin letter.
TEST(ReferenceContent, ChecksCatchBrokenEdits) {
  // The index-1 entry is expected to be the priest-square rules, and the next line asserts its
  // file name before anything relies on it.
  const ContentRules& rules = ReferenceContentRules()[1];  // priest_square.txt
  ASSERT_EQ(rules.fileName, QStringLiteral("priest_square.txt"));
  const QByteArray sound = *ReferenceContentFile(rules.fileName);
  // The unedited file must pass first. Otherwise a reported problem after an edit would prove
  // nothing.
  ASSERT_TRUE(CheckContent(sound, rules).isEmpty());
  struct Edit {
    const char* from;
    const char* to;
  };
  // In order, the edits change the dash and capital of a fixed beginning, turn entry key [14] into
  // a non-key, replace a phrase with a hyphen, and put a Latin e into a Cyrillic word.
  const Edit edits[] = {
      {"492 - Сила Воли.", "492 — Сила воли."},
      {"[14]", "[14x]"},
      {"Это не изъян, а свобода выбора", "Это не изъян - свобода выбора"},
      {"пустые клетки можно", "пустые клeтки можно"},  // Latin e
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.from);
    QByteArray broken = sound;
    // If the edit text were missing, replace would change nothing. This assertion reports that
    // directly instead of as an unexpected empty problem list.
    ASSERT_TRUE(broken.contains(e.from));
    // QByteArray::replace changes every occurrence, not just the first.
    broken.replace(e.from, e.to);
    EXPECT_FALSE(CheckContent(broken, rules).isEmpty());
  }
}

// ---- the numbers of the worked examples -------------------------------------------------------

// The document paragraph that holds prose entry [key] of a reference's content file.
QString Prose(const std::function<void(RichDocument&)>& write, const ReferenceLayout& layout, int key) {
  // `index` counts layout items before the key-th prose item, assuming one paragraph per item. For
  // example, with items [heading, prose, prose] and key 2, the loop breaks with index 2.
  int index = 0, seen = 0;
  for (const ReferenceItem& item : layout.items) {
    // `seen` advances only on prose items, because the short-circuit skips the increment for other
    // kinds.
    if (item.kind == ReferenceItem::Kind::Prose && ++seen == key) break;
    ++index;
  }
  PlainReport report;
  write(report.rich);
  // A key beyond the layout's prose count leaves index at items.size(). at() then throws instead
  // of reading past the end.
  const QString text = report.rich.Paragraphs().at(static_cast<size_t>(index)).text;
  // Tying the paragraph to the content file's entry ensures the worked-example checks read what
  // the file actually holds.
  EXPECT_EQ(text, ReferenceText(layout.fileName, QString::number(key)));
  return text;
}
QString LifeDigits(int key) { return Prose(WriteLifeDigitsReference, LifeDigitsLayout(), key); }
QString Square(int key) { return Prose(WritePriestSquareReference, PriestSquareLayout(), key); }
QString Charts(int key) { return Prose(WriteLifeChartsReference, LifeChartsLayout(), key); }

// A negative count joins all numbers. Otherwise only the first `count` are joined; for example,
// {1, 2, 3} with count 2 gives "1, 2".
QString Join(const std::vector<std::int32_t>& numbers, int count = -1) {
  QStringList parts;
  for (size_t i = 0; i < numbers.size() && (count < 0 || static_cast<int>(i) < count); ++i)
    parts << QString::number(numbers[i]);
  return parts.join(QStringLiteral(", "));
}

int DigitSum(const QString& digits) {
  int sum = 0;
  // digitValue() is −1 for '+' and other non-digits, and zero adds nothing. For example, "1+9+4"
  // sums to 14.
  for (QChar c : digits) sum += c.digitValue() > 0 ? c.digitValue() : 0;
  return sum;
}

TEST(WorkedExamples, LifeDigit) {
  // "1+9+4+3+0+7+0+9=33", then 3 + 3 = 6: the program's life digit of 9 July 1943.
  const TSlavDateTime moment = ComputeMoment(1943, 7, 9, 12, 0, 0, true, u"");
  PlainReport report;
  WriteLifeDigitsReference(report.rich);
  // Paragraph 5 is the fixed line "1+9+4+3+0+7+0+9=33", checked structurally in the test above.
  const QString line = report.rich.Paragraphs().at(5).text;
  const QStringList sides = line.split(u'=');
  ASSERT_EQ(sides.size(), 2);
  // The left side's digits, 1+9+4+3+0+7+0+9, must equal the stated total of 33.
  EXPECT_EQ(DigitSum(sides[0]), sides[1].toInt());
  EXPECT_EQ(QString(sides[0]).remove(u'+'), QStringLiteral("19430709"));
  const int sum = sides[1].toInt();
  // The test requires the reduction of 33 to equal the life digit the calendar core computes for
  // that date.
  EXPECT_EQ(DigitRoot(sum, 0), moment.CifraZhizni);
  // sum/10 and sum%10 split a two-digit total. For 33 this gives "3 + 3 = " followed by the life
  // digit.
  EXPECT_TRUE(LifeDigits(4)
                  .contains(QStringLiteral("%1 + %2 = %3").arg(sum / 10).arg(sum % 10).arg(moment.CifraZhizni)));
  // The harmonious pairs add up to nine after reduction, 9 + 9 included.
  for (auto [a, b] : {std::pair{1, 8}, {2, 7}, {3, 6}, {4, 5}, {9, 9}}) EXPECT_EQ(DigitRoot(a + b, 0), 9);
  // The family example: mother 6, father 3 make the union digit 9.
  EXPECT_TRUE(LifeDigits(31).contains(QStringLiteral("3 + 6 = %1").arg(DigitRoot(3 + 6, 0))));
}

TEST(WorkedExamples, PriestSquare) {
  const TSlavDateTime moment = ComputeMoment(1976, 8, 27, 6, 45, 0, true, u"");
  const std::string digits = PhysicalDigitString(moment);
  const DigitCounts counts = CountDigits(digits);
  const QString rule = Square(20);
  const QString example = Square(32);
  const QString triads = Square(33);
  // The date 27.08.1976 written without zeros. Its digit sum is 1+9+7+6+8+2+7 = 40.
  const QString dateDigits = QStringLiteral("1976827");
  const int sum = DigitSum(dateDigits);
  EXPECT_TRUE(rule.contains(dateDigits));
  EXPECT_TRUE(example.contains(QStringLiteral("%1, сумма её цифр — %2, сведение суммы — %3").arg(dateDigits).arg(sum).arg(DigitRoot(sum, 0))));
  // Hour 6 and minute 45, as passed to ComputeMoment above.
  EXPECT_TRUE(example.contains(QStringLiteral("час %1, минуты %2 и их сведение %3")
                                   .arg(moment.Hour).arg(moment.Minute).arg(DigitRoot(moment.Hour, moment.Minute))));
  EXPECT_TRUE(example.contains(QString::fromStdString(digits))) << digits;
  // The counts as the example states them.
  const QStringList words = {"", "единица", "двойка", "тройка", "четвёрка", "пятёрка", "шестёрка", "семёрка", "восьмёрка", "девятка"};
  // These counts cover 13 digits: none of 3, one each of 1, 2, 5, 8 and 9, two of 7, and three
  // each of 4 and 6.
  EXPECT_EQ(counts[3], 0);
  for (int d : {1, 2, 5, 8, 9}) EXPECT_EQ(counts[d], 1) << d;
  EXPECT_EQ(counts[7], 2);
  EXPECT_EQ(counts[4], 3);
  EXPECT_EQ(counts[6], 3);
  // Collected and broken triads, by the square's own layout.
  const int lines[8][3] = {{4, 9, 2}, {3, 5, 7}, {8, 1, 6}, {4, 3, 8}, {9, 5, 1}, {2, 7, 6}, {4, 5, 6}, {8, 5, 2}};
  for (const auto& line : lines) {
    // A line is collected when each of its three digits occurs at least once. For example, 492
    // appears as "(492)", while 357 has no 3 and must appear only as "3-5-7".
    const bool collected = counts[line[0]] && counts[line[1]] && counts[line[2]];
    const QString plain = QStringLiteral("(%1%2%3)").arg(line[0]).arg(line[1]).arg(line[2]);
    const QString dashed = QStringLiteral("%1-%2-%3").arg(line[0]).arg(line[1]).arg(line[2]);
    EXPECT_EQ(triads.contains(plain), collected) << plain.toStdString();
    EXPECT_EQ(triads.contains(dashed), !collected) << dashed.toStdString();
  }
  // The layout the text describes is the window's.
  const QString filling = Square(3);
  // The text of entry 3 must name every row of the square the program itself uses.
  for (const auto& row : SquareLayout)
    EXPECT_TRUE(filling.contains(QStringLiteral("%1-%2-%3").arg(row[0]).arg(row[1]).arg(row[2])));
}

TEST(WorkedExamples, LifeActivityCharts) {
  TSlavDateTime pushkin;
  pushkin.Year = 1799;
  pushkin.Month = 6;
  pushkin.Day = 6;
  // The text's arithmetic is 1799 × 12 = 21588 and 1799 × 36 = 64764. The next lines require
  // ActivityNumber to yield the numbers the text prints.
  const std::int32_t life = ActivityNumber(pushkin, ActivityCurve::Life);
  const std::int32_t energy = ActivityNumber(pushkin, ActivityCurve::Energy);
  const QString numbers = Charts(12);
  EXPECT_TRUE(numbers.contains(QStringLiteral("1799 × (6 + 6) = 1799 × 12 = %1").arg(life)));
  EXPECT_TRUE(numbers.contains(QStringLiteral("1799 × (6 × 6) = 1799 × 36 = %1").arg(energy)));
  EXPECT_TRUE(numbers.contains(QStringLiteral("уровни %1, второе — %2").arg(Join(ActivityLevels(life, 5)), Join(ActivityLevels(energy, 5)))));
  // The levels at the ends of the twelve-year periods, as the chart draws them.
  const QString levels = Charts(13);
  // l[3] and e[2] are indexed directly. The years 1811, 1823, 1835 and 1847 are 1799 plus 12, 24,
  // 36 and 48.
  const std::vector<std::int32_t> l = ActivityLevels(life, 4), e = ActivityLevels(energy, 3);
  EXPECT_TRUE(levels.contains(QStringLiteral("к 1811 году поднимается до уровня %1, к 1823-му опускается до %2, к 1835-му взлетает до %3, к 1847-му — до %4")
                                  .arg(l[0]).arg(l[1]).arg(l[2]).arg(l[3])));
  EXPECT_TRUE(levels.contains(QStringLiteral("к 1811 году — %1, к 1823-му — %2, к 1835-му — %3").arg(e[0]).arg(e[1]).arg(e[2])));
  // Born on 1 May 1990: the text says the two numbers of one date may differ in length, so its
  // example must show two numbers that do, with the levels each curve passes.
  TSlavDateTime may;
  may.Year = 1990;
  may.Month = 5;
  may.Day = 1;
  const std::int32_t mayLife = ActivityNumber(may, ActivityCurve::Life);
  const std::int32_t mayEnergy = ActivityNumber(may, ActivityCurve::Energy);
  // 1990 × 6 = 11940 has five digits and 1990 × 5 = 9950 has four. The size checks below hold the
  // example to that claim.
  const QString lengths = Charts(9);
  EXPECT_TRUE(lengths.contains(QStringLiteral("1990 × (5 + 1) = %1 состоит из пяти цифр").arg(mayLife)));
  EXPECT_TRUE(lengths.contains(QStringLiteral("1990 × (5 × 1) = %1 — из четырёх").arg(mayEnergy)));
  EXPECT_EQ(QString::number(mayLife).size(), 5);
  EXPECT_EQ(QString::number(mayEnergy).size(), 4);
  EXPECT_TRUE(lengths.contains(QStringLiteral("уровни %1 и").arg(Join(ActivityLevels(mayEnergy, 4)))));
  EXPECT_TRUE(lengths.contains(QStringLiteral("жизненная — %1 —").arg(Join(ActivityLevels(mayLife, 5)))));
}

TEST(WorkedExamples, FatefulYears) {
  struct Case {
    int key;  // prose entry of life_charts.txt
    std::int32_t birthYear;
    int count;  // how many years the text lists; -1: all of them
  };
  // For 1974 the text lists only the first ten fateful years, while the other cases list all of
  // them.
  const Case cases[] = {{34, 1962, -1}, {47, 1799, -1}, {51, 1974, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.birthYear);
    // The joined list must appear as one contiguous substring, so both the order and the
    // separators matter.
    EXPECT_TRUE(Charts(c.key).contains(Join(FatefulYears(c.birthYear), c.count)));
  }
  // The six-step inner cycle: 1799, 1826, 1853, 1880 are all fateful years, 27 apart.
  const std::vector<std::int32_t> pushkin = FatefulYears(1799);
  // Consecutive years in this chain are 27 apart, and each must be among Pushkin's fateful years.
  for (int year : {1799, 1826, 1853, 1880}) EXPECT_NE(std::find(pushkin.begin(), pushkin.end(), year), pushkin.end()) << year;
  EXPECT_TRUE(Charts(50).contains(QStringLiteral("1799, 1826, 1853, 1880")));

  // Fateful years on the chart's twelve-year nodes, as the text names them.
  auto coinciding = [](std::int32_t birthYear) {
    std::vector<std::int32_t> both;
    for (std::int32_t year : FatefulYears(birthYear))
      if (year > birthYear && (year - birthYear) % 12 == 0) both.push_back(year);
    return both;
  };
  EXPECT_EQ(coinciding(1962), (std::vector<std::int32_t>{1998, 2034}));
  EXPECT_TRUE(Charts(44).contains(QStringLiteral("1998 и 2034")));
  // 1847 is 1799 + 48.
  EXPECT_EQ(coinciding(1799), (std::vector<std::int32_t>{1847}));
  // These are 12, 36, 48 and 72 years after 1974.
  EXPECT_EQ(coinciding(1974), (std::vector<std::int32_t>{1986, 2010, 2022, 2046}));
  EXPECT_TRUE(Charts(54).contains(QStringLiteral("1986, 2010, 2022 и 2046")));
}

TEST(WorkedExamples, Biorhythms) {
  const TSlavDateTime birth = ComputeMoment(1976, 8, 27, 12, 0, 0, true, u"");
  const std::int32_t n = BiorhythmDayCount(birth, 2000, 1, 1);
  // The text counts the birthday as day 1, so the number of days lived is one less than the day
  // number.
  const std::int32_t lived = n - 1;
  const QString example = Charts(68);
  EXPECT_TRUE(example.contains(QStringLiteral("Этот день — %1-й от рождения, значит, прожито %2 дней").arg(n).arg(lived)));
  // Integer division and remainder match the text's "quotient, remainder" form for each of the
  // three short cycles.
  for (int period : {23, 28, 33})
    EXPECT_TRUE(example.contains(QStringLiteral("%1 : %2 = %3, остаток %4").arg(lived).arg(period).arg(lived / period).arg(lived % period)))
        << period;
  const QString longer = Charts(70);
  for (int period : {54, 84})
    EXPECT_TRUE(longer.contains(QStringLiteral("%1 : %2 = %3, остаток %4").arg(lived).arg(period).arg(lived / period).arg(lived % period)))
        << period;
  // The periods the text gives are the window's.
  const QString exact = Charts(71);
  for (Biorhythm rhythm : {Biorhythm::Physical, Biorhythm::Emotional, Biorhythm::Intellectual}) {
    // The true variant is printed with nine significant digits and a decimal comma, as the Russian
    // text writes numbers. The false variant must appear in plain form.
    const QString written = QString::number(static_cast<double>(BiorhythmPeriod(rhythm, true)), 'g', 9).replace(u'.', u',');
    EXPECT_TRUE(exact.contains(written)) << written.toStdString();
    EXPECT_TRUE(exact.contains(QString::number(static_cast<double>(BiorhythmPeriod(rhythm, false)))));
  }
  EXPECT_EQ(BiorhythmPeriod(Biorhythm::Psychokinetic, true), 54);
  EXPECT_EQ(BiorhythmPeriod(Biorhythm::Astramental, true), 84);
}

}  // namespace
