// The writers of the bases, the hall, the weekday patron, the chertog and the hour name: headings,
// paragraph order and style numbers read back from a real document, and the caption hook.
#include <gtest/gtest.h>

#include <QTextDocument>

#include "SectionWriters.h"
#include "summer_moment.h"

namespace {

// Moments whose chertog and hall are worked out by hand from the chertog start table: chertog 2
// runs from day 1 to day 21 of month 1 (22 days counted with the closing day), so from hour 14
// on, day d, part 1 lies at 9 * ((16 d) * 144 + 1) / (22 * 16 * 144) + 1 in the hall scale.
TSlavDateTime Moment(int month, int day, int hour = 14, int part = 1) {
  TSlavDateTime m = SummerMoment(month, day, hour, part, 13);
  m.DenNedeli = 1;
  return m;
}

class Sections : public testing::Test {
 protected:
  void SetUp() override {
    SetSectionCaptionSink([this](const QString& caption) { captions_ << caption; });
  }
  void TearDown() override { SetSectionCaptionSink(nullptr); }

  // The paragraphs appended since `from`, after checking that the first is the heading (2/1) and
  // the rest are bodies (0/0).
  QStringList SectionBodies(const QString& heading, size_t from = 0) {
    const std::vector<RichParagraph> got = rich_.Paragraphs();
    EXPECT_GT(got.size(), from);
    if (got.size() <= from) return {};
    EXPECT_EQ(got[from].text, heading);
    EXPECT_EQ(got[from].textStyle, 2);
    EXPECT_EQ(got[from].paraStyle, 1);
    QStringList bodies;
    for (size_t i = from + 1; i < got.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "paragraph " << i);
      EXPECT_EQ(got[i].textStyle, 0);
      EXPECT_EQ(got[i].paraStyle, 0);
      bodies << got[i].text;
    }
    return bodies;
  }

  StyleSheet styles_ = StyleSheet::Standard();
  QTextDocument document_;
  RichDocument rich_{&document_, &styles_};
  QStringList captions_;
};

}  // namespace

TEST_F(Sections, BasesShowTheStoredDigitAndTheWrappedEntry) {
  struct Case {
    void (*write)(RichDocument&, const TSlavDateTime&);
    std::int32_t TSlavDateTime::*field;
    int digit;
    const char* heading;
    const char* label;  // the entry must begin with it
  };
  const Case cases[] = {
      {WriteEmotionalBasis, &TSlavDateTime::CifraZhizni, 9, "Эмоциональная основа. Цифра 9 значит..", "Гармония."},
      {WriteEmotionalBasis, &TSlavDateTime::CifraZhizni, 1, "Эмоциональная основа. Цифра 1 значит..", "Точка опоры."},
      {WriteEmotionalBasis, &TSlavDateTime::CifraZhizni, 6, "Эмоциональная основа. Цифра 6 значит..", "Страх. Скептик. Невера."},
      // A digit outside 1..9 is shown as stored and read through the nine-fold wrap.
      {WriteEmotionalBasis, &TSlavDateTime::CifraZhizni, 0, "Эмоциональная основа. Цифра 0 значит..", "Гармония."},
      {WriteEmotionalBasis, &TSlavDateTime::CifraZhizni, 11, "Эмоциональная основа. Цифра 11 значит..", "Таран."},
      {WriteSpiritualBasis, &TSlavDateTime::OberegZhizni, 4, "Духовная основа. Цифра 4 значит..",
       "Нежность и властность (владеющий святостью)"},
      {WriteSpiritualBasis, &TSlavDateTime::OberegZhizni, 8, "Духовная основа. Цифра 8 значит..", "Открытость"},
      {WriteSpiritualBasis, &TSlavDateTime::OberegZhizni, 9, "Духовная основа. Цифра 9 значит..", "Одухотворенность."},
      {WriteSpiritualBasis, &TSlavDateTime::OberegZhizni, -2, "Духовная основа. Цифра -2 значит..", "Мудрость."},
  };
  for (const Case& c : cases) {
    const QString heading = QString::fromUtf8(c.heading);
    SCOPED_TRACE(c.heading);
    TSlavDateTime moment = Moment(1, 1);
    moment.*c.field = c.digit;
    rich_.Clear();
    captions_.clear();
    c.write(rich_, moment);
    const QStringList bodies = SectionBodies(heading);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0].startsWith(QString::fromUtf8(c.label) + u' ')) << bodies[0].toStdString();
    const int key = Cycle9(c.digit);
    EXPECT_EQ(bodies[0], c.write == WriteEmotionalBasis ? EmotionalBasisText(key) : SpiritualBasisText(key));
    EXPECT_EQ(captions_, QStringList{heading});
  }
}

