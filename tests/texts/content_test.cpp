// The content format and its checks: small broken files must each give their one message, the
// real texts compiled into the program must pass, and the table lookups must pick the right entry.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <functional>

#include "InterpretationTables.h"

namespace {

// A three-entry table with labels "1. ".."3. " and 20..80 characters after the label.
ContentRules SmallRules() {
  // The bounds 20 and 80 are those the too_short and too_long messages quote, and t.txt opens
  // messages such as t.txt: нет записи [2].
  return ContentRules{QStringLiteral("t.txt"),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                      {},
                      {QStringLiteral("1. "), QStringLiteral("2. "), QStringLiteral("3. ")},
                      20,
                      80,
                      {}};
}

// The same with names in the headers and no labels.
ContentRules NamedRules() {
  ContentRules rules = SmallRules();
  // Without labels a body need not start with its number. The header names must then match
  // exactly, so Чёрный with ё (kWrongName) fails where Черный passes.
  rules.labels.clear();
  rules.names = {QStringLiteral("Земной Путь"), QStringLiteral("Черный Жрец"), QStringLiteral("Звездная Дева")};
  return rules;
}

// A sound file for SmallRules: a comment, a wrapped body, blank lines, CRLF line ends and a
// Roman numeral, all of which are allowed.
const char kSound[] =
    "# Проба формата.\r\n"
    "[1]\r\n"
    "1. Первая запись проверочного файла,\r\n"
    "   перенесённая на вторую строку.\r\n"
    "\r\n"
    "[2]\n"
    "2. Вторая запись: II четверть стоит здесь по праву.\n"
    "[3]\n"
    "3. Третья запись, последняя в этом маленьком файле.\n";

// One problem per line, for the failure text of an expectation.
std::string Join(const QStringList& problems) { return problems.join(u'\n').toStdString(); }

QString Entry(const QString& fileName, const QString& key) {
  QStringList problems;
  const std::optional<QByteArray> bytes = BuiltInContentFile(fileName);
  // Markers instead of an empty string, so a missing file or key never equals a lookup that
  // returns empty text. Parse problems are ignored here.
  if (!bytes) return QStringLiteral("<no file>");
  for (const ContentEntry& entry : ParseContent(*bytes, fileName, problems))
    if (entry.key == key) return entry.body;
  return QStringLiteral("<no entry>");
}

// Every entry of a built-in file whose key starts with `prefix`, in file order: the paragraphs of
// one hall, patron or chertog pair as the file itself holds them.
QStringList EntriesUnder(const QString& fileName, const QString& prefix) {
  QStringList problems, bodies;
  const std::optional<QByteArray> bytes = BuiltInContentFile(fileName);
  if (!bytes) return {QStringLiteral("<no file>")};
  for (const ContentEntry& entry : ParseContent(*bytes, fileName, problems))
    if (entry.key.startsWith(prefix)) bodies << entry.body;
  return bodies;
}

}  // namespace

TEST(ContentFormat, JoinsWrappedLinesAndSkipsCommentsBlankLinesAndByteOrderMark) {
  QStringList problems;
  // The UTF-8 byte order mark sits in front of the # of the first line. That line must still read
  // as a comment and add no problem.
  const QByteArray text = QByteArray("\xEF\xBB\xBF") + kSound;
  const std::vector<ContentEntry> entries = ParseContent(text, QStringLiteral("t.txt"), problems);
  EXPECT_TRUE(problems.isEmpty()) << Join(problems);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, QStringLiteral("1"));
  EXPECT_EQ(entries[0].line, 2);
  // The wrapped line loses its leading spaces, and the two lines join with one space.
  EXPECT_EQ(entries[0].body, QStringLiteral("1. Первая запись проверочного файла, перенесённая на вторую строку."));
  EXPECT_EQ(entries[1].line, 6);
  EXPECT_EQ(entries[2].body, QStringLiteral("3. Третья запись, последняя в этом маленьком файле."));

  // The same bytes must also pass every check of SmallRules. CheckContent is called a second time
  // only to list the problems on failure.
  EXPECT_TRUE(CheckContent(text, SmallRules()).isEmpty()) << Join(CheckContent(text, SmallRules()));
}

TEST(ContentFormat, ReadsNamesFromHeaders) {
  const char text[] =
      "[1] Земной Путь\nПервое лето круга, долгая дорога.\n"
      "[2]   Черный Жрец  \nВторое лето круга, жрец земли.\n"
      "[3] Звездная Дева\nТретье лето круга, дева звёзд.\n";
  QStringList problems;
  const std::vector<ContentEntry> entries = ParseContent(text, QStringLiteral("n.txt"), problems);
  ASSERT_EQ(entries.size(), 3u);
  // Spaces around the name in a header are trimmed, so the padded [2] header yields Черный Жрец
  // exactly.
  EXPECT_EQ(entries[1].name, QStringLiteral("Черный Жрец"));
  EXPECT_TRUE(CheckContent(text, NamedRules()).isEmpty()) << Join(CheckContent(text, NamedRules()));
}

// Each broken file has one fault; the check must report it and nothing else (a header that cannot
// be read also leaves its key missing).
struct BrokenCase {
  // Also the name of each instantiated test, through the lambda at the end of the suite.
  const char* what;
  // True selects NamedRules, false SmallRules.
  bool named;
  // Points into a namespace-scope std::string below, which lives for the whole run.
  const char* text;
  const char* message;  // a part of the first message
  int count = 1;        // messages expected
};

