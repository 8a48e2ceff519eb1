// The birth-time and summer-essence writers: the paragraphs, texts and style numbers they append,
// read back from a real document of the document layer.
#include <gtest/gtest.h>

#include <QTextDocument>

#include "SectionWriters.h"
#include "summer_moment.h"

namespace {

// Each test gets its own fixture, so every test starts from a fresh style sheet, an empty document
// and a RichDocument bound to both.
class Writers : public testing::Test {
 protected:
  // The summer defaults to 1, so the birth-time cases only give month, day, hour and part.
  // SummerMoment puts every moment in summer 7533.
  static TSlavDateTime Moment(int month, int day, int hour, int part, int krugolet = 1) {
    return SummerMoment(month, day, hour, part, krugolet);
  }

  StyleSheet styles_ = StyleSheet::Standard();
  QTextDocument document_;
  // rich_ keeps the addresses of document_ and styles_. Members are built in declaration order, so
  // both exist before rich_ does. Declaring rich_ above them would hand it pointers to objects
  // that are not built yet.
  RichDocument rich_{&document_, &styles_};
};

// One expected paragraph: its text plus the text-style and paragraph-style numbers that
// RichDocument reports.
struct Expected {
  QString text;
  int textStyle, paraStyle;
};

// Checks that got holds exactly from + want.size() paragraphs, so want must describe the whole
// tail from index from to the end. For example, from 14 with eleven entries needs 25 paragraphs.
// The ASSERT leaves the helper on a size mismatch, so the indexing below stays in range.
void ExpectParagraphs(const std::vector<RichParagraph>& got, const std::vector<Expected>& want, size_t from = 0) {
  ASSERT_EQ(got.size(), from + want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // Failures name the absolute paragraph index (from + i), not the position within want.
    SCOPED_TRACE(testing::Message() << "paragraph " << from + i);
    EXPECT_EQ(got[from + i].text, want[i].text);
    EXPECT_EQ(got[from + i].textStyle, want[i].textStyle);
    EXPECT_EQ(got[from + i].paraStyle, want[i].paraStyle);
  }
}

// Four captions in text style 2 and paragraph style 1, each followed by its value in style 0/0. An
// empty style-1 spacer sits between groups but not after the last, giving 4 + 4 + 3 = 11
// paragraphs.
std::vector<Expected> BirthTimeSection(const QString& quarter, const QString& day, const QString& hour, const QString& part) {
  return {{QStringLiteral("Четверть:"), 2, 1},      {quarter, 0, 0}, {QString(), 1, 0},
          {QStringLiteral("День четверти:"), 2, 1}, {day, 0, 0},     {QString(), 1, 0},
          {QStringLiteral("Час:"), 2, 1},           {hour, 0, 0},    {QString(), 1, 0},
          {QStringLiteral("Часть:"), 2, 1},         {part, 0, 0}};
}

}  // namespace

TEST_F(Writers, BirthTimeIsElevenParagraphsOfTheMoment) {
  struct Case {
    TSlavDateTime moment;
    // The day written can differ from the moment's day. Month 9 day 30 expects quarter day 10,
    // month 2 day 41 expects 1, and month 1 day 5 expects 5.
    int quarterMonth, quarterDay, day, hour, part;  // the entries it must show
  };
  const Case cases[] = {
      {Moment(1, 5, 1, 1), 1, 5, 5, 1, 1},
      {Moment(2, 41, 16, 144), 2, 41, 1, 16, 144},
      {Moment(9, 30, 8, 77), 9, 30, 10, 8, 77},
      {Moment(3, 11, 17, 145), 3, 11, 1, 1, 1},  // hour and part wrap to their first entries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "month " << c.moment.SlavMes << ", day " << c.moment.SlavDen);
    // Clearing before each case keeps only that case's paragraphs. The Jumps check after the loop
    // therefore sees only the last case's document.
    rich_.Clear();
    WriteBirthTime(rich_, c.moment);
    ExpectParagraphs(rich_.Paragraphs(), BirthTimeSection(QuarterText(c.quarterMonth, c.quarterDay),
                                                          QuarterDayText(c.day), HourText(c.hour), PartText(c.part)));
  }
  // The captions are no hyperlinks.
  EXPECT_TRUE(rich_.Jumps().empty());
}

// Month 4 day 42 yields an empty quarter text. It still takes paragraph 1 as an empty style-0
// paragraph, so the section stays eleven long and the day entry stays at paragraph 4.
TEST_F(Writers, BirthTimeKeepsAnEmptyQuarterAsAnEmptyParagraph) {
  WriteBirthTime(rich_, Moment(4, 42, 3, 3));
  const std::vector<RichParagraph> got = rich_.Paragraphs();
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(got[1].text, QString());
  EXPECT_EQ(got[1].textStyle, 0);
  EXPECT_EQ(got[4].text, QuarterDayText(2));
}

