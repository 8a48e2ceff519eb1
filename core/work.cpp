// Calendar arithmetic, the Gregorian-to-Slavic conversion, the Slavic time of day, the week day,
// the name number, the chertog with its hall and the whole moment calculation.
#include "work.h"

#include <cmath>
#include <cstdlib>

// ---- failures -------------------------------------------------------------------------------

namespace {
[[noreturn]] void ThrowOverflow() { throw std::overflow_error("Целочисленное переполнение"); }
}  // namespace

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

namespace {
std::int64_t CheckedAdd64(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowOverflow();
  return r;
}
std::int64_t CheckedMul64(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowOverflow();
  return r;
}
}  // namespace

// ---- calendar arithmetic --------------------------------------------------------------------

void ShiftHour(std::int32_t& hour, std::int32_t delta) {
  // Same result as stepping by 24 until the hour is in range, without the loop.
  std::int64_t h = (static_cast<std::int64_t>(hour) + delta) % 24;  // [-23, 23]
  if (h < 0) h += 24;
  hour = static_cast<std::int32_t>(h);
}

bool DateOnOrAfter(std::int32_t day, std::int32_t month, std::int32_t refDay, std::int32_t refMonth) {
  return month > refMonth || (month == refMonth && day >= refDay);
}

std::int32_t GregMonthDays(std::int32_t month, std::int32_t year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return year % 4 == 0 ? 29 : 28;
  }
}

namespace {
// Both counts walk from a start date to an end date month by month, counting both ends.
template <class MonthDays>
std::int32_t CountDaysBetween(std::int32_t d0, std::int32_t m0, std::int32_t y0, std::int32_t d1, std::int32_t m1,
                              std::int32_t y1, std::int32_t monthsPerYear, MonthDays monthDays) {
  if (y1 < y0) return 0;
  std::int32_t sum = 0;
  for (std::int64_t y = y0; y <= y1; ++y) {
    const std::int32_t first = y == y0 ? m0 : 1;
    const std::int32_t last = y == y1 ? m1 : monthsPerYear;
    for (std::int32_t m = first; m <= last; ++m) {
      std::int32_t days = (y == y1 && m == m1) ? d1 : monthDays(m, static_cast<std::int32_t>(y));
      if (y == y0 && m == m0) days = CheckedSub(days, CheckedSub(d0, 1));
      sum = CheckedAdd(sum, days);
    }
  }
  return sum;
}
}  // namespace

std::int32_t CountGregDays(const TSlavDateTime& rec, std::int32_t d0, std::int32_t m0, std::int32_t y0) {
  return CountDaysBetween(d0, m0, y0, rec.Day, rec.Month, rec.Year, 12, GregMonthDays);
}

std::int32_t SlavMonthDays(std::int32_t month, std::int32_t summer) {
  if (summer % 16 == 0) return 41;
  return month % 2 == 1 && month >= 1 && month <= 9 ? 41 : 40;
}

std::int32_t CountSlavDays(const TSlavDateTime& rec, std::int32_t d0, std::int32_t m0, std::int32_t s0) {
  std::int32_t d1 = rec.SlavDen, m1 = rec.SlavMes, s1 = rec.SlavYear;
  std::int32_t sign = 1;
  const bool startLater = s0 > s1 || (s0 == s1 && (m0 > m1 || (m0 == m1 && d0 > d1)));
  if (startLater) {
    std::swap(d0, d1);
    std::swap(m0, m1);
    std::swap(s0, s1);
    sign = -1;
  }
  return CheckedMul(sign, CountDaysBetween(d0, m0, s0, d1, m1, s1, 9, SlavMonthDays));
}

std::int32_t DigitRoot(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;  // at most 2 * 9 * 10 digits
  for (std::int32_t v : {a, b}) {
    for (; v > 0; v /= 10) sum += v % 10;
  }
  return sum >= 10 ? DigitRoot(sum, 0) : sum;
}