class BrokenContent : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, GivesOneClearMessage) {
  const BrokenCase& c = GetParam();
  const QStringList problems = CheckContent(c.text, c.named ? NamedRules() : SmallRules());
  // The count is asserted first, so problems[0] is never read when nothing was reported.
  ASSERT_EQ(problems.size(), c.count) << Join(problems);
  EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.message))) << problems[0].toStdString();
}

constexpr const char* k1 = "[1]\n1. Первая запись проверочного файла.\n";
constexpr const char* k2 = "[2]\n2. Вторая запись проверочного файла.\n";
constexpr const char* k3 = "[3]\n3. Третья запись проверочного файла.\n";

// std::string copies let the cases be joined with +. They are defined above
// INSTANTIATE_TEST_SUITE_P because the cases keep c_str() pointers into them, and namespace-scope
// objects of one file are initialized in order of definition.
const std::string s1 = k1, s2 = k2, s3 = k3;
const std::string kMissing = s1 + s3;
const std::string kDuplicate = s1 + s2 + s3 + "[2]\n2. Вторая запись, написанная ещё раз.\n";
const std::string kOutOfOrder = s1 + s3 + s2;
const std::string kUnknown = s1 + s2 + s3 + "[4]\n4. Четвёртой записи в этой таблице нет.\n";
const std::string kWrongLabel = s1 + "[2]\n2 Вторая запись без точки в метке.\n" + s3;
const std::string kNameWhereNone = s1 + "[2] Лишнее имя\n2. Вторая запись проверочного файла.\n" + s3;
// After the label, Коротко. is 8 characters, under the minimum of 20.
const std::string kTooShort = s1 + "[2]\n2. Коротко.\n" + s3;
// The two lines join with one space: 32 characters, one space and 50 characters make 83.
const std::string kTooLong = s1 + "[2]\n2. Вторая запись тянется и тянется,\nпока не перерастёт свою меру в восемьдесят знаков.\n" + s3;
// The body holds only a blank line and a comment, so nothing is left once both are skipped.
const std::string kEmptyBody = s1 + "[2]\n\n# только комментарий\n" + s3;
const std::string kOrphanText = "Текст без заголовка.\n" + s1 + s2 + s3;
const std::string kBrokenHeader = s1 + "[2\n2. Вторая запись проверочного файла.\n" + s3;
const std::string kNotUtf8 = s1 + "[2]\n2. Вторая запись \xC0\xE1\xE2 в другой кодировке.\n" + s3;
// The body repeats entry [1]'s text under the label 2.
const std::string kRepeatedText = s1 + "[2]\n2. Первая запись проверочного файла.\n" + s3;
const std::string kNoFullStop = s1 + "[2]\n2. Вторая запись проверочного файла\n" + s3;
const std::string kDoubleSpace = s1 + "[2]\n2. Вторая запись  проверочного файла.\n" + s3;
const std::string kLatinLetter = s1 + "[2]\n2. Вторая запись прoверочного файла.\n" + s3;  // Latin o
const std::string kLatinWord = s1 + "[2]\n2. Вторая запись c проверкой файла.\n" + s3;    // Latin c
const std::string kStraightQuotes = s1 + "[2]\n2. Вторая запись \"проверочного\" файла.\n" + s3;
const std::string kHyphenForDash = s1 + "[2]\n2. Вторая запись - проверочного файла.\n" + s3;
const std::string kWrongName =
    "[1] Земной Путь\nПервое лето круга, долгая дорога.\n"
    "[2] Чёрный Жрец\nВторое лето круга, жрец земли.\n"
    "[3] Звездная Дева\nТретье лето круга, дева звёзд.\n";
const std::string kMissingName =
    "[1] Земной Путь\nПервое лето круга, долгая дорога.\n"
    "[2]\nВторое лето круга, жрец земли.\n"
    "[3] Звездная Дева\nТретье лето круга, дева звёзд.\n";

// Each test is named after its `what` field, so the names must be unique and use only letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenContent,
    testing::Values(
        BrokenCase{"missing", false, kMissing.c_str(), "t.txt: нет записи [2]"},
        BrokenCase{"duplicate", false, kDuplicate.c_str(), "t.txt, строка 7: запись [2] повторяется (первая — строка 3)"},
        BrokenCase{"out_of_order", false, kOutOfOrder.c_str(), "строка 5: запись [2] стоит не на своём месте"},
        BrokenCase{"unknown_key", false, kUnknown.c_str(), "лишняя запись [4]"},
        BrokenCase{"wrong_label", false, kWrongLabel.c_str(), "у записи [2] текст должен начинаться с «2. »"},
        BrokenCase{"name_where_none", false, kNameWhereNone.c_str(), "лишний текст «Лишнее имя»"},
        BrokenCase{"too_short", false, kTooShort.c_str(), "8 знаков, а нужно от 20 до 80"},
        BrokenCase{"too_long", false, kTooLong.c_str(), "83 знаков, а нужно от 20 до 80"},
        BrokenCase{"empty_body", false, kEmptyBody.c_str(), "у записи [2] нет текста"},
        BrokenCase{"orphan_text", false, kOrphanText.c_str(), "строка 1: текст до первого заголовка"},
        BrokenCase{"broken_header", false, kBrokenHeader.c_str(), "строка 3: в заголовке «[2» нет закрывающей скобки «]»", 2},
        BrokenCase{"not_utf8", false, kNotUtf8.c_str(), "строка 4: байты не в кодировке UTF-8"},
        BrokenCase{"repeated_text", false, kRepeatedText.c_str(), "запись [2] повторяет запись [1]"},
        BrokenCase{"no_full_stop", false, kNoFullStop.c_str(), "не кончается точкой"},
        BrokenCase{"double_space", false, kDoubleSpace.c_str(), "двойной пробел"},
        BrokenCase{"latin_letter", false, kLatinLetter.c_str(), "в слове «прoверочного» латинские буквы"},
        BrokenCase{"latin_word", false, kLatinWord.c_str(), "в слове «c» латинские буквы"},
        BrokenCase{"straight_quotes", false, kStraightQuotes.c_str(), "прямые кавычки: нужны «ёлочки»"},
        BrokenCase{"hyphen_for_dash", false, kHyphenForDash.c_str(), "вместо тире стоит короткая черта"},
        BrokenCase{"wrong_name", true, kWrongName.c_str(),
                   "запись [2] должна называться «Черный Жрец», а в заголовке стоит «Чёрный Жрец»"},
        BrokenCase{"missing_name", true, kMissingName.c_str(), "должна называться «Черный Жрец», а в заголовке стоит «»"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.what); });