TEST_F(Sections, HallHeadingAndParagraphsFollowTheHallOfTheMoment) {
  struct Case {
    TSlavDateTime moment;
    int hall, paragraphs;
  };
  const Case cases[] = {
      {Moment(1, 1), 1, 2},
      {Moment(1, 10), 5, 5},
      {Moment(1, 20), 9, 1},
      // Hours 1..13 still belong to the chertog day before: day 10 at hour 1 lies in hall 4.
      {Moment(1, 10, 1, 1), 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.moment.SlavDen << ", hall " << c.hall);
    rich_.Clear();
    WriteHallProperties(rich_, c.moment);
    const QString heading = QString::fromUtf8(HallNames[c.hall]) + QStringLiteral(". Свойства зала.");
    const QStringList bodies = SectionBodies(heading);
    EXPECT_EQ(bodies.size(), c.paragraphs);
    EXPECT_EQ(bodies, HallTexts(c.hall));
    ASSERT_FALSE(captions_.isEmpty());
    EXPECT_EQ(captions_.back(), heading);
  }
  rich_.Clear();
  WriteHallProperties(rich_, Moment(1, 10));
  EXPECT_EQ(rich_.Paragraphs().front().text, QStringLiteral("ЗАЛ ИРИНАЦИИ. Свойства зала."));
}

TEST_F(Sections, PatronOfEachDayOfTheWeek) {
  const std::pair<int, int> days[] = {{1, 1}, {5, 2}, {7, 1}, {9, 3}};
  for (const auto& [day, paragraphs] : days) {
    SCOPED_TRACE(day);
    TSlavDateTime moment = Moment(3, 3);
    moment.DenNedeli = day;
    rich_.Clear();
    WriteWeekdayPatron(rich_, moment);
    const QString heading = QStringLiteral("Бог-покровитель дня недели ") + QString::fromUtf8(PatronNames[day]);
    const QStringList bodies = SectionBodies(heading);
    EXPECT_EQ(bodies.size(), paragraphs);
    EXPECT_EQ(bodies, PatronTexts(day));
    EXPECT_EQ(captions_.back(), heading);
  }
  EXPECT_EQ(captions_.back(), QStringLiteral("Бог-покровитель дня недели Ярило"));
}

TEST_F(Sections, ChertogShowsThePairTextAnEmptyParagraphAndItsOwnParagraph) {
  struct Case {
    TSlavDateTime moment;
    int chertog;
    const char* heading;
    const char* own;
  };
  const Case cases[] = {
      {Moment(9, 20), 1, "Свойства чертога.Дева-Жива", "Чертог Девы: "},
      {Moment(1, 10), 2, "Свойства чертога.Вепрь-Рамхатъ", "Чертог Вепря: "},
      {Moment(4, 20), 8, "Свойства чертога.Аистъ-Род", "Чертог Бусла: "},
      {Moment(9, 1), 16, "Свойства чертога.Расъ-Тарх", "Чертог Раса: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    rich_.Clear();
    WriteChertogProperties(rich_, c.moment);
    const QStringList bodies = SectionBodies(QString::fromUtf8(c.heading));
    const QStringList shared = ChertogSharedTexts(c.chertog);
    ASSERT_EQ(bodies.size(), shared.size() + 2);
    EXPECT_EQ(bodies.mid(0, shared.size()), shared);
    EXPECT_EQ(bodies[shared.size()], QString());
    EXPECT_TRUE(bodies.back().startsWith(QString::fromUtf8(c.own))) << bodies.back().toStdString();
    EXPECT_EQ(bodies.back(), ChertogOwnText(c.chertog));
  }
  // Both chertogi of a pair share the same paragraphs.
  EXPECT_EQ(ChertogSharedTexts(1), ChertogSharedTexts(2));
  EXPECT_EQ(ChertogSharedTexts(1).size(), 3);
  EXPECT_TRUE(ChertogSharedTexts(2).front().startsWith(QStringLiteral("Чертоги Девы и Вепря ")));
  EXPECT_EQ(ChertogSharedTexts(8), (QStringList{ChertogSharedTexts(7).front(), QStringLiteral("Бусел - Аист.")}));
}

TEST_F(Sections, CaptionGoesToTheSinkFromTheFiveTitledSectionsOnly) {
  const TSlavDateTime moment = Moment(1, 10);
  WriteChertogProperties(rich_, moment);
  ASSERT_EQ(captions_.size(), 1);
  EXPECT_EQ(captions_.back(), QStringLiteral("Свойства чертога.Вепрь-Рамхатъ"));
  // The hour name and the two sections that have no caption of their own leave it as it was.
  WriteHourName(rich_, moment);
  WriteBirthTime(rich_, moment);
  WriteSummerEssence(rich_, moment);
  EXPECT_EQ(captions_.size(), 1);

  // Without a sink the sections are written all the same.
  SetSectionCaptionSink(nullptr);
  rich_.Clear();
  WriteSpiritualBasis(rich_, moment);
  EXPECT_EQ(rich_.Paragraphs().size(), 2u);
  SetSectionCaptionSink(SectionCaptionSink());
  WriteEmotionalBasis(rich_, moment);
  EXPECT_EQ(rich_.Paragraphs().size(), 4u);
  EXPECT_EQ(captions_.size(), 1);
}

TEST_F(Sections, MomentOutsideTheTablesWritesNothing) {
  rich_.AddNL(QStringLiteral("Заголовок"), 1, 0);
  // Month 10 lies in no chertog, so there is neither chertog nor hall; a day of the week outside
  // 1..9 has no patron.
  EXPECT_THROW(WriteChertogProperties(rich_, Moment(10, 5)), std::out_of_range);
  EXPECT_THROW(WriteHallProperties(rich_, Moment(10, 5)), std::out_of_range);
  TSlavDateTime moment = Moment(1, 5);
  moment.DenNedeli = 0;
  EXPECT_THROW(WriteWeekdayPatron(rich_, moment), std::out_of_range);
  moment.DenNedeli = 10;
  EXPECT_THROW(WriteWeekdayPatron(rich_, moment), std::out_of_range);
  EXPECT_EQ(rich_.Paragraphs().size(), 1u);
  EXPECT_TRUE(captions_.isEmpty());
}

TEST_F(Sections, HourNameJoinsTheLastParagraphThenStartsAnEmptyOne) {
  rich_.AddNL(QStringLiteral("Вычисленное славянское время: 11 49 1"), 1, 0);
  WriteHourName(rich_, Moment(3, 20, 11, 49));
  const std::vector<RichParagraph> got = rich_.Paragraphs();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text,
            QStringLiteral("Вычисленное славянское время: 11 49 1Час: Поутрось (путь собирания успокоенной росы)"));
  ASSERT_EQ(got[0].runs.size(), 2u);
  EXPECT_EQ(got[0].runs[0].textStyle, 1);
  EXPECT_EQ(got[0].runs[1].textStyle, 0);
  EXPECT_EQ(got[0].paraStyle, 0);
  EXPECT_EQ(got[1].text, QString());
  EXPECT_EQ(got[1].textStyle, 0);
  EXPECT_EQ(got[1].paraStyle, 0);
}