TEST_F(Writers, WritersAppendWithoutClearing) {
  rich_.AddNL(QStringLiteral("Заголовок отчёта"), 1, 0);
  const TSlavDateTime moment = Moment(5, 23, 9, 60, 77);
  WriteBirthTime(rich_, moment);
  WriteSummerEssence(rich_, moment);
  WriteBirthTime(rich_, moment);
  const std::vector<RichParagraph> got = rich_.Paragraphs();
  // One heading, eleven birth-time paragraphs, the two essence paragraphs, then eleven more. The
  // essence lands at 12 and 13, and the second section starts at 14.
  ASSERT_EQ(got.size(), 1u + 11 + 2 + 11);
  EXPECT_EQ(got[0].text, QStringLiteral("Заголовок отчёта"));
  const std::vector<Expected> section = BirthTimeSection(QuarterText(5, 23), QuarterDayText(23), HourText(9), PartText(60));
  ExpectParagraphs(got, section, 14);
  // The essence heading is the summer number, a space, then its name.
  EXPECT_EQ(got[12].text, QStringLiteral("77 ") + SummerEssenceName(77));
  EXPECT_EQ(got[13].text, SummerEssenceText(77));
}

// The cases show the summer number wrapped into 1..144: 0 gives 144, 145 gives 1, and -1 gives
// 143.
TEST_F(Writers, EssenceHeadingShowsTheWrappedNumberAndName) {
  const std::pair<int, const char*> cases[] = {
      {1, "1 Земной Путь"},
      {128, "128 Земной Храм (Капище Матери Сырой Земли)."},
      {144, "144 Священный Храм Бога (Капище РОДА)"},
      {0, "144 Священный Храм Бога (Капище РОДА)"},
      {145, "1 Земной Путь"},
      {-1, "143 Божий Дом (Хоромы Богов)"},
  };
  for (const auto& [krugolet, heading] : cases) {
    SCOPED_TRACE(krugolet);
    // The body is looked up through Cycle144, so it follows the same wrap as the heading.
    const std::vector<Expected> want = {{QString::fromUtf8(heading), 2, 1},
                                        {SummerEssenceText(Cycle144(krugolet)), 1, 0}};
    rich_.Clear();
    WriteSummerEssence(rich_, Moment(1, 1, 1, 1, krugolet));
    ExpectParagraphs(rich_.Paragraphs(), want);
    // The summer's number alone writes the same.
    rich_.Clear();
    // The overload that takes only the summer number must produce the same two paragraphs as the
    // one taking a whole moment.
    WriteSummerEssence(rich_, krugolet);
    ExpectParagraphs(rich_.Paragraphs(), want);
  }
}

// The essences of the 144 summers written one after another, as their reference does.
TEST_F(Writers, AllEssencesInARowAlternateHeadingAndBody) {
  // Nothing clears between calls, so the 144 writes pile up into 288 paragraphs.
  for (std::int32_t k = 1; k <= 144; ++k) WriteSummerEssence(rich_, k);

  const std::vector<RichParagraph> got = rich_.Paragraphs();
  ASSERT_EQ(got.size(), 288u);
  QStringList bodies;
  for (std::int32_t k = 1; k <= 144; ++k) {
    SCOPED_TRACE(k);
    // Summer k owns paragraphs 2(k-1) and 2(k-1)+1. For k = 3 these are 4 and 5.
    const RichParagraph& heading = got[2 * (k - 1)];
    const RichParagraph& body = got[2 * (k - 1) + 1];
    // SummerEssenceNames is indexed directly by the summer number from 1, so entry 0 is never read
    // here.
    EXPECT_EQ(heading.text, QString::number(k) + u' ' + QString::fromUtf8(SummerEssenceNames[k]));
    EXPECT_EQ(heading.textStyle, 2);
    EXPECT_EQ(heading.paraStyle, 1);
    EXPECT_EQ(body.textStyle, 1);
    EXPECT_EQ(body.paraStyle, 0);
    // ContentLength of every body must lie between 190 and 940.
    EXPECT_GE(ContentLength(body.text), 190);
    EXPECT_LE(ContentLength(body.text), 940);
    bodies << body.text;
  }
  // After duplicates are dropped, 144 bodies must remain, so no two summers share a body text.
  bodies.removeDuplicates();
  EXPECT_EQ(bodies.size(), 144);
}