namespace {
constexpr std::int32_t CycleN(std::int64_t n, std::int64_t period) {
  // Equals adding or subtracting the period until n lies in 1..period.
  std::int64_t r = n % period;  // [-(period - 1), period - 1]
  if (r <= 0) r += period;
  return static_cast<std::int32_t>(r);
}
static_assert(CycleN(0, 16) == 16 && CycleN(17, 16) == 1 && CycleN(-9, 9) == 9 && CycleN(288, 144) == 144);
}  // namespace

std::int32_t Cycle9(std::int64_t n) { return CycleN(n, 9); }
std::int32_t Cycle16(std::int64_t n) { return CycleN(n, 16); }
std::int32_t Cycle144(std::int64_t n) { return CycleN(n, 144); }
std::int32_t Cycle1296(std::int64_t n) { return CycleN(n, 1296); }

namespace {
// Summer 1 begins on day 1; after a sacred summer (369 days, 41 weeks) the next one begins on the
// same day, after any other (365 days) five days later.
constexpr std::array<std::int32_t, 144> MakeFirstWeekdays() {
  std::array<std::int32_t, 144> t{};
  t[0] = 1;
  for (int k = 2; k <= 144; ++k) {
    const bool afterSacred = (k - 1) % 16 == 0;
    t[k - 1] = afterSacred ? t[k - 2] : CycleN(t[k - 2] + 5, 9);
  }
  return t;
}
constexpr auto FirstWeekdays = MakeFirstWeekdays();
static_assert(FirstWeekdays[0] == 1 && FirstWeekdays[1] == 6 && FirstWeekdays[2] == 2 && FirstWeekdays[8] == 5 &&
              FirstWeekdays[15] == 4 && FirstWeekdays[16] == 4 && FirstWeekdays[17] == 9);
static_assert(FirstWeekdays[140] == 4 && FirstWeekdays[141] == 9 && FirstWeekdays[142] == 5 && FirstWeekdays[143] == 1);
}  // namespace

std::int32_t FirstWeekdayOfSummer(std::int32_t k) {
  if (k < 1 || k > 144) return -1;
  return FirstWeekdays[static_cast<std::size_t>(k - 1)];
}

// ---- Gregorian to Slavic date ---------------------------------------------------------------

namespace {
using Row = SlavMonthBoundsRowT;
// Rows by class of SlavYear mod 16; see SlavMonthBoundsRow for which classes share a row.
constexpr Row BoundsRow123{{{23, 9}, {3, 11}, {13, 12}, {23, 1}, {4, 3}, {14, 4}, {24, 5}, {4, 7}, {13, 8}, {23, 9}}};
constexpr Row BoundsRow4{{{23, 9}, {3, 11}, {13, 12}, {23, 1}, {3, 3}, {13, 4}, {23, 5}, {3, 7}, {12, 8}, {22, 9}}};
constexpr Row BoundsRow567{{{22, 9}, {2, 11}, {12, 12}, {22, 1}, {3, 3}, {13, 4}, {23, 5}, {3, 7}, {12, 8}, {22, 9}}};
constexpr Row BoundsRow8{{{22, 9}, {2, 11}, {12, 12}, {22, 1}, {2, 3}, {12, 4}, {22, 5}, {2, 7}, {11, 8}, {21, 9}}};
constexpr Row BoundsRow9ab{{{21, 9}, {1, 11}, {11, 12}, {21, 1}, {2, 3}, {12, 4}, {22, 5}, {2, 7}, {11, 8}, {21, 9}}};
constexpr Row BoundsRow12{{{21, 9}, {1, 11}, {11, 12}, {21, 1}, {1, 3}, {11, 4}, {21, 5}, {1, 7}, {10, 8}, {20, 9}}};
constexpr Row BoundsRow13{{{20, 9}, {31, 10}, {10, 12}, {20, 1}, {1, 3}, {11, 4}, {21, 5}, {1, 7}, {10, 8}, {20, 9}}};
constexpr Row BoundsRow0{{{20, 9}, {31, 10}, {11, 12}, {21, 1}, {2, 3}, {12, 4}, {23, 5}, {3, 7}, {13, 8}, {23, 9}}};
}  // namespace

