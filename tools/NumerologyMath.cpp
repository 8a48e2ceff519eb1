// The arithmetic behind the priest's square, the life activity chart and the biorhythms.
#include "NumerologyMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// A negative number would put a '-' into the digit string, and DigitSum would count it as '-'
// minus '0'.
void RequireNonNegative(std::int32_t value) {
    if (value < 0)
        throw std::invalid_argument("Отрицательное число " + std::to_string(value) +
                                    " не даёт строки цифр");
}

// The sum assumes every character is a digit 0..9, which the callers' to_string output guarantees.
std::int32_t DigitSum(std::string_view digits) {
    std::int32_t sum = 0;  // [0, 9 * digits.size()]
    for (char c : digits) sum += c - '0';
    return sum;
}

// Rounds to the nearest integer, an exact half to the even neighbour, whatever the FPU mode.
std::int64_t RoundHalfEven(long double value) {
    const long double below = std::floor(value);
    const long double rest = value - below;  // [0, 1)
    std::int64_t result = static_cast<std::int64_t>(below);
    if (rest > 0.5L || (rest == 0.5L && result % 2 != 0)) ++result;
    return result;
}

}  // namespace

// ---- priest's square ------------------------------------------------------------------------

std::string SquareDigitString(std::int32_t y, std::int32_t m, std::int32_t d, std::int32_t a,
                              std::int32_t b) {
    // All five arguments are checked before any string is built, so a negative one throws without
    // partial work.
    for (std::int32_t v : {y, m, d, a, b}) RequireNonNegative(v);
    // For example, 1990, 5, 12 gives "1990512". Its digit sum of 27 is appended, then the digit
    // root of 27, because 27 is above 9.
    std::string digits = std::to_string(y) + std::to_string(m) + std::to_string(d);
    const std::int32_t sum = DigitSum(digits);
    digits += std::to_string(sum);
    if (sum > 9) digits += std::to_string(DigitRoot(sum, 0));
    digits += std::to_string(a) + std::to_string(b) + std::to_string(DigitRoot(a, b));
    return digits;
}

std::string PhysicalDigitString(const TSlavDateTime& moment) {
    return SquareDigitString(moment.Year, moment.Month, moment.Day, moment.Hour, moment.Minute);
}

std::string SoulDigitString(const TSlavDateTime& moment) {
    return SquareDigitString(moment.SlavYear, moment.SlavMes, moment.SlavDen, moment.SlavChas,
                             moment.Chast);
}

DigitCounts CountDigits(std::string_view digits) {
    DigitCounts counts{};
    // The character '0' and any non-digit are skipped, so only 1..9 are counted.
    for (char c : digits)
        if (c >= '1' && c <= '9') ++counts[static_cast<std::size_t>(c - '0')];
    return counts;
}

// A linear search of the nine cells. A digit outside 1..9 matches no cell and reaches the throw.
SquareCell SquareCellOf(std::int32_t digit) {
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 3; ++column)
            if (SquareLayout[row][column] == digit) return {row, column};
    throw std::out_of_range("Цифры " + std::to_string(digit) + " нет в квадрате");
}

// ---- life activity chart --------------------------------------------------------------------

std::int32_t ActivityNumber(const TSlavDateTime& moment, ActivityCurve curve) {
    switch (curve) {
        case ActivityCurve::Life:
            return CheckedMul(CheckedAdd(moment.Month, moment.Day), moment.Year);
        case ActivityCurve::Energy:
            return CheckedMul(CheckedMul(moment.Month, moment.Day), moment.Year);
        case ActivityCurve::Soul:
            return CheckedMul(CheckedAdd(moment.SlavMes, moment.SlavDen), moment.SlavYear);
        case ActivityCurve::Spirit:
            return CheckedMul(CheckedMul(moment.SlavMes, moment.SlavDen), moment.SlavYear);
    }
    // Reached only by a value cast into ActivityCurve that names none of its four enumerators.
    throw std::out_of_range("Неизвестная кривая активности");
}

