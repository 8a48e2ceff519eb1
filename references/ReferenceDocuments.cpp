// The reference documents, written through the document layer.
#include "ReferenceDocuments.h"

#include <QTextCursor>
#include <stdexcept>

#include "ReferenceTexts.h"
#include "SectionWriters.h"
#include "TextViews.h"
#include "RichStyles.h"

namespace {

// Style numbers of the report style sheet.
constexpr int kNormal = TextStyleNo::Normal;
constexpr int kHeading = TextStyleNo::Heading;
constexpr int kSubheading = TextStyleNo::Subheading;
constexpr int kNormalPara = ParaStyleNo::Normal;
constexpr int kCentredPara = ParaStyleNo::Centred;


// Summer 1 of the first circle the table shows is summer 7089 (Gregorian 1580-81).
constexpr int kFirstTableSummer = 7088;
constexpr int kFirstTableYear = 1579;
constexpr int kCircles = 4;

}  // namespace

// ---- Krugolet table -------------------------------------------------------------------------

KrugoletCell KrugoletCellOf(int block, int summer) {
  // Only circles 0 to 3 and summers 1 to 144 have a cell; anything else throws std::out_of_range.
  // Columns run 1 to 18 and restart: summer 18 lands in column 18, summer 19 in column 1.
  if (block < 0 || block >= kCircles || summer < 1 || summer > 144)
    throw std::out_of_range("Лета " + std::to_string(summer) + " круга " + std::to_string(block) + " нет в таблице");
  // Each element holds two columns, so the nine elements take 18 columns and the summers wrap.
  return {16 * block + Cycle16(summer), (summer - 1) % 18 + 1};
}

// Circle 1, summer 1 gives 1579 + 144 + 1 = 1724 and the span "1724-25"; the second year shows
// only its last two digits.
QString KrugoletYears(int block, int summer) {
  const int first = kFirstTableYear + 144 * block + summer;
  return QStringLiteral("%1-%2").arg(first).arg((first + 1) % 100);
}

// Only orientation and the four margins of 15 mm are overridden; paper size and header and footer
// distances come from the caller's setup.
PageSetup KrugoletPage(PageSetup setup) {
  setup.orientation = QPageLayout::Landscape;
  setup.margins = QMarginsF(15, 15, 15, 15);
  return setup;
}

TableLook KrugoletLook() {
  TableLook look = TableLook::Report();
  look.headerRows = 1;  // the elements head every page
  look.keepRowsWhole = true;
  return look;
}

RichTable WriteKrugoletTable(RichDocument& document, KrugoletVariant variant) {
  // For every variant but EditorMenu, each fetched cell is cleared before it is written, so a cell
  // fetched twice keeps only the last text.
  const bool emptyCells = variant != KrugoletVariant::EditorMenu;
  RichTable table = document.AddTable(kKrugoletRows, kKrugoletColumns, KrugoletLook());
  auto cell = [&](int row, int column) {
    RichDocument writer = table.Cell(row, column);
    if (emptyCells) writer.Clear();
    return writer;
  };

  // Element e heads column 2e-1: element 1 column 1, element 9 column 17.
  for (int element = 1; element <= 9; ++element)
    cell(0, 2 * element - 1).AddNL(FromUtf8(ElementNames[element]), kNormal, kNormalPara);
  // Circle 2, name 1 goes to row 33, so rows 1 to 64 carry the names and row 0 stays the header.
  for (int n = 1; n <= 16; ++n)
    for (int block = 0; block < kCircles; ++block)
      cell(16 * block + n, 0).AddNL(FromUtf8(SummerNames[n]), kNormal, kNormalPara);
  for (int block = 0; block < kCircles; ++block)
    for (int summer = 1; summer <= 144; ++summer) {
      const KrugoletCell place = KrugoletCellOf(block, summer);
      RichDocument writer = cell(place.row, place.column);
      writer.AddNL(QString::number(summer), kNormal, kNormalPara);
      // Circle 3, summer 144 shows 7088 + 432 + 144 = 7664 between its number and its year span.
      if (variant == KrugoletVariant::YearsAndSummers)
        writer.AddNL(QString::number(kFirstTableSummer + 144 * block + summer), kNormal, kNormalPara);
      writer.AddNL(KrugoletYears(block, summer), kNormal, kNormalPara);
    }
  // No number, year span or name may break inside its cell; the element names of the header
  // may wrap after their slash. At this size the 19 columns fit a landscape A4 page.
  table.KeepCellLinesWhole(1);
  table.SetCellPointSize(kKrugoletPointSize);
  return table;
}