const SlavMonthBoundsRowT& SlavMonthBoundsRow(std::int32_t slavYear) {
  switch (slavYear % 16) {  // truncating remainder: a negative summer has a negative class
    case 1:
    case 2:
    case 3: return BoundsRow123;
    case 4: return BoundsRow4;
    case 5:
    case 6:
    case 7: return BoundsRow567;
    case 8: return BoundsRow8;
    case 9:
    case 10:
    case 11: return BoundsRow9ab;
    case 12: return BoundsRow12;
    case 13:
    case 14:
    case 15: return BoundsRow13;
    case 0: return BoundsRow0;
    default: throw std::out_of_range("Лето " + std::to_string(slavYear) + " вне таблицы месяцев");
  }
}

std::int32_t SlavYearOf(std::int32_t year, std::int32_t month, std::int32_t day) {
  const std::int32_t c = Cycle16(CheckedAdd(year, 5) % 16);
  const std::int32_t firstDay = c <= 4 ? 23 : c <= 8 ? 22 : c <= 12 ? 21 : 20;  // of September
  return CheckedAdd(CheckedAdd(year, 5508), DateOnOrAfter(day, month, firstDay, 9) ? 1 : 0);
}

bool InSlavMonth(TSlavDateTime& rec, std::int32_t sm, std::int32_t sd, std::int32_t em, std::int32_t ed) {
  const std::int32_t M = rec.Month, D = rec.Day, Y = rec.Year;
  if (em < sm) {  // the month runs over New Year
    const bool inside = M < em || (M == em && D < ed) || M > sm || (M == sm && D >= sd);
    if (!inside) return false;
    if (M >= sm) {
      rec.SlavDen = CountGregDays(rec, sd, sm, Y);
    } else {
      TSlavDateTime lastOfYear{};
      lastOfYear.Year = CheckedSub(Y, 1);
      lastOfYear.Month = 12;
      lastOfYear.Day = 31;
      rec.SlavDen = CheckedAdd(CountGregDays(lastOfYear, sd, sm, lastOfYear.Year), CountGregDays(rec, 1, 1, Y));
    }
    return true;
  }
  const bool inside = (sm < M && M < em) || (M == em && D < ed) || (M == sm && D >= sd);
  if (inside) rec.SlavDen = CountGregDays(rec, sd, sm, Y);
  return inside;
}

void SetSlavMonthDay(TSlavDateTime& rec) {
  const Row& row = SlavMonthBoundsRow(rec.SlavYear);
  const bool sacred = rec.SlavYear % 16 == 0;
  // A sacred summer's row holds 20..22 September twice: as the start of month 1 and as the end of
  // month 9 of the following Gregorian year. Month 9 applies only in that following year.
  const bool month9Allowed = !sacred || rec.SlavYear == CheckedAdd(rec.Year, 5508);
  for (std::int32_t m = 1; m <= 9; ++m) {
    if (m == 9 && !month9Allowed) continue;
    const DayMonth& from = row[static_cast<std::size_t>(m - 1)];
    const DayMonth& to = row[static_cast<std::size_t>(m)];
    if (InSlavMonth(rec, from.month, from.day, to.month, to.day)) rec.SlavMes = m;
  }
  CoreAssert(rec.SlavMes != 0);
  rec.Krugolet = Cycle144(CheckedSub(rec.SlavYear, 32) % 144);
}

void ConvertDate(TSlavDateTime& rec, bool winter) {
  TSlavDateTime work = rec;
  if (!winter && work.Hour > 0) ShiftHour(work.Hour, -1);
  if (work.Hour >= 18) {
    work.Day = CheckedAdd(work.Day, 1);
    if (work.Day > GregMonthDays(work.Month, work.Year)) {
      work.Day = 1;
      work.Month = CheckedAdd(work.Month, 1);
      if (work.Month > 12) {
        work.Month = 1;
        work.Year = CheckedAdd(work.Year, 1);
      }
    }
  }
  work.SlavYear = SlavYearOf(work.Year, work.Month, work.Day);
  work.SlavMes = 0;
  SetSlavMonthDay(work);
  rec.SlavYear = work.SlavYear;
  rec.SlavMes = work.SlavMes;
  rec.SlavDen = work.SlavDen;
  rec.Krugolet = Cycle144(work.Krugolet);
}