std::int32_t ActivityStepYears(ActivityCurve curve) {
    return curve == ActivityCurve::Life || curve == ActivityCurve::Energy ? 12 : 16;
}

// For example, 1234 with count 16 gives 1,2,3,4,1,2,3,4,… A count of 0 or less gives an empty
// vector. Because number is non-negative, n is 1..10.
std::vector<std::int32_t> ActivityLevels(std::int32_t number, std::int32_t count) {
    RequireNonNegative(number);
    const std::string digits = std::to_string(number);
    const auto n = static_cast<std::int32_t>(digits.size());  // [1, 10]
    std::vector<std::int32_t> levels;
    for (std::int32_t i = 1; i <= count; ++i)
        levels.push_back(digits[static_cast<std::size_t>((i - 1) % n)] - '0');
    return levels;
}

std::vector<std::int32_t> FatefulYears(std::int32_t birthYear) {
    const std::int32_t end = CheckedAdd(birthYear, 84);
    std::vector<std::int32_t> years;
    // A year <= 0 has digit root 0 and would never advance.
    for (std::int32_t y = birthYear; y < end; y = CheckedAdd(y, std::max(DigitRoot(y, 0), 1)))
        years.push_back(y);
    return years;
}

// ---- biorhythms -----------------------------------------------------------------------------

long double BiorhythmPeriod(Biorhythm rhythm, bool exact) {
    switch (rhythm) {
        case Biorhythm::Physical: return exact ? 23.688437L : 23.0L;
        case Biorhythm::Emotional: return exact ? 28.4261248L : 28.0L;
        case Biorhythm::Intellectual: return exact ? 33.1638122L : 33.0L;
        case Biorhythm::Psychokinetic: return 54.0L;
        case Biorhythm::Astramental: return 84.0L;
    }
    throw std::out_of_range("Неизвестный биоритм");
}

std::int32_t BiorhythmDayCount(const TSlavDateTime& birth, std::int32_t year, std::int32_t month,
                               std::int32_t day) {
    // Only the year, month and day of the target are set; every other field stays zero from the
    // value initialisation.
    TSlavDateTime target{};
    target.Year = year;
    target.Month = month;
    target.Day = day;
    return CountGregDays(target, birth.Day, birth.Month, birth.Year);
}

std::int32_t BiorhythmRow(std::int32_t x, std::int32_t n, long double period, std::int32_t width,
                          std::int32_t height) {
    // k is the angle per pixel: 2π per period, with 23 days spread over `width` pixels.
    const long double k = 2.0L * std::numbers::pi_v<long double> / period / width * 23.0L;
    // At x = width/2 the phase comes to 2π(n - 1)/period, so the middle column shows day n, and
    // the birth day (n = 1) has phase 0.
    const long double x0 =
        static_cast<long double>(CheckedMul(CheckedSub(n, 1), width)) / 23.0L - width / 2;
    const std::int64_t r = RoundHalfEven(height * std::sin(k * (x0 + x)) * 0.95L);
    // A positive sine lies above the middle row. For example, height 200 and a sine of 1 give r =
    // 190 and row 100 - 95 = 5.
    return static_cast<std::int32_t>(height / 2 - r / 2);
}

// ---- picture geometry -----------------------------------------------------------------------

std::int32_t ActivityColumn(std::int32_t i, std::int32_t stepYears, std::int32_t width) {
    // For example, i = 1, stepYears 12 and width 512 give 6144 div 128 = 48.
    return CheckedMul(CheckedMul(i, width), stepYears) / 128;
}

std::int32_t ActivityRow(std::int32_t level, std::int32_t height) {
    // For example, level 5 at height 200 gives 200 - 20 - 1000 div 11 = 180 - 90 = 90.
    return height - 20 - CheckedMul(level, height) / 11;
}