TEST(ContentFormat, LengthBoundsAreInclusiveAndCountCharactersNotBytes) {
  ContentRules rules = SmallRules();
  // A one-entry table, so only this body's length is measured.
  rules.keys = {QStringLiteral("1")};
  rules.labels = {QStringLiteral("1. ")};
  rules.minLength = 20;
  rules.maxLength = 21;
  // 20 and 21 Cyrillic letters (40 and 42 bytes) with the full stop.
  const QString twenty = QStringLiteral("Ж").repeated(19) + u'.';
  // The bodies are 20 and 21 characters, which pass, and 19 and 22, which each give one message.
  // Both bounds are inclusive, and the byte counts of 40 and more would fail a byte-based count.
  for (const auto& [body, problems] : {std::pair{twenty, 0}, std::pair{u'Ж' + twenty, 0},
                                       std::pair{twenty.mid(1), 1}, std::pair{QStringLiteral("ЖЖ") + twenty, 1}}) {
    const QByteArray text = QByteArray("[1]\n1. ") + body.toUtf8();
    EXPECT_EQ(CheckContent(text, rules).size(), problems) << body.size() << ' ' << Join(CheckContent(text, rules));
  }
  // The emoji is one code point but two UTF-16 units, so the count must be 3, not QString's size
  // of 4.
  EXPECT_EQ(ContentLength(QString::fromUcs4(U"ж😀ж")), 3);
}

// A fixed body is compared as a whole and is exempt from the label, length and typography rules;
// the other entries of the file still follow them.
TEST(ContentFormat, FixedBodyMustMatchExactly) {
  ContentRules rules = SmallRules();
  // The fixed body has no label and a spaced hyphen, which the label and hyphen_for_dash rules
  // would otherwise flag.
  rules.fixedBodies.insert(QStringLiteral("2"), QStringLiteral("Бусел - Аист."));
  const std::string sound = s1 + "[2]\nБусел - Аист.\n" + s3;
  EXPECT_TRUE(CheckContent(sound.c_str(), rules).isEmpty()) << Join(CheckContent(sound.c_str(), rules));

  // Only the hyphen becomes an em dash, yet the exact comparison fails.
  const std::string changed = s1 + "[2]\nБусел — Аист.\n" + s3;
  QStringList problems = CheckContent(changed.c_str(), rules);
  ASSERT_EQ(problems.size(), 1) << Join(problems);
  EXPECT_TRUE(problems[0].contains(QStringLiteral("строка 3: у записи [2] текст должен быть ровно «Бусел - Аист.»")))
      << Join(problems);

  // Entry [1] is too short while [2] keeps its fixed text, so only [1]'s length problem appears.
  const std::string shortOther = "[1]\n1. Коротко.\n[2]\nБусел - Аист.\n" + s3;
  problems = CheckContent(shortOther.c_str(), rules);
  ASSERT_EQ(problems.size(), 1) << Join(problems);
  EXPECT_TRUE(problems[0].contains(QStringLiteral("[1] после метки 8 знаков"))) << Join(problems);
}

// The real texts: every fault is listed, so a missing or broken entry names itself.
TEST(BuiltInContent, PassesEveryCheck) {
  // Covers the texts built into the program; on failure the count comes first, then each problem.
  const QStringList problems = CheckTextContent();
  EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problem(s):\n" << Join(problems);
}