// ---- time of day, name, week, chertog -------------------------------------------------------

void SetSlavTime(TSlavDateTime& rec, bool winter) {
  std::int32_t h = rec.Hour;
  if (winter) ShiftHour(h, 1);
  ShiftHour(h, 3);
  // Seconds since 19:30 winter time, the start of Slavic hour 1.
  const std::int64_t T =
      CheckedAdd64(CheckedMul64(CheckedAdd64(CheckedAdd64(CheckedMul64(h, 60), rec.Minute), 30), 60), rec.Second);
  // Integer division truncates toward zero exactly as truncating T / 60, T / 60 / 5 * 8 and
  // T * 3456 would; for whole seconds none of those products can land just below an integer.
  rec.SlavChas = Cycle16(T / 60 / 90 + 1);
  rec.Chast = Cycle144(CheckedMul64(T, 8) / 300 % 144 + 1);
  rec.Dolya = Cycle1296(CheckedMul64(T, 3456) / 100 % 1296 + 1);
}

std::int32_t LetterValue(char16_t ch) {
  for (const TBukvica& b : NameLetters)
    if (b.bukva == ch) return b.chislo;
  return 0;
}

std::int32_t NameNumber(std::u16string_view name) {
  std::int32_t n = 0;
  for (char16_t ch : name) n = DigitRoot(n, LetterValue(ch));
  return n;
}

std::u16string FilterNameLetters(std::u16string_view upperName) {
  std::u16string out;
  out.reserve(upperName.size());
  for (char16_t ch : upperName)
    if (ch == u' ' || LetterValue(ch) != 0) out.push_back(ch);
  return out;
}

// clang-format off
const Table1<DayMonth, 17> ChertogStarts{{{{1, 1}, {22, 1}, {4, 2}, {25, 2}, {7, 3}, {29, 3}, {12, 4}, {37, 4},
                                           {22, 5}, {4, 6}, {26, 6}, {9, 7}, {31, 7}, {13, 8}, {35, 8}, {18, 9},
                                           {42, 9}}}};
// clang-format on

namespace {
// A chertog day runs from Slavic hour 14 to hour 13 of the next date. The moment moved onto that
// day: its hour counted from hour 14 (0..15), and whether hours 1..13 put it on the previous date.
struct ChertogDayMoment {
  TSlavDateTime moment;
  std::int32_t onPreviousDate = 0;  // 1 when the hour belongs to the day before, else 0
};

ChertogDayMoment OnChertogDay(const TSlavDateTime& rec) {
  ChertogDayMoment out{rec, 0};
  out.moment.SlavChas = CheckedSub(rec.SlavChas, 14);
  if (out.moment.SlavChas < 0) {
    out.moment.SlavChas += 16;
    out.onPreviousDate = 1;
  }
  // Before hour 14 on the first day of the summer the moment is still in the last month.
  if (out.onPreviousDate == 1 && rec.SlavDen == 1 && rec.SlavMes == 1) {
    out.moment.SlavMes = 9;
    out.moment.SlavDen = SlavMonthDays(9, CheckedSub(rec.SlavYear, 1));
  }
  return out;
}
}  // namespace

