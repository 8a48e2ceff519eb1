// The reference documents, written into any rich-text document: the krugolet table, the calendar
// "Коляды Даръ" of one summer, the essences of the 144 summers, the three explanatory references
// and couple compatibility. The writers only append; whoever owns the document clears it before
// and formats it after (the commands in ReferenceWindow.h do both for the editor's report
// document).
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>

#include "PageSetup.h"
#include "RichDocument.h"
#include "work.h"

// ---- Krugolet table -------------------------------------------------------------------------

// The three ways the table is written.
enum class KrugoletVariant {
  Years,            // number in the circle; Gregorian years ("Печать круголета")
  YearsAndSummers,  // number; summer from the creation of the world; years ("... с сл. датами")
  EditorMenu,       // as Years, but every written cell keeps the table's empty first line
                    // (the editor's "Круголёт" menu item, which appends to an open document)
};

inline constexpr int kKrugoletRows = 65;     // header row + 4 circles of 16 summer names
inline constexpr int kKrugoletColumns = 19;  // summer names + 9 elements of 2 columns each
inline constexpr double kKrugoletPointSize = 7.5;  // of every cell's text

// The page the krugolet table is shown and printed on: `setup` turned to landscape, with
// margins of 15 mm all round.
PageSetup KrugoletPage(PageSetup setup);

// The look of the krugolet table: the report look, the element row repeated at the top of every
// page, rows never split between pages.
TableLook KrugoletLook();

// Appends the 65 x 19 table of four successive circles of 144 summers (summers 7089..7664) in
// KrugoletLook and returns it. Every cell paragraph stays on one line, in kKrugoletPointSize; the
// table is meant for landscape pages (see KrugoletPage).
RichTable WriteKrugoletTable(RichDocument& document, KrugoletVariant variant);

// Where summer i (1..144) of circle `block` (0..3) stands in the table.
struct KrugoletCell {
  int row;
  int column;
};
KrugoletCell KrugoletCellOf(int block, int summer);
// "1580-81": the Gregorian years spanned by summer i of circle `block`; the second year is
// written by its last two digits without a leading zero ("1599-0").
QString KrugoletYears(int block, int summer);

// ---- Calendar of one summer ("Коляды дар на текущее лето") ----------------------------------

// The Slavic date of Gregorian date `date` taken at 00:00 (SlavYear, SlavMes, SlavDen,
// DenNedeli, Krugolet and the rest of ComputeMoment's record).
TSlavDateTime CalendarDayRecord(QDate date);
// The Gregorian date of the first day of the summer `moment.SlavYear`, searched backwards from
// the moment's entered date (the next date when the evening already moved the moment on).
QDate FirstDayOfSummer(const TSlavDateTime& moment);
// Days a + 2 and a + 5 of a month whose first day falls on day `firstWeekday` (1..9) of the
// week carry the prophetic-dream mark; returns a (1 for a month that begins the week).
int ProphecyOffset(std::int32_t firstWeekday);
// Rows of the calendar table: 9 month rows and one row per day, 378 in a sacred summer
// (Krugolet divisible by 16), else 374.
int CalendarRows(std::int32_t krugolet);

// Appends the calendar of the summer holding `moment` (its SlavYear, Krugolet and entered
// Gregorian date): the title, fourteen era lines, the place in the circle, the day table and the
// legend. Gregorian dates are written in `locale`'s short date format. `moment` is only read;
// a date that does not exist throws std::invalid_argument.
void WriteKolyadaDarCalendar(RichDocument& document, const TSlavDateTime& moment,
                             const QLocale& locale = QLocale());

// ---- Essences of the summers ("Сущность годов") ----------------------------------------------

// Appends the heading and the essence of every summer 1..144 of the great circle.
void WriteSummerEssences(RichDocument& document);

// ---- Explanatory references and couple compatibility ----------------------------------------

void WriteLifeDigitsReference(RichDocument& document);    // "ЦИФРЫ  ЖИЗНИ."
void WritePriestSquareReference(RichDocument& document);  // "Жреческий квадрат"
void WriteLifeChartsReference(RichDocument& document);    // "Графики жизненной активности"
void WriteCoupleCompatibility(RichDocument& document);    // "Совместимость пар"