TEST_F(Sections, HourNameLinesWrapAndKeepTheirExactText) {
  const std::pair<int, const char*> hours[] = {
      {1, "Час: Паобедъ (начало нового дня)"},
      {12, "Час: Обестна (обедня, совместное собрание\t)"},
      {13, "Час: Обед (обесть) - трапеза"},
      {16, "Час: Поудани (завершённый день)"},
      {17, "Час: Паобедъ (начало нового дня)"},
      {0, "Час: Поудани (завершённый день)"},
  };
  for (const auto& [hour, line] : hours) {
    SCOPED_TRACE(hour);
    rich_.Clear();
    WriteHourName(rich_, Moment(1, 1, hour));  // on an empty document the line makes the first paragraph
    const std::vector<RichParagraph> got = rich_.Paragraphs();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, QString::fromUtf8(line));
    EXPECT_EQ(got[1].text, QString());
  }
  QStringList lines;
  for (std::string_view line : HourNames) lines << QString::fromUtf8(line);
  lines.removeDuplicates();
  EXPECT_EQ(lines.size(), 16);
}

// The six writers in the order of the date report, for 1 January 2000, 12:00 (chertog 6, hall
// 6, day 5 of the week, life digit 4, guardian digit of life 7).
TEST_F(Sections, ReportOrderForARealMoment) {
  const TSlavDateTime moment = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН");
  rich_.AddNL(QStringLiteral("Вычисленное славянское время: 11 49 1"), 1, 0);
  WriteHourName(rich_, moment);
  WriteWeekdayPatron(rich_, moment);
  WriteEmotionalBasis(rich_, moment);
  WriteSpiritualBasis(rich_, moment);
  WriteChertogProperties(rich_, moment);
  WriteHallProperties(rich_, moment);

  const QStringList headings = {
      QStringLiteral("Бог-покровитель дня недели Индра"), QStringLiteral("Эмоциональная основа. Цифра 4 значит.."),
      QStringLiteral("Духовная основа. Цифра 7 значит.."), QStringLiteral("Свойства чертога.Воранъ-Коляда"),
      QStringLiteral("ВРАТ МУДРОСТИ И СМЕРТИ. Свойства зала.")};
  EXPECT_EQ(captions_, headings);

  QStringList expected = {QStringLiteral("Вычисленное славянское время: 11 49 1Час: Поутрось (путь собирания успокоенной росы)"),
                          QString(), headings[0]};
  expected << PatronTexts(5) << headings[1] << EmotionalBasisText(4) << headings[2] << SpiritualBasisText(7)
           << headings[3] << ChertogSharedTexts(6) << QString() << ChertogOwnText(6) << headings[4] << HallTexts(6);
  QStringList got;
  for (const RichParagraph& p : rich_.Paragraphs()) got << p.text;
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(EmotionalBasisText(4).startsWith(QStringLiteral("Женское начало. ")));
  EXPECT_TRUE(SpiritualBasisText(7).startsWith(QStringLiteral("Мудрость. ")));
  EXPECT_TRUE(ChertogOwnText(6).startsWith(QStringLiteral("Чертог Ворона: ")));
}