std::int32_t FindChertog(TSlavDateTime rec, std::int32_t& chertog, long double& hall) {
  const ChertogDayMoment onDay = OnChertogDay(rec);
  const TSlavDateTime& moment = onDay.moment;
  const std::int32_t dayOfMonth = CheckedSub(moment.SlavDen, onDay.onPreviousDate);
  hall = -1;
  for (std::int32_t i = 1; i <= 16; ++i) {
    const DayMonth& next = ChertogStarts[i + 1];
    if (next.month < moment.SlavMes || (next.month == moment.SlavMes && next.day <= dayOfMonth)) continue;
    chertog = Cycle16(i + 1);
    const DayMonth& start = ChertogStarts[i];
    // The last chertog runs to the end of the ninth month.
    const DayMonth end = i < 16 ? next : DayMonth{SlavMonthDays(9, CheckedSub(moment.SlavYear, 1)) + 1, 9};
    const std::int64_t daysIn =
        static_cast<std::int64_t>(CountSlavDays(moment, start.day, start.month, moment.SlavYear)) -
        onDay.onPreviousDate;
    TSlavDateTime atEnd = moment;
    atEnd.SlavMes = end.month;
    atEnd.SlavDen = end.day;
    const std::int64_t chertogDays = CountSlavDays(atEnd, start.day, start.month, moment.SlavYear);
    const std::int64_t hoursIn = CheckedAdd64(CheckedMul64(daysIn, 16), moment.SlavChas);
    const std::int64_t partsIn = CheckedAdd64(CheckedMul64(hoursIn, 144), moment.Chast);
    const std::int64_t chertogParts = std::llabs(CheckedMul64(chertogDays, 16 * 144));
    // Nine halls share the chertog evenly: hall 1 at its first part, just below 10 at its last.
    hall = 9.0L * static_cast<long double>(partsIn) / static_cast<long double>(chertogParts) + 1.0L;
    CoreAssert(hall >= 1);
    if (hall >= 10) {
      // Part 144 of hour 13 on a chertog's first day opens hall 1 of that chertog.
      chertog = Cycle16(i + 2);
      hall -= 9;
    }
    return chertog;
  }
  return chertog;
}

std::string_view DayStructureText(const TSlavDateTime& person, const TSlavDateTime& today) {
  const std::int32_t n =
      DigitRoot(DigitRoot(DigitRoot(DigitRoot(person.OberegZhizni, person.ChisloImeni), today.SlavDen), today.SlavMes),
                today.SlavYear);
  return n == 0 ? std::string_view{} : DayStructureTexts[n];
}

TSlavDateTime ComputeMoment(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                            std::int32_t minute, std::int32_t second, bool winter, std::u16string_view name) {
  TSlavDateTime r{};
  r.Year = year;
  r.Month = month;
  r.Day = day;
  r.Hour = hour;
  r.Minute = minute;
  r.Second = second;
  ConvertDate(r, winter);
  SetSlavTime(r, winter);
  r.ChisloImeni = NameNumber(name);
  const std::int32_t w = FirstWeekdayOfSummer(r.Krugolet);
  std::int32_t o = CheckedSub(CheckedAdd(w, DayOfSummer(r)), 2);
  if (o < 0) o += 9;
  r.DenNedeli = o % 9 + 1;
  r.OberegVremeni = DigitRoot(r.SlavChas, DigitRoot(r.Chast, DigitRoot(r.Krugolet, r.DenNedeli)));
  r.OberegBoga = r.DenNedeli;
  r.CifraZhizni = DigitRoot(DigitRoot(r.Year, r.Month), r.Day);
  r.OberegZhizni = DigitRoot(DigitRoot(r.SlavYear, r.SlavMes), r.SlavDen);
  return r;
}

TSlavDateTime ReferenceDay(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                           std::int32_t minute, std::int32_t second) {
  return ComputeMoment(year, month, day, hour, minute, second, false, {});
}

// ---- marked days ----------------------------------------------------------------------------

namespace {
template <std::size_t N>
bool ContainsDay(const Table1<DayMonth, N>& table, std::int32_t day, std::int32_t month) {
  for (const DayMonth& dm : table)
    if (dm.day == day && dm.month == month) return true;
  return false;
}
}  // namespace

bool IsParentDay(std::int32_t day, std::int32_t month) { return ContainsDay(ParentDays, day, month); }
bool IsAncestorDay(std::int32_t day, std::int32_t month) { return ContainsDay(AncestorDays, day, month); }

const TSlavPrazdneg* FindSlavHoliday(std::int32_t day, std::int32_t month) {
  for (const TSlavPrazdneg& h : SlavHolidays)
    if (h.d == day && h.m == month) return &h;
  return nullptr;
}