// ---- Calendar of one summer -----------------------------------------------------------------

namespace {

struct Era {
  std::int32_t offset;
  const char* suffix;
};

constexpr Era kEras[] = {
    {0, " от Сотворения Мира в Звёздном Храме"},
    {5500, " от Великой Стужи"},
    {32496, " от 3-го Прибытия Вайтманы Перуна"},
    {37036, " от Лето от Сотворения Великого Коло Рассении"},
    {99270, " от Основания Асгарда Ирийского (от 9 Тайлетъ)"},
    {104298, " от Великого Переселения из Даарии "},
    {135482, " от периода Трех Лун"},
    {145858, " от Асса Деи"},
    {157522, " от Времени Тары"},
    {178258, " от Времени Туле"},
    {204178, " от Времени Свага"},
    {266386, " от Времени х’Арра"},
    {453010, " от Времени Дары"},
    {596866, " от Времени Трех Солнц"},
};

// Columns of the calendar table and their widths in percent of the table.
enum CalendarColumn { kDayColumn, kNameColumn, kParentColumn, kAncestorColumn, kDreamColumn,
                      kHolidayColumn, kDateColumn, kWeekdayColumn, kCalendarColumns };
constexpr int kCalendarWidths[kCalendarColumns] = {2, 15, 2, 2, 2, 25, 14, 15};

// Keeps the text of a cell on one line. The narrow percentage columns would otherwise break a day
// number or a date in the middle ("1" over "0"); kept whole, the column grows to fit it instead.
void KeepOnOneLine(const RichTable& table, int row, int column) {
  // Only the paragraph at the cell's first cursor position gets the format.
  QTextCursor cursor = table.Table()->cellAt(row, column).firstCursorPosition();
  QTextBlockFormat whole;
  whole.setNonBreakableLines(true);
  cursor.mergeBlockFormat(whole);
}

}  // namespace

TSlavDateTime CalendarDayRecord(QDate date) {
  // At hour 0 no evening or summer-time shift applies, so this is the Slavic date of `date`.
  return ComputeMoment(date.year(), date.month(), date.day(), 0, 0, 0, true, u"");
}

// Walks back one day at a time until a date falls in another summer, then steps forward one day.
// The moment's day, month and year must form a real date, otherwise std::invalid_argument is
// thrown.
QDate FirstDayOfSummer(const TSlavDateTime& moment) {
  QDate date(moment.Year, moment.Month, moment.Day);
  if (!date.isValid())
    throw std::invalid_argument(QStringLiteral("Дата %1.%2.%3 не существует: календарь лета не составить")
                                    .arg(moment.Day).arg(moment.Month).arg(moment.Year).toStdString());
  // A summer has at most 369 days; a longer walk means the moment's summer is not its date's.
  for (int steps = 0; CalendarDayRecord(date).SlavYear == moment.SlavYear; ++steps) {
    CoreAssert(steps <= 369);
    date = date.addDays(-1);
  }
  return date.addDays(1);
}

// A first weekday of 1 gives 1, any other gives 10 minus it: 3 gives 7, 9 gives 1.
int ProphecyOffset(std::int32_t firstWeekday) { return firstWeekday == 1 ? 1 : 10 - firstWeekday; }