// Every day of a summer, sacred ones included (nine months of 41 days), finds its quarter and its
// day of the quarter, and their labels name that day: "II четверть (11-20): " holds day 14,
// "41 день: " opens day 41, "4 день - " the fourth day of a quarter; a quarter that names its
// month names it as the calendar does. The essences cover the circle of 144 summers once, in order.
TEST(BuiltInContent, EveryDayOfASummerFindsLabelsThatNameIt) {
  // Group 1 is the optional month name before the comma, group 2 the Roman numeral, and groups 3
  // and 4 the day range.
  const QRegularExpression quarterLabel(QStringLiteral("^(?:(\\S+), )?(I|II|III|IV) четверть \\((\\d+)-(\\d+)\\): "));
  const char* const numerals[] = {"I", "II", "III", "IV"};
  for (int month = 1; month <= 9; ++month) {
    for (int day = 1; day <= 41; ++day) {
      SCOPED_TRACE(testing::Message() << "month " << month << ", day " << day);
      const QString quarter = QuarterText(month, day);
      if (day == 41) {
        EXPECT_TRUE(quarter.startsWith(QStringLiteral("41 день: "))) << quarter.left(40).toStdString();
      } else {
        const QRegularExpressionMatch m = quarterLabel.match(quarter);
        ASSERT_TRUE(m.hasMatch()) << quarter.left(40).toStdString();
        // (day − 1) / 10 picks the numeral: day 10 gives 0, I; day 14 gives 1, II; day 40 gives 3,
        // IV.
        EXPECT_EQ(m.captured(2), QLatin1String(numerals[(day - 1) / 10]));
        EXPECT_LE(m.captured(3).toInt(), day);
        EXPECT_GE(m.captured(4).toInt(), day);
        if (!m.captured(1).isEmpty()) {
          // SlavMonthNames is indexed from 1, by the month number itself.
          EXPECT_EQ(m.captured(1), QString::fromUtf8(SlavMonthNames[month]));
        }
      }
      const int dayOfQuarter = (day - 1) % 10 + 1;  // the 41st day is read as a first day
      EXPECT_TRUE(QuarterDayText(day).startsWith(QStringLiteral("%1 день - ").arg(dayOfQuarter)));
    }
  }
  QStringList essenceKeys, circle;
  for (const ContentRules& rules : BuiltInContentRules())
    if (rules.fileName.startsWith(QStringLiteral("essences"))) essenceKeys << rules.keys;
  for (int k = 1; k <= 144; ++k) circle << QString::number(k);
  EXPECT_EQ(essenceKeys, circle);
}

// Faults planted in the real files are caught by the rules the program uses for them.
TEST(BuiltInContent, PlantedFaultsInRealFilesAreCaught) {
  struct Plant {
    int file;  // index into BuiltInContentRules
    std::function<void(QByteArray&)> edit;
    const char* message;
  };
  const Plant plants[] = {
      {0, [](QByteArray& t) { t.replace("[5.III]", "[5.II]"); }, "запись [5.II] повторяется"},
      {0, [](QByteArray& t) { t.replace("\nБейлетъ, I четверть", "\nI четверть"); }, "должен начинаться с «Бейлетъ, I четверть (1-10): »"},
      {1, [](QByteArray& t) { t.replace("[7]", "#[7]"); }, "нет записи [7]"},
      {2, [](QByteArray& t) { t.replace("\n16. ", "\n16 "); }, "должен начинаться с «16. »"},
      {3, [](QByteArray& t) { t.replace("[100]", "[99]"); }, "запись [99] повторяется"},
      {5, [](QByteArray& t) { t.replace("[128] Земной Храм (Капище Матери Сырой Земли).", "[128] Земной Храм (Капище Матери Сырой Земли)"); },
       "должна называться «Земной Храм (Капище Матери Сырой Земли).»"},
      {4, [](QByteArray& t) { t.replace("[2] Черный Жрец", "[3] Черный Жрец"); }, "повторяется"},
      {6, [](QByteArray& t) { t.replace("\nГармония. ", "\nГармония — "); }, "должен начинаться с «Гармония. »"},
      {7, [](QByteArray& t) { t.replace("\nОткрытость — ", "\nОткрытость. "); }, "должен начинаться с «Открытость »"},
      {8, [](QByteArray& t) { t.replace("[5.5]", "# [5.5]"); }, "нет записи [5.5]"},
      {8, [](QByteArray& t) { t.replace(" — ", " - "); }, "вместо тире стоит короткая черта"},
      {9, [](QByteArray& t) { t.replace("[9.3]", "[9.4]"); }, "лишняя запись [9.4]"},
      {8, [](QByteArray& t) { t.replace("«нет»", "\"нет\""); }, "прямые кавычки"},
      {10, [](QByteArray& t) { t.replace("Бусел - Аист.", "Бусел — Аист."); }, "должен быть ровно «Бусел - Аист.»"},
      {10, [](QByteArray& t) { t.replace("\nЧертог Вепря: ", "\nЧертог Вепря. "); }, "должен начинаться с «Чертог Вепря: »"},
      {10, [](QByteArray& t) { t.replace("[3-4.6]", "[3-4.7]"); }, "нет записи [3-4.6]"},
  };
  for (const Plant& plant : plants) {
    // `file` indexes BuiltInContentRules, so reordering that list breaks these plants.
    const ContentRules& rules = BuiltInContentRules()[plant.file];
    std::optional<QByteArray> bytes = BuiltInContentFile(rules.fileName);
    ASSERT_TRUE(bytes) << rules.fileName.toStdString();
    // The unchanged file must pass first, so any problem found afterwards comes from the edit
    // alone.
    ASSERT_TRUE(CheckContent(*bytes, rules).isEmpty()) << rules.fileName.toStdString();
    QByteArray broken = *bytes;
    plant.edit(broken);
    // A plant whose search text is no longer in the file would leave it unchanged and prove
    // nothing.
    ASSERT_NE(broken, *bytes) << "the plant for " << plant.message << " did not change the file";
    const QStringList problems = CheckContent(broken, rules);
    // The expected message may be any one of the problems, so it is sought in their joined text.
    EXPECT_TRUE(problems.join(u'\n').contains(QString::fromUtf8(plant.message))) << plant.message << "\ngot:\n" << Join(problems);
  }
}

