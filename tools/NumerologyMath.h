// The arithmetic behind the three numerology tools, without any window: the digit strings of the
// priest's square, the numbers and levels of the life activity curves, the fateful years and the
// biorhythm curves. Plain C++ over the calendar core, so the command line can reuse it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "work.h"

// ---- priest's square ------------------------------------------------------------------------

// The digit string of a square from its date part (y, m, d) and time part (a, b): the three date
// numbers, their digit sum, the sum's digit root when the sum is above 9, then a, b and
// DigitRoot(a, b). Every argument must be >= 0 (std::invalid_argument otherwise).
std::string SquareDigitString(std::int32_t y, std::int32_t m, std::int32_t d, std::int32_t a,
                              std::int32_t b);
// The square for physical development: the Gregorian date and time as entered.
std::string PhysicalDigitString(const TSlavDateTime& moment);
// The square for soul-spiritual development: summer, month, day, Slavic hour and part.
std::string SoulDigitString(const TSlavDateTime& moment);

// How often each digit 1..9 occurs in `digits`; index 0 stays 0 because zeros never count.
using DigitCounts = std::array<std::int32_t, 10>;
DigitCounts CountDigits(std::string_view digits);

// The fixed place of every digit in the square: 4 9 2 / 3 5 7 / 8 1 6, row 0 at the top.
inline constexpr std::array<std::array<std::int32_t, 3>, 3> SquareLayout{{{4, 9, 2}, {3, 5, 7}, {8, 1, 6}}};

struct SquareCell {
    std::int32_t row;
    std::int32_t column;
};
// Row and column of digit 1..9 in SquareLayout; std::out_of_range for any other digit.
SquareCell SquareCellOf(std::int32_t digit);

// ---- life activity chart --------------------------------------------------------------------

// The four curves in drawing order: two from the Gregorian birth date stepping 12 years, two from
// the Slavic birth date stepping 16 years.
enum class ActivityCurve { Life, Energy, Soul, Spirit };
inline constexpr std::array<ActivityCurve, 4> ActivityCurves{ActivityCurve::Life, ActivityCurve::Energy,
                                                             ActivityCurve::Soul, ActivityCurve::Spirit};

// The number whose digits the curve follows: (M + D) * Y for life and soul, M * D * Y for energy
// and spirit, over the Gregorian or the Slavic date. Overflow throws std::overflow_error.
std::int32_t ActivityNumber(const TSlavDateTime& moment, ActivityCurve curve);
// Years per step of the curve: 12 or 16.
std::int32_t ActivityStepYears(ActivityCurve curve);
// The curve's values for the steps 1..count: digit ((i - 1) mod n) + 1 of the decimal number, so
// a short number repeats from its first digit. Values are 0..9. The number must be >= 0.
std::vector<std::int32_t> ActivityLevels(std::int32_t number, std::int32_t count = 16);

// Fateful years: from the birth year, each next year adds the previous one's digit root; every
// such year below birthYear + 84. Overflow throws std::overflow_error.
std::vector<std::int32_t> FatefulYears(std::int32_t birthYear);

// ---- biorhythms -----------------------------------------------------------------------------

// The five rhythms in drawing order.
enum class Biorhythm { Physical, Emotional, Intellectual, Psychokinetic, Astramental };
inline constexpr std::array<Biorhythm, 5> Biorhythms{Biorhythm::Physical, Biorhythm::Emotional,
                                                     Biorhythm::Intellectual, Biorhythm::Psychokinetic,
                                                     Biorhythm::Astramental};

// Period in days; `exact` selects the fractional periods of the first three rhythms (the last two
// are 54 and 84 either way).
long double BiorhythmPeriod(Biorhythm rhythm, bool exact);

// N: the number of the target day counted from the birth day as day 1 (CountGregDays); 0 when
// the target year is before the birth year, and 0 or negative for an earlier day of that year.
std::int32_t BiorhythmDayCount(const TSlavDateTime& birth, std::int32_t year, std::int32_t month,
                               std::int32_t day);

// The row of pixel column x of a rhythm with period `period` on a picture `width` x `height`,
// centred on day count n: the curve spans 23 days over the width, its amplitude is 0.95 of half
// the height, and the sine is rounded to whole pixels with ties to even.
std::int32_t BiorhythmRow(std::int32_t x, std::int32_t n, long double period, std::int32_t width,
                          std::int32_t height);

// ---- picture geometry -----------------------------------------------------------------------

// Column of step i of a grid or curve stepping `stepYears` years on a chart `width` pixels wide:
// (i * width * stepYears) div 128, so 12 years take 48 and 16 years 64 pixels at width 512.
std::int32_t ActivityColumn(std::int32_t i, std::int32_t stepYears, std::int32_t width);
// Row of level 0..10 on a chart `height` pixels high: level 0 lies on the baseline height - 20.
std::int32_t ActivityRow(std::int32_t level, std::int32_t height);