// One row per day plus 9 more for the month heading rows: 9 + 9 x 41 = 378 when the krugolet is a
// multiple of 16, otherwise 374.
int CalendarRows(std::int32_t krugolet) { return krugolet % 16 == 0 ? 9 + 9 * 41 : 9 + 365; }

void WriteKolyadaDarCalendar(RichDocument& document, const TSlavDateTime& moment, const QLocale& locale) {
  const std::int32_t summer = moment.SlavYear;
  QDate date = FirstDayOfSummer(moment);

  document.AddNL(QStringLiteral("Коляды Даръ"), kSubheading, kCentredPara);
  for (const Era& era : kEras)
    document.AddNL(QStringLiteral("Лето %1%2").arg(CheckedAdd(summer, era.offset)).arg(QString::fromUtf8(era.suffix)),
                   kHeading, kNormalPara);
  document.AddNL(QStringLiteral("Лето %1 в Круголете Числобога").arg(moment.Krugolet), kHeading, kNormalPara);

  TableLook look = TableLook::Report();
  look.keepRowsWhole = true;
  for (int width : kCalendarWidths) look.columnWidths.emplace_back(QTextLength::PercentageLength, width);
  const int rows = CalendarRows(moment.Krugolet);
  RichTable table = document.AddTable(rows, kCalendarColumns, look);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < kCalendarColumns; ++column) table.Cell(row, column).Clear();
  auto write = [&](int row, int column, const QString& text) {
    table.Cell(row, column).AddNL(text, kNormal, kNormalPara);
    if (column != kHolidayColumn) KeepOnOneLine(table, row, column);  // holiday names may wrap
  };

  // row is the next free table row, shared by headings and days. lastMonth starts at 0, so the
  // first day opens a heading unless its month number is 0.
  int row = 0;
  std::int32_t lastMonth = 0;
  std::int32_t lastDay = 0;
  // Ends at the first date whose record falls in another summer.
  for (TSlavDateTime day = CalendarDayRecord(date); day.SlavYear == summer; day = CalendarDayRecord(date)) {
    // A heading takes its own row: the month name, then two dream marks a+2 and a+5 rows below it.
    // row then advances, so the first day sits under the heading.
    if (day.SlavMes != lastMonth) {
      lastMonth = day.SlavMes;
      write(row, kNameColumn, FromUtf8(SlavMonthNames[day.SlavMes]));
      const int a = ProphecyOffset(day.DenNedeli);
      write(row + a + 2, kDreamColumn, QStringLiteral("C"));
      write(row + a + 5, kDreamColumn, QStringLiteral("C"));
      ++row;
    }
    // Days must come consecutively, restarting at 1 with each month.
    CoreAssert(day.SlavDen == 1 || day.SlavDen == lastDay + 1);
    lastDay = day.SlavDen;

    write(row, kDayColumn, QString::number(day.SlavDen));
    write(row, kNameColumn, FromUtf8(SlavWeekdayNames[day.DenNedeli]));
    if (IsParentDay(day.SlavDen, day.SlavMes)) write(row, kParentColumn, QStringLiteral("Р"));
    if (IsAncestorDay(day.SlavDen, day.SlavMes)) write(row, kAncestorColumn, QStringLiteral("П"));
    if (const TSlavPrazdneg* holiday = FindSlavHoliday(day.SlavDen, day.SlavMes))
      write(row, kHolidayColumn, FromUtf8(holiday->s));
    write(row, kDateColumn, locale.toString(date, QLocale::ShortFormat));
    // QDate numbers Monday 1 to Sunday 7, so % 7 + 1 maps Sunday to index 1 and Monday to 2.
    write(row, kWeekdayColumn, FromUtf8(WeekdayNames[date.dayOfWeek() % 7 + 1]));
    ++row;
    date = date.addDays(1);
  }

  for (const char* legend : {"*П - дни памяти и почитания Предков", "*Р - родительские дни", "*С - Вещие сны"})
    document.AddNL(QString::fromUtf8(legend), kHeading, kNormalPara);
}