// Which entry each lookup picks, compared with the entry read straight from its file.
TEST(TableLookup, QuarterAndDayOfQuarter) {
  struct Case {
    int month, day;
    const char* quarterKey;  // "" for the empty text
    const char* dayKey;
  };
  const Case cases[] = {
      {1, 1, "1.I", "1"},    {1, 5, "1.I", "5"},     {2, 5, "2.I", "5"},     {4, 10, "4.I", "10"},
      {4, 11, "4.II", "1"},  {6, 20, "6.II", "10"},  {6, 21, "6.III", "1"},  {7, 30, "7.III", "10"},
      {7, 31, "7.IV", "1"},  {8, 40, "8.IV", "10"},  {9, 41, "9.41", "1"},   {2, 41, "2.41", "1"},
      {3, 42, "", "2"},      {0, 5, "", "5"},        {10, 5, "", "5"},       {5, 0, "5.I", "10"},
      {5, -3, "5.I", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "month " << c.month << ", day " << c.day);
    // An empty key means the lookup must return an empty QString, not Entry's marker.
    const QString quarter = *c.quarterKey ? Entry(QStringLiteral("quarters.txt"), QString::fromUtf8(c.quarterKey)) : QString();
    const QString day = *c.dayKey ? Entry(QStringLiteral("quarter_days.txt"), QString::fromUtf8(c.dayKey)) : QString();
    EXPECT_EQ(QuarterText(c.month, c.day), quarter);
    EXPECT_EQ(QuarterDayText(c.day), day);
  }
  // Months 1 and 3 prefix their quarters with a month name; month 2 has none.
  EXPECT_TRUE(QuarterText(1, 5).startsWith(QStringLiteral("Рамхатъ, I четверть (1-10): ")));
  EXPECT_TRUE(QuarterText(2, 5).startsWith(QStringLiteral("I четверть (1-10): ")));
  EXPECT_TRUE(QuarterText(3, 7).startsWith(QStringLiteral("Бейлетъ, I четверть (1-10): ")));
  EXPECT_TRUE(QuarterText(2, 41).startsWith(QStringLiteral("41 день: ")));
  // The 41st days of different months have texts of their own.
  EXPECT_NE(QuarterText(2, 41), QuarterText(1, 41));
  EXPECT_TRUE(QuarterDayText(10).startsWith(QStringLiteral("10 день - ")));
}

TEST(TableLookup, HourAndPartWrapAround) {
  // Hours wrap with a cycle of 16: 17 and 33 give 1, 0 gives 16, −1 gives 15. Hour labels end with
  // a dot and a space.
  const std::pair<int, const char*> hours[] = {{1, "1. "}, {16, "16. "}, {17, "1. "}, {0, "16. "}, {-1, "15. "}, {33, "1. "}};
  for (const auto& [hour, label] : hours) {
    EXPECT_TRUE(HourText(hour).startsWith(QString::fromUtf8(label))) << hour;
    EXPECT_EQ(HourText(hour), Entry(QStringLiteral("hours.txt"), QString::number(Cycle16(hour)))) << hour;
  }
  // Parts wrap with a cycle of 144, and their labels have no dot: 145 gives 1, 0 gives 144, −143
  // gives 1.
  const std::pair<int, const char*> parts[] = {{1, "1 "}, {14, "14 "}, {144, "144 "}, {145, "1 "}, {0, "144 "}, {-143, "1 "}};
  for (const auto& [part, label] : parts) {
    EXPECT_TRUE(PartText(part).startsWith(QString::fromUtf8(label))) << part;
    EXPECT_EQ(PartText(part), Entry(QStringLiteral("parts.txt"), QString::number(Cycle144(part)))) << part;
  }
}

TEST(TableLookup, EssencesByKeyAcrossBothFiles) {
  EXPECT_EQ(SummerEssenceName(1), QStringLiteral("Земной Путь"));
  EXPECT_EQ(SummerEssenceName(67), QStringLiteral("Морской Жрицы"));
  EXPECT_EQ(SummerEssenceName(112), QStringLiteral("Звездный Храм(Лето Основы)"));
  // Key 72 is the last in essences1.txt and 73 the first in essences2.txt, so the lookup crosses
  // files between them.
  EXPECT_EQ(SummerEssenceText(72), Entry(QStringLiteral("essences1.txt"), QStringLiteral("72")));
  EXPECT_EQ(SummerEssenceText(73), Entry(QStringLiteral("essences2.txt"), QStringLiteral("73")));
  // Keys outside 1 to 144 throw rather than return empty text.
  EXPECT_THROW(SummerEssenceText(0), std::out_of_range);
  EXPECT_THROW(SummerEssenceName(145), std::out_of_range);
}

