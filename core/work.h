// The calendar core: the moment record, arithmetic of the Gregorian and Slavic calendars, the
// Gregorian-to-Slavic conversion, the Slavic time of day, chertog and hall, and every name table.
// Plain C++20 without Qt; errors are thrown, never shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// One moment in both calendars. Fields 1..6 hold the entered Gregorian moment; the rest is
// filled by ComputeMoment. All positions are 1-based; a fresh record is all zeros.
struct TSlavDateTime {
    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;
    std::int32_t SlavYear = 0;       // summer from the creation of the world in the star temple
    std::int32_t SlavMes = 0;        // [1, 9]
    std::int32_t SlavDen = 0;        // [1, 41]
    std::int32_t SlavChas = 0;       // [1, 16]
    std::int32_t Chast = 0;          // [1, 144]
    std::int32_t Dolya = 0;          // [1, 1296]
    std::int32_t Krugolet = 0;       // place in the great circle, [1, 144]
    std::int32_t DenNedeli = 0;      // day of the 9-day week, [1, 9]
    std::int32_t OberegZhizni = 0;   // guardian life digit
    std::int32_t OberegVremeni = 0;  // guardian time digit
    std::int32_t OberegBoga = 0;     // guardian digit of the day's patron (= DenNedeli)
    std::int32_t CifraZhizni = 0;    // life digit of the Gregorian date
    std::int32_t ChisloImeni = 0;    // name number, 0 without a name

    friend bool operator==(const TSlavDateTime&, const TSlavDateTime&) = default;
};
static_assert(sizeof(TSlavDateTime) == 19 * sizeof(std::int32_t));

// ---- failures -------------------------------------------------------------------------------

// A broken invariant of the calendar; its message is always "Assertion failure".
class AssertionFailure : public std::logic_error {
public:
    AssertionFailure() : std::logic_error("Assertion failure") {}
};

inline void CoreAssert(bool condition) {
    if (!condition) throw AssertionFailure();
}

// Checked 32-bit arithmetic: throws std::overflow_error instead of wrapping.
std::int32_t CheckedAdd(std::int32_t a, std::int32_t b);
std::int32_t CheckedSub(std::int32_t a, std::int32_t b);
std::int32_t CheckedMul(std::int32_t a, std::int32_t b);

// A constant table indexed from 1; an index outside the table throws std::out_of_range.
template <class T, std::size_t N>
struct Table1 {
    std::array<T, N> items;