// ---- Essences of the summers ----------------------------------------------------------------

void WriteSummerEssences(RichDocument& document) {
  for (std::int32_t k = 1; k <= 144; ++k) WriteSummerEssence(document, k);
}

// ---- Explanatory references -----------------------------------------------------------------

namespace {

// Only Prose items read text, each keyed by its 1-based count among Prose items: Heading, Prose,
// Line, Prose reads keys "1" and "2".
void WriteReference(RichDocument& document, const ReferenceLayout& layout) {
  int prose = 0;
  for (const ReferenceItem& item : layout.items) {
    switch (item.kind) {
      case ReferenceItem::Kind::Heading:
        document.AddNL(item.text, kSubheading, kCentredPara);
        break;
      case ReferenceItem::Kind::Line:
        document.AddNL(item.text, kNormal, kNormalPara);
        break;
      case ReferenceItem::Kind::Prose:
        document.AddNL(ReferenceText(layout.fileName, QString::number(++prose)), kNormal, kNormalPara);
        break;
      case ReferenceItem::Kind::Empty:
        document.AddNL(QString(), kNormal, kNormalPara);
        break;
    }
  }
}

struct CompatibilitySection {
  const char* heading;
  bool emptyLineAfterHeading;
};

// Indexed by the first digit minus one.
constexpr CompatibilitySection kSections[9] = {
    {"С  кем гармонирует Единица 1 - Покровительство:", false},
    {"   Пары на основе Двойки 2 – Упорство:", true},
    {"Пары на основе Тройки 3 - Умножение:", true},
    {"Пары на основе Четверки 4 - Нежность и Властность:", true},
    {"Пары на основе Пятёрки 5 – Любвеобильность:", true},
    {"Пары на основе Шестерки6 – Трудолюбие:", true},
    {"Пары на основе семерки 7 – Мудрость:", true},
    {"Пары на основе Восьмерки – Открытость:", true},
    {"Пары на основе Девятки – Одухотворенность:", false},
};

}  // namespace

void WriteLifeDigitsReference(RichDocument& document) { WriteReference(document, LifeDigitsLayout()); }
void WritePriestSquareReference(RichDocument& document) { WriteReference(document, PriestSquareLayout()); }
void WriteLifeChartsReference(RichDocument& document) { WriteReference(document, LifeChartsLayout()); }

void WriteCoupleCompatibility(RichDocument& document) {
  const QString file = QStringLiteral("compatibility.txt");
  auto heading = [&](const QString& text) { document.AddNL(text, kSubheading, kCentredPara); };
  auto line = [&](const QString& text) { document.AddNL(text, kNormal, kNormalPara); };

  heading(QStringLiteral("СОВМЕСТИМОСТЬ ПАР."));
  line(QString());
  heading(QStringLiteral("ОДУХОТВОРЕННЫЕ ПАРЫ."));
  line(QString());
  line(ReferenceText(file, kSpiritualPairsKey));
  line(QString());
  for (const char* pair : {"Покровительство + Открытость – 1+8", "Упорство + Мудрость – 2+7",
                           "Трудолюбие + Созидание – 3+6", "Нежность + Любвеобильность – 4+5."})
    line(QString::fromUtf8(pair));
  line(QString());
  heading(ReferenceText(file, kNewPairsKey));
  line(QString());
  for (int a = 1; a <= 9; ++a) {
    const CompatibilitySection& section = kSections[a - 1];
    // A blank paragraph separates each section from the one before it.
    if (a > 1) line(QString());
    heading(QString::fromUtf8(section.heading));
    if (section.emptyLineAfterHeading) line(QString());
    for (int b : CompatibilityPartners(a)) line(ReferenceText(file, CompatibilityKey(a, b)));
  }
  line(QString());
  line(QString());
}