TEST(TableLookup, BasesHallsPatronsAndChertogiByKey) {
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(EmotionalBasisText(k), Entry(QStringLiteral("bases_emotional.txt"), QString::number(k)));
    // The label arrays are indexed from 1, by the key itself.
    EXPECT_TRUE(EmotionalBasisText(k).startsWith(QString::fromUtf8(EmotionalBasisLabels[k])));
    EXPECT_TRUE(SpiritualBasisText(k).startsWith(QString::fromUtf8(SpiritualBasisLabels[k])));
    // All the paragraphs the file holds for the key, and in its order.
    EXPECT_EQ(HallTexts(k), EntriesUnder(QStringLiteral("halls.txt"), QString::number(k) + u'.'));
    EXPECT_EQ(PatronTexts(k), EntriesUnder(QStringLiteral("patrons.txt"), QString::number(k) + u'.'));
  }
  // Index 2 is the third paragraph, key 5.3. The counts pin how many paragraphs halls 5 and 9 and
  // patron 9 hold.
  EXPECT_EQ(HallTexts(5).size(), 5);
  EXPECT_EQ(HallTexts(5)[2], Entry(QStringLiteral("halls.txt"), QStringLiteral("5.3")));
  EXPECT_EQ(HallTexts(9).size(), 1);
  EXPECT_EQ(PatronTexts(9).size(), 3);
  EXPECT_EQ(PatronTexts(9)[2], Entry(QStringLiteral("patrons.txt"), QStringLiteral("9.3")));
  for (int chertog = 1; chertog <= 16; ++chertog) {
    SCOPED_TRACE(chertog);
    // Chertogi 3 and 4 give pair 2 and the prefix 3-4.; chertog 5 gives pair 3 and the prefix 5-6.
    const int pair = (chertog + 1) / 2;
    EXPECT_EQ(ChertogSharedTexts(chertog),
              EntriesUnder(QStringLiteral("chertogi.txt"), QStringLiteral("%1-%2.").arg(2 * pair - 1).arg(2 * pair)));
    EXPECT_TRUE(ChertogSharedTexts(chertog).front().startsWith(QString::fromUtf8(ChertogPairLabels[pair]) + u' '));
    EXPECT_TRUE(ChertogOwnText(chertog).startsWith(QString::fromUtf8(ChertogOwnLabels[chertog]) + u' '));
  }
  EXPECT_EQ(ChertogSharedTexts(3), ChertogSharedTexts(4));
  EXPECT_NE(ChertogSharedTexts(4), ChertogSharedTexts(5));
  // Pair 4 is 7-8., and its second paragraph is the fixed body from FixedBodyMustMatchExactly.
  EXPECT_EQ(ChertogSharedTexts(7)[1], QStringLiteral("Бусел - Аист."));
  EXPECT_EQ(ChertogOwnText(11), Entry(QStringLiteral("chertogi.txt"), QStringLiteral("11")));

  EXPECT_THROW(EmotionalBasisText(0), std::out_of_range);
  EXPECT_THROW(SpiritualBasisText(10), std::out_of_range);
  EXPECT_THROW(HallTexts(-1), std::out_of_range);
  EXPECT_THROW(PatronTexts(10), std::out_of_range);
  EXPECT_THROW(ChertogSharedTexts(0), std::out_of_range);
  EXPECT_THROW(ChertogOwnText(17), std::out_of_range);
}

TEST(TableLookup, MissingEntryThrowsNamingFileAndKey) {
  try {
    ContentText(QStringLiteral("parts.txt"), QStringLiteral("145"));
    // Reached only when ContentText returns instead of throwing.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    // The whole message must match, with the key in brackets and then the file name.
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("В текстах программы нет записи [145] файла parts.txt"));
  }
}

// Sentence counting: a sentence ends at ".", "!", "?" or "…" (a closing quote or bracket may
// follow) only where the next one starts with a capital letter, an opening quote or a dash.
TEST(ContentShape, SentencesAreCutWhereTheNextOneBegins) {
  // «1. 2. 3» and «т. е.» are followed by a digit or a lower-case letter, so they cut nothing. A
  // closing quote after the full stop stays with its sentence, and empty text has no sentences.
  const std::pair<const char*, QStringList> cases[] = {
      {"Одно предложение.", {"Одно предложение."}},
      {"Первое. Второе! Третье? Четвёртое… Пятое.", {"Первое.", "Второе!", "Третье?", "Четвёртое…", "Пятое."}},
      {"Сказал «так и быть.» Потом ушёл.", {"Сказал «так и быть.»", "Потом ушёл."}},
      {"Счёт «раз, два, три». «Четыре» — уже второе.", {"Счёт «раз, два, три».", "«Четыре» — уже второе."}},
      {"Числа 1. 2. 3 идут подряд, т. е. одно предложение.", {"Числа 1. 2. 3 идут подряд, т. е. одно предложение."}},
      {"Без точки в конце", {"Без точки в конце"}},
      {"", {}},
  };
  for (const auto& [text, sentences] : cases)
    EXPECT_EQ(ContentSentences(QString::fromUtf8(text)), sentences) << text;
}

namespace {

// A table of entries made of `counts[i]` sentences of `words` words each ("Слово слово.").
std::vector<ShapedText> Table(const std::vector<int>& counts, int words = 3) {
  std::vector<ShapedText> table;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    QStringList sentences;
    for (int s = 0; s < counts[i]; ++s)
      sentences << QStringLiteral("Слово") + QStringLiteral(" слово").repeated(words - 1) + u'.';
    table.push_back({QStringLiteral("t.txt, запись [%1]").arg(i + 1), sentences.join(u' ')});
  }
  return table;
}

// A table of the given texts, one entry each.
std::vector<ShapedText> Texts(const std::vector<const char*>& texts) {
  std::vector<ShapedText> table;
  for (std::size_t i = 0; i < texts.size(); ++i)
    table.push_back({QStringLiteral("t.txt, запись [%1]").arg(i + 1), QString::fromUtf8(texts[i])});
  return table;
}

}  // namespace

