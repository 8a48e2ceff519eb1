// The calendar "Коляды Даръ" of one summer: the title, the era lines, the rows of months and days,
// the marks, the holidays, the Gregorian dates, and where the summer begins for evening moments.
#include <gtest/gtest.h>

#include <QLocale>

#include "read_back.h"
#include "ReferenceDocuments.h"

namespace {

QString Name(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QLocale kRussian(QLocale::Russian, QLocale::Russia);

enum Column { kDay, kName, kParent, kAncestor, kDream, kHoliday, kDate, kWeekday };

struct Calendar {
  PlainReport report;
  RichTable table;
  explicit Calendar(const TSlavDateTime& moment) {
    WriteKolyadaDarCalendar(report.rich, moment, kRussian);
    const std::vector<RichTable> tables = report.rich.Tables();
    if (tables.size() == 1) table = tables[0];
  }
  // Row of day `day` of month `month`, counted through the month rows.
  int RowOf(int month, int day) const {
    int seenMonths = 0;
    for (int row = 0; row < table.Rows(); ++row) {
      if (table.CellText(row, kDay).isEmpty()) {
        ++seenMonths;
        continue;
      }
      if (seenMonths == month && table.CellText(row, kDay).toInt() == day) return row;
    }
    return -1;
  }
};

TSlavDateTime Moment(int year, int month, int day, int hour = 12, int minute = 0, bool winter = true) {
  return ComputeMoment(year, month, day, hour, minute, 0, winter, u"");
}

TEST(KolyadaDar, TitleErasAndLegend) {
  const TSlavDateTime moment = Moment(2000, 1, 1, 12, 0, false);  // summer 7508, Krugolet 132
  ASSERT_EQ(moment.SlavYear, 7508);
  Calendar calendar(moment);
  const std::vector<RichParagraph> p = calendar.report.rich.Paragraphs();
  const QStringList expected = {
      "Коляды Даръ",
      "Лето 7508 от Сотворения Мира в Звёздном Храме",
      "Лето 13008 от Великой Стужи",
      "Лето 40004 от 3-го Прибытия Вайтманы Перуна",
      "Лето 44544 от Лето от Сотворения Великого Коло Рассении",
      "Лето 106778 от Основания Асгарда Ирийского (от 9 Тайлетъ)",
      "Лето 111806 от Великого Переселения из Даарии ",
      "Лето 142990 от периода Трех Лун",
      "Лето 153366 от Асса Деи",
      "Лето 165030 от Времени Тары",
      "Лето 185766 от Времени Туле",
      "Лето 211686 от Времени Свага",
      "Лето 273894 от Времени х’Арра",
      "Лето 460518 от Времени Дары",
      "Лето 604374 от Времени Трех Солнц",
      "Лето 132 в Круголете Числобога",
      "*П - дни памяти и почитания Предков",
      "*Р - родительские дни",
      "*С - Вещие сны",
  };
  ASSERT_EQ(Texts(p), expected);
  EXPECT_EQ(p[0].textStyle, 2);
  EXPECT_EQ(p[0].paraStyle, 1);
  for (size_t i = 1; i < p.size(); ++i) {
    EXPECT_EQ(p[i].textStyle, 1) << i;
    EXPECT_EQ(p[i].paraStyle, 0) << i;
    EXPECT_EQ(p[i].tablesBefore, i < 16 ? 0 : 1) << i;  // the legend follows the table
  }
}

TEST(KolyadaDar, RowsOfOrdinaryAndSacredSummers) {
  struct Case {
    TSlavDateTime moment;
    int summer, krugolet, rows, monthLength;
  };
  const Case cases[] = {
      {Moment(2000, 1, 1), 7508, 132, 374, 40},
      {Moment(1996, 1, 1), 7504, 128, 378, 41},  // sacred: every month has 41 days
      {Moment(2013, 6, 1), 7521, 1, 374, 40},
      {Moment(2028, 6, 1), 7536, 16, 378, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summer);
    ASSERT_EQ(c.moment.SlavYear, c.summer);
    ASSERT_EQ(c.moment.Krugolet, c.krugolet);
    Calendar calendar(c.moment);
    ASSERT_TRUE(calendar.table.IsValid());
    ASSERT_EQ(calendar.table.Rows(), c.rows);
    EXPECT_EQ(calendar.table.Columns(), 8);
    // Month rows hold only the month's name; day rows count 1, 2, ... within their month.
    int month = 0, day = 0;
    for (int row = 0; row < c.rows; ++row) {
      if (calendar.table.CellText(row, kDay).isEmpty()) {
        if (month > 0) {
          EXPECT_EQ(day, month % 2 ? 41 : c.monthLength) << "month " << month;
        }
        ++month;
        day = 0;
        EXPECT_EQ(calendar.table.CellText(row, kName), Name(SlavMonthNames[month]));
        for (int column : {kParent, kAncestor, kDream, kHoliday, kDate, kWeekday})
          EXPECT_EQ(calendar.table.CellText(row, column), QString()) << "row " << row;
        continue;
      }
      ASSERT_GT(month, 0) << "the first row must be a month row";
      EXPECT_EQ(calendar.table.CellText(row, kDay), QString::number(++day)) << "row " << row;
    }
    EXPECT_EQ(month, 9);
    EXPECT_EQ(day, 41);
  }
}

TEST(KolyadaDar, GregorianDatesAndWeekdays) {
  Calendar calendar(Moment(2000, 1, 1));  // summer 7508 runs from 23.09.1999 to 21.09.2000
  const RichTable& t = calendar.table;
  EXPECT_EQ(t.CellText(1, kDay), "1");
  EXPECT_EQ(t.CellText(1, kDate), "23.09.1999");
  EXPECT_EQ(t.CellText(1, kWeekday), "Четверг");
  EXPECT_EQ(t.CellText(373, kDate), "21.09.2000");
  EXPECT_EQ(t.CellText(373, kWeekday), "Четверг");
  // 1 January 2000 is day 20 of month 3, a Saturday, weekday 5 of the Slavic week.
  const int row = calendar.RowOf(3, 20);
  ASSERT_GT(row, 0);
  EXPECT_EQ(t.CellText(row, kDate), "01.01.2000");
  EXPECT_EQ(t.CellText(row, kWeekday), "Суббота");
  EXPECT_EQ(t.CellText(row, kName), Name(SlavWeekdayNames[5]));
  // The Slavic weekday of every day agrees with the core's record of its date.
  for (int r = 0; r < t.Rows(); ++r) {
    if (t.CellText(r, kDay).isEmpty()) continue;
    const QDate date = kRussian.toDate(t.CellText(r, kDate), QLocale::ShortFormat);
    ASSERT_TRUE(date.isValid()) << t.CellText(r, kDate).toStdString();
    const TSlavDateTime day = CalendarDayRecord(date);
    ASSERT_EQ(t.CellText(r, kDay).toInt(), day.SlavDen);
    ASSERT_EQ(t.CellText(r, kName), Name(SlavWeekdayNames[day.DenNedeli]));
  }
}

TEST(KolyadaDar, MarksAndHolidays) {
  struct Case {
    TSlavDateTime moment;
    int month, day, column;
    const char* text;
  };
  const Case cases[] = {
      {Moment(2000, 1, 1), 1, 1, kHoliday, "Новолетие"},
      {Moment(2000, 1, 1), 3, 13, kHoliday, "КОЛЯДА"},
      {Moment(2000, 1, 1), 1, 14, kParent, "Р"},
      {Moment(2000, 1, 1), 1, 14, kHoliday, "День Великой РАСЕНИИ"},
      {Moment(2000, 1, 1), 1, 9, kAncestor, "П"},
      {Moment(2000, 1, 1), 1, 10, kAncestor, ""},
      {Moment(2000, 1, 1), 4, 6, kAncestor, ""},   // 4.6 is month 6, day 4
      {Moment(2000, 1, 1), 6, 4, kAncestor, "П"},
      {Moment(2000, 1, 1), 9, 41, kAncestor, "П"},
      {Moment(2000, 1, 1), 9, 41, kHoliday, "День Памяти Предков"},
      {Moment(1996, 1, 1), 2, 41, kHoliday, "День Памяти да`Арийского Народа"},  // only in a sacred summer
      {Moment(1996, 1, 1), 2, 41, kDay, "41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moment.SlavYear << ": " << c.day << "." << c.month);
    Calendar calendar(c.moment);
    const int row = calendar.RowOf(c.month, c.day);
    ASSERT_GT(row, 0);
    EXPECT_EQ(calendar.table.CellText(row, c.column), QString::fromUtf8(c.text));
  }
  // Day 41 of month 2 exists only in a sacred summer, so its holiday is nowhere else.
  Calendar ordinary(Moment(2000, 1, 1));
  EXPECT_EQ(ordinary.RowOf(2, 41), -1);
}

// The prophetic-dream mark "C" (a Latin letter in the table, a Cyrillic one in the legend) falls on
// days 3 and 6 of a month that begins the week and on days 12 - w and 15 - w of a month that
// begins on day w = 2..9 of the week.
TEST(KolyadaDar, PropheticDreamMarks) {
  std::vector<int> seenFirstWeekdays(10, 0);
  for (int year : {1999, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007}) {
    Calendar calendar(Moment(year, 1, 1));
    const RichTable& t = calendar.table;
    for (int month = 1; month <= 9; ++month) {
      const int first = calendar.RowOf(month, 1);
      ASSERT_GT(first, 0);
      const TSlavDateTime firstDay = CalendarDayRecord(kRussian.toDate(t.CellText(first, kDate), QLocale::ShortFormat));
      const int w = firstDay.DenNedeli;
      ++seenFirstWeekdays[w];
      const std::vector<int> expected = w == 1 ? std::vector<int>{3, 6} : std::vector<int>{12 - w, 15 - w};
      std::vector<int> marked;
      for (int row = first; row < t.Rows() && !t.CellText(row, kDay).isEmpty(); ++row) {
        const QString mark = t.CellText(row, kDream);
        if (mark.isEmpty()) continue;
        EXPECT_EQ(mark, QStringLiteral("C"));
        marked.push_back(t.CellText(row, kDay).toInt());
      }
      EXPECT_EQ(marked, expected) << "summer " << firstDay.SlavYear << ", month " << month << ", weekday " << w;
    }
  }
  // The cases above met months beginning on day 1 and on day 4 of the week, among others.
  EXPECT_GT(seenFirstWeekdays[1], 0);
  EXPECT_GT(seenFirstWeekdays[4], 0);
  EXPECT_EQ(ProphecyOffset(1), 1);
  EXPECT_EQ(ProphecyOffset(4), 6);  // days 8 and 11
}

// A moment on the evening of the last day of a summer already belongs to the next one.
TEST(KolyadaDar, FirstDayOfTheSummer) {
  struct Case {
    TSlavDateTime moment;
    int summer;
    const char* firstDate;
    const char* lastDate;
  };
  const Case cases[] = {
      {Moment(2012, 9, 22, 19, 0, false), 7521, "23.09.2012", "22.09.2013"},  // evening: next summer
      {Moment(2012, 9, 22, 18, 59, false), 7520, "20.09.2011", "22.09.2012"},
      {Moment(2012, 9, 23, 0, 0, false), 7521, "23.09.2012", "22.09.2013"},   // first day itself
      {Moment(2013, 9, 22, 12, 0), 7521, "23.09.2012", "22.09.2013"},         // last day itself
      {Moment(1996, 9, 21, 10, 0), 7504, "20.09.1995", "22.09.1996"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstDate);
    ASSERT_EQ(c.moment.SlavYear, c.summer);
    Calendar calendar(c.moment);
    const RichTable& t = calendar.table;
    EXPECT_EQ(t.CellText(0, kName), Name(SlavMonthNames[1]));
    EXPECT_EQ(t.CellText(1, kDay), "1");
    EXPECT_EQ(t.CellText(1, kDate), QString::fromLatin1(c.firstDate));
    EXPECT_EQ(t.CellText(t.Rows() - 1, kDay), "41");
    EXPECT_EQ(t.CellText(t.Rows() - 1, kDate), QString::fromLatin1(c.lastDate));
  }
}

TEST(KolyadaDar, TableLookAndCellStyles) {
  Calendar calendar(Moment(2000, 1, 1));
  const TableLook look = calendar.table.Look();
  const std::vector<double> widths = {2, 15, 2, 2, 2, 25, 14, 15};
  ASSERT_EQ(look.columnWidths.size(), widths.size());
  for (size_t i = 0; i < widths.size(); ++i) {
    EXPECT_EQ(look.columnWidths[i].type(), QTextLength::PercentageLength);
    EXPECT_EQ(look.columnWidths[i].rawValue(), widths[i]);
  }
  EXPECT_EQ(look.borderStyle, BorderKind::Raised);
  EXPECT_EQ(look.cellBorderStyle, BorderKind::Lowered);
  EXPECT_EQ(look.cellPadding, 3);
  // Every written cell starts on its first line, in the normal styles.
  for (int column : {kName, kDay, kHoliday, kDate, kWeekday})
    for (const RichParagraph& p : calendar.table.Cell(calendar.RowOf(1, 1), column).Paragraphs()) {
      EXPECT_EQ(p.textStyle, 0);
      EXPECT_EQ(p.paraStyle, 0);
    }
  EXPECT_EQ(calendar.table.Cell(0, kName).Paragraphs().size(), 1u);
}

TEST(KolyadaDar, SameDocumentEveryTimeAndTheMomentUntouched) {
  const TSlavDateTime moment = Moment(2024, 3, 8, 20, 15, false);
  const TSlavDateTime copy = moment;
  Calendar first(moment);
  Calendar second(moment);
  EXPECT_EQ(Snapshot(first.report.rich), Snapshot(second.report.rich));
  EXPECT_EQ(moment, copy);
}

TEST(KolyadaDar, ImpossibleDateIsRefused) {
  TSlavDateTime moment;  // never computed: day 0 of month 0 of year 0
  PlainReport report;
  EXPECT_THROW(WriteKolyadaDarCalendar(report.rich, moment, kRussian), std::invalid_argument);
}

}  // namespace