    constexpr const T& operator[](std::int64_t index) const {
        if (index < 1 || index > static_cast<std::int64_t>(N))
            throw std::out_of_range("Индекс " + std::to_string(index) + " вне таблицы 1.." +
                                    std::to_string(N));
        return items[static_cast<std::size_t>(index - 1)];
    }
    static constexpr std::int32_t size() { return static_cast<std::int32_t>(N); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
};

// ---- calendar arithmetic --------------------------------------------------------------------

// Adds delta to the hour and wraps it into 0..23; a day gained or lost is not carried.
void ShiftHour(std::int32_t& hour, std::int32_t delta);
// True when (month, day) is on or after (refMonth, refDay); the year takes no part.
bool DateOnOrAfter(std::int32_t day, std::int32_t month, std::int32_t refDay, std::int32_t refMonth);
// Days of a Gregorian month; every year divisible by 4 is leap, any month outside 1..12 is February.
std::int32_t GregMonthDays(std::int32_t month, std::int32_t year);
// Gregorian days from (y0, m0, d0) to the record's date, both ends counted; 0 when Year < y0,
// and 0 or negative when the record lies before the start within the start year.
std::int32_t CountGregDays(const TSlavDateTime& rec, std::int32_t d0, std::int32_t m0, std::int32_t y0);
// Days of a Slavic month: 41 in a sacred summer (summer mod 16 = 0) and in odd months, else 40.
std::int32_t SlavMonthDays(std::int32_t month, std::int32_t summer);
// Signed Slavic day count from (s0, m0, d0) to the record's Slavic date, both ends counted:
// equal dates give 1, a start one day later gives -2.
std::int32_t CountSlavDays(const TSlavDateTime& rec, std::int32_t d0, std::int32_t m0, std::int32_t s0);
// Repeated digit sum of the positive arguments: 1..9; 0 when both are <= 0.
std::int32_t DigitRoot(std::int32_t a, std::int32_t b);
// n brought into 1..N (0 becomes N).
std::int32_t Cycle9(std::int64_t n);
std::int32_t Cycle16(std::int64_t n);
std::int32_t Cycle144(std::int64_t n);
std::int32_t Cycle1296(std::int64_t n);
// Day of the 9-day week on which summer k (1..144) of the great circle begins; -1 outside 1..144.
std::int32_t FirstWeekdayOfSummer(std::int32_t k);

// ---- the range of dates ---------------------------------------------------------------------

// The arithmetic counts a leap day in every fourth year, which the Gregorian calendar keeps from
// 1 March 1900 to 28 February 2100; the program takes dates from that range only.
inline constexpr std::int32_t kFirstRangeYear = 1900;  // from 1 March
inline constexpr std::int32_t kLastRangeYear = 2100;   // to 28 February
// Whether a Gregorian date lies in the range (the date itself is not checked for being real).
constexpr bool InDateRange(std::int32_t year, std::int32_t month, std::int32_t day) {
  const std::int64_t key = static_cast<std::int64_t>(year) * 10000 + month * 100 + day;
  return key >= 19000301 && key <= 21000228;
}
// The message that refuses a date outside the range.
inline constexpr std::string_view kDateRangeMessage = "дата вне промежутка с 1 марта 1900 по 28 февраля 2100 года";

// ---- Gregorian to Slavic date ---------------------------------------------------------------

struct DayMonth {
    std::int32_t day;
    std::int32_t month;
};

// Gregorian first days of the 9 Slavic months and of the next summer, one row per class of
// SlavYear mod 16 (SlavMonthBoundsRow picks the row).
using SlavMonthBoundsRowT = std::array<DayMonth, 10>;
const SlavMonthBoundsRowT& SlavMonthBoundsRow(std::int32_t slavYear);

// Summer number of a Gregorian date: year + 5508, plus 1 from the September day the summer begins.
std::int32_t SlavYearOf(std::int32_t year, std::int32_t month, std::int32_t day);
// True when the record's Gregorian date lies in [(sm, sd), (em, ed)); then also sets SlavDen.
bool InSlavMonth(TSlavDateTime& rec, std::int32_t sm, std::int32_t sd, std::int32_t em, std::int32_t ed);
// Finds SlavMes and SlavDen of a record whose Gregorian date and SlavYear are set; sets Krugolet.
void SetSlavMonthDay(TSlavDateTime& rec);
// Fills SlavYear, SlavMes, SlavDen and Krugolet from the entered moment (summer time moved back an
// hour, an evening hour moved to the next Gregorian day); the entered fields stay as they were.
void ConvertDate(TSlavDateTime& rec, bool winter);

// ---- time of day, name, week, chertog -------------------------------------------------------

// Fills SlavChas, Chast and Dolya from the entered Hour, Minute and Second.
void SetSlavTime(TSlavDateTime& rec, bool winter);
// The number 1..9 of a letter of NameLetters (exact, case-sensitive), or 0.
std::int32_t LetterValue(char16_t ch);
// The name number 0..9: the digit root of the letter values of the name.
std::int32_t NameNumber(std::u16string_view name);
// Keeps only the spaces and the NameLetters letters of an already upper-cased name.
std::u16string FilterNameLetters(std::u16string_view upperName);

// The first days (day, month) of the chertogi; entry k starts chertog k + 1, entry 17 closes.
extern const Table1<DayMonth, 17> ChertogStarts;

// The chertog 1..16 of a moment (also stored in `chertog`) and its hall value, growing from just
// above 1 to just below 10. With no chertog found, `chertog` keeps its value and hall is -1.
std::int32_t FindChertog(TSlavDateTime rec, std::int32_t& chertog, long double& hall);
// One of the nine day-structure sentences for a person and the reference day, or "".
std::string_view DayStructureText(const TSlavDateTime& person, const TSlavDateTime& today);
// The whole calculation from the user's input to a filled record.
TSlavDateTime ComputeMoment(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                            std::int32_t minute, std::int32_t second, bool winter,
                            std::u16string_view name);

// The reference day of the day structure: the day the user regards as today, taken at the time of
// day the clock shows, as summer time and without a name (only its Slavic date is read).
TSlavDateTime ReferenceDay(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                           std::int32_t minute, std::int32_t second);

// ---- positions derived from a record --------------------------------------------------------

// Place of the summer in the circle of 16 (index into SummerNames).
inline std::int32_t SummerInCircle(const TSlavDateTime& rec) { return Cycle16(rec.Krugolet); }
// Element and colour (index into ElementNames): each element holds for two summers.
inline std::int32_t ElementIndex(const TSlavDateTime& rec) { return Cycle9((static_cast<std::int64_t>(rec.Krugolet) + 1) / 2); }
// Index into HallNames: the hall value truncated toward zero.
inline std::int64_t HallIndex(long double hall) { return static_cast<std::int64_t>(hall); }
// Day of the summer, 1 for the first day of month 1.
inline std::int32_t DayOfSummer(const TSlavDateTime& rec) { return CountSlavDays(rec, 1, 1, rec.SlavYear); }

// ---- name tables ----------------------------------------------------------------------------

struct TBukvica {
    char16_t bukva;
    std::string_view name;
    std::string_view zvuk;
    std::string_view znachenie;
    std::int32_t chislo;
};

struct TSlavPrazdneg {
    std::int32_t d;
    std::int32_t m;
    std::string_view s;
};

extern const Table1<std::string_view, 12> GregMonthNames;
extern const Table1<std::string_view, 7> WeekdayNames;  // from Sunday = 1
extern const Table1<std::string_view, 16> ChertogNames;
extern const Table1<std::string_view, 16> TreeNames;
extern const Table1<std::string_view, 16> SummerNames;
extern const Table1<std::string_view, 9> SlavMonthNames;
extern const Table1<std::string_view, 9> SlavWeekdayNames;
extern const Table1<std::string_view, 9> ElementNames;
extern const Table1<std::string_view, 9> PatronNames;
extern const Table1<std::string_view, 9> HallNames;
extern const Table1<std::string_view, 9> DayStructureTexts;
extern const Table1<TBukvica, 47> NameLetters;
extern const Table1<DayMonth, 45> ParentDays;
extern const Table1<DayMonth, 36> AncestorDays;
extern const Table1<TSlavPrazdneg, 74> SlavHolidays;

// Linear searches of the marked-day lists; they stop at the first match of day and month.
bool IsParentDay(std::int32_t day, std::int32_t month);
bool IsAncestorDay(std::int32_t day, std::int32_t month);
// The holiday of a Slavic day, or nullptr.
const TSlavPrazdneg* FindSlavHoliday(std::int32_t day, std::int32_t month);