// Each measure of a whole table, alone: a table that breaks it gets one message naming the measure
// and the numbers; a table that keeps it gets none.
TEST(ContentShape, EachMeasureOfATableGivesItsOwnMessage) {
  // Shares become counts of entries. Table({1, 6, 6}) has entries of 18, 113 and 113 characters,
  // one of them below 50. A share of 0.5 of 3 asks for 1.5, reported as at least 2, while 1/3 asks
  // for 1 and passes. maxSameCount 0.5 of 4 allows 2, so three entries of six sentences fail where
  // two of six and two of five pass.
  struct Case {
    const char* what;
    std::function<void(ContentShapeRules&)> rule;
    std::vector<ShapedText> table;
    const char* message;  // "" when the table keeps the rule
  };
  // A sentence of three words is 18 characters long; six of them with their spaces are 113.
  const Case cases[] = {
      {"sentences within bounds", [](ContentShapeRules& r) { r.minSentences = 3, r.maxSentences = 9; },
       Table({3, 9, 5}), ""},
      {"too few sentences", [](ContentShapeRules& r) { r.minSentences = 3, r.maxSentences = 9; }, Table({3, 2, 5}),
       "t.txt, запись [2]: предложений 2, а нужно от 3 до 9"},
      {"too many sentences", [](ContentShapeRules& r) { r.minSentences = 1, r.maxSentences = 1; }, Table({1, 1, 2}),
       "t.txt, запись [3]: предложений 2, а нужно от 1 до 1"},
      {"enough short entries", [](ContentShapeRules& r) { r.shortBelow = 50, r.shortShare = 1.0 / 3; },
       Table({1, 6, 6}), ""},
      {"too few short entries", [](ContentShapeRules& r) { r.shortBelow = 50, r.shortShare = 0.5; }, Table({1, 6, 6}),
       "т: записей короче 50 знаков — 1 из 3, а нужно не меньше 2"},
      {"too few long entries", [](ContentShapeRules& r) { r.longFrom = 100, r.longShare = 0.5; }, Table({1, 1, 6}),
       "т: записей в 100 знаков и длиннее — 1 из 3, а нужно не меньше 2"},
      {"too few entries of few sentences", [](ContentShapeRules& r) { r.fewSentences = 2, r.fewShare = 0.25; },
       Table({3, 4, 5, 6}), "т: записей не больше чем в 2 предложения — 0 из 4, а нужно не меньше 1"},
      {"too few entries of many sentences", [](ContentShapeRules& r) { r.manySentences = 7, r.manyShare = 0.25; },
       Table({3, 4, 5, 6}), "т: записей в 7 предложений и больше — 0 из 4, а нужно не меньше 1"},
      {"one build throughout", [](ContentShapeRules& r) { r.maxSameCount = 0.5; }, Table({6, 6, 6, 5}),
       "т: записей ровно из 6 предложений — 3 из 4, а с одним числом предложений их может быть не больше 2"},
      {"builds varied enough", [](ContentShapeRules& r) { r.maxSameCount = 0.5; }, Table({6, 6, 5, 5}), ""},
      {"one opening throughout", [](ContentShapeRules& r) { r.maxSameOpening = 0.25; },
       Texts({"Рождённый здесь смел.", "Рождённые здесь щедры.", "РОЖДЁННЫЙ, здесь — тих.", "Тихий час."}),
       "т: словами «рождённый здесь» начинается записей — 2 из 4"},
      {"openings varied enough", [](ContentShapeRules& r) { r.maxSameOpening = 0.5; },
       Texts({"Рождённый здесь смел.", "Рождённый здесь щедр.", "Рождённый в нём тих.", "Тихий час."}), ""},
      {"weakness at the end too often",
       [](ContentShapeRules& r) {
         // The first two texts name тень only in their last two sentences, and the third names it
         // first. Two of five exceed 0.25 × 5 = 1.25, while the next case's 0.4 × 5 = 2 allows
         // them.
         r.weakness = QRegularExpression(QStringLiteral("тень"), QRegularExpression::CaseInsensitiveOption);
         r.maxWeaknessAtEnd = 0.25;
       },
       Texts({"Свет. Дар. Тень.", "Свет. Тень. Дар.", "Тень. Свет. Дар.", "Свет. Тень.", "Свет. Дар. Мир."}),
       "т: слабость названа лишь в двух последних предложениях в 2 записях из 5"},
      {"weakness placed early enough",
       [](ContentShapeRules& r) {
         r.weakness = QRegularExpression(QStringLiteral("тень"), QRegularExpression::CaseInsensitiveOption);
         r.maxWeaknessAtEnd = 0.4;
       },
       Texts({"Свет. Дар. Тень.", "Свет. Тень. Дар.", "Тень. Свет. Дар.", "Свет. Тень.", "Свет. Дар. Мир."}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh rules object per case, so only the measure the case sets differs from the defaults.
    // Table-wide messages open with the name т, entry messages with the entry's label.
    ContentShapeRules rules;
    rules.tableName = QStringLiteral("т");
    // Openings compare the first two words regardless of case and punctuation. «РОЖДЁННЫЙ, здесь»
    // counts with «Рождённый здесь» but «Рождённые здесь» does not, giving 2 of 4 against 0.25 × 4
    // = 1.
    c.rule(rules);
    const QStringList problems = CheckShape(c.table, rules);
    if (!*c.message) {
      EXPECT_TRUE(problems.isEmpty()) << Join(problems);
      continue;
    }
    ASSERT_EQ(problems.size(), 1) << Join(problems);
    EXPECT_TRUE(problems[0].startsWith(QString::fromUtf8(c.message))) << Join(problems);
  }
}

// The «не X, а Y» turn as the essences and patrons are measured by it: both of its forms are caught,
// near misses are not, and a table may use it in one entry in six.
TEST(ContentShape, NotButTurnIsCaughtInBothFormsAndCountedPerEntry) {
  // The first group is the essences' rules, as EssenceRulesTellVariedTextsFromUniformOnes confirms
  // through its file list.
  const ContentShapeRules& essences = BuiltInShapeRules().front().second;
  const auto turn = std::find_if(essences.turns.begin(), essences.turns.end(),
                                 [](const ContentTurn& t) { return t.name.contains(QStringLiteral("не X, а Y")); });
  ASSERT_NE(turn, essences.turns.end());
  // The first text has the «не X, а Y» form, the second the same split by a verb, and the third
  // the reverse «X, а не Y». The near misses use «но и», a «не» ending a word, and an «а» in the
  // next sentence.
  const std::pair<const char*, bool> texts[] = {
      {"Путь проходят не мечтой, а ногами.", true},
      {"Не в неведомое ведёт он, а к ближней цели.", true},
      {"Они служат идее, а не хозяину.", true},
      {"Не только тихий, но и устремлённый.", false},
      {"Оно родится в огне и в воде, а потом растёт.", false},  // "не" ending a word
      {"Не спешат. Дома, а потом в поле.", false},              // two sentences
  };
  for (const auto& [text, caught] : texts)
    EXPECT_EQ(turn->pattern.match(QString::fromUtf8(text)).hasMatch(), caught) << text;

  ContentShapeRules rules;
  rules.tableName = QStringLiteral("т");
  rules.turns = {*turn};
  // Six two-sentence entries without the turn. The reverse form in entry [1] is one of six and
  // passes.
  std::vector<ShapedText> table = Table({2, 2, 2, 2, 2, 2});
  table[0].text = QStringLiteral("Светит огню, а не себе.");
  EXPECT_TRUE(CheckShape(table, rules).isEmpty()) << Join(CheckShape(table, rules));
  // A second entry with the turn makes 2 of 6. The message then lists both labels in entry order.
  table[3].text = QStringLiteral("Ведёт не силой, а словом.");
  const QStringList problems = CheckShape(table, rules);
  ASSERT_EQ(problems.size(), 1) << Join(problems);
  EXPECT_TRUE(problems[0].startsWith(
      QStringLiteral("т: оборот «не X, а Y» стоит в 2 записях из 6, а может быть не больше чем в 1: "
                     "t.txt, запись [1]; t.txt, запись [4]")))
      << Join(problems);
}

// The real essences measured with their rules, and the same rules on a table where every entry has
// one shape: the built-in texts pass, the uniform table fails every spread at once.
TEST(ContentShape, EssenceRulesTellVariedTextsFromUniformOnes) {
  const auto& [files, rules] = BuiltInShapeRules().front();
  EXPECT_EQ(files, (QStringList{"essences1.txt", "essences2.txt"}));
  EXPECT_EQ(rules.minSentences, 3);
  EXPECT_EQ(rules.maxSentences, 9);
  // 144 entries of six sentences of eighteen words: 653 characters each, as the texts once were.
  const QStringList problems = CheckShape(Table(std::vector<int>(144, 6), 18), rules);
  // Six messages, one per measure listed below.
  EXPECT_EQ(problems.size(), 6) << Join(problems);
  for (const char* measure :
       {"ровно из 6 предложений — 144 из 144", "короче 450 знаков — 0 из 144",
        "словами «слово слово» начинается записей — 144 из 144", "в 750 знаков и длиннее — 0 из 144",
        "не больше чем в 4 предложения — 0 из 144", "в 7 предложений и больше — 0 из 144"})
    EXPECT_TRUE(problems.join(u'\n').contains(QString::fromUtf8(measure))) << measure << '\n' << Join(problems);
}

// The formulas each table is measured by catch the mould they are named after and let its near
// misses pass: a pattern that matched nothing would let every mould through unnoticed.
TEST(ContentShape, FormulasCatchTheirMouldsAndNotTheirNeighbours) {
  struct Case {
    const char* table;    // part of the table's name
    const char* formula;  // part of the formula's name
    const char* caught;
    const char* passed;
  };
  const Case cases[] = {
      {"parts.txt", "человек / рождённый", "Человек этой части смел.", "Часть людей смела."},
      {"parts.txt", "человек / рождённый", "Рождённому в сорок седьмой части дано.", "Рождённому дано многое."},
      {"parts.txt", "номер части", "Тридцатая часть ставит на развилку.", "Эта часть ставит на развилку."},
      {"quarter_days.txt", "рождённый", "Рождённый в него смел.", "Рождество зимой."},
      {"patrons.txt", "Испытание", "Испытание дня — гнев.", "Испытывает терпение."},
      {"patrons.txt", "им важно", "Им важно помнить.", "Тому стоит помнить."},
      {"patrons.txt", "им важно", "Беречься ему стоит гнева.", "Пилигримам важно идти."},
      {"patrons.txt", "покровительством", "Под его покровительством растут.", "Покровитель дня."},
      {"chertogi.txt", "Рождённые в Чертоге", "Рождённые в Чертоге Девы аккуратны.", "Рождённые в нём аккуратны."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.formula);
    // The group is found by a part of its table name and the turn by a part of its own name, so
    // renaming either breaks the lookup and its ASSERT.
    const auto group = std::find_if(BuiltInShapeRules().begin(), BuiltInShapeRules().end(), [&](const auto& g) {
      return g.second.tableName.contains(QString::fromUtf8(c.table));
    });
    ASSERT_NE(group, BuiltInShapeRules().end());
    const auto& turns = group->second.turns;
    const auto turn = std::find_if(turns.begin(), turns.end(),
                                   [&](const ContentTurn& t) { return t.name.contains(QString::fromUtf8(c.formula)); });
    ASSERT_NE(turn, turns.end());
    // No formula may fill more than a quarter of its table.
    EXPECT_LE(turn->maxShare, 0.25);
    EXPECT_TRUE(turn->pattern.match(QString::fromUtf8(c.caught)).hasMatch()) << c.caught;
    EXPECT_FALSE(turn->pattern.match(QString::fromUtf8(c.passed)).hasMatch()) << c.passed;
  }
}
