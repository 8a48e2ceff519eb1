// The arithmetic of the priest's square, the life activity chart and the biorhythms.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "NumerologyMath.h"
#include "work.h"

namespace {

// One case: a label, the year, month and day, the two numbers passed after the date, and the digit
// string SquareDigitString must return.
struct DigitStringCase {
    const char* what;
    std::int32_t y, m, d, a, b;
    const char* digits;
};

// gtest names each parameter in its output through this overload, which prints only the label.
void PrintTo(const DigitStringCase& c, std::ostream* os) { *os << c.what; }

class SquareDigitStringTest : public ::testing::TestWithParam<DigitStringCase> {};

TEST_P(SquareDigitStringTest, BuildsDateSumRootAndTime) {
    const DigitStringCase& c = GetParam();
    EXPECT_EQ(SquareDigitString(c.y, c.m, c.d, c.a, c.b), c.digits) << c.what;
}

// The cases show the layout: the date's digits, their digit sum, the sum's root only when the sum
// exceeds 9, then the two numbers and the root of their digits. For 12 and 5, 1+2+5 = 8 gives
// "1258". For 11 and 49, 1+1+4+9 = 15 gives root 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, SquareDigitStringTest,
    ::testing::Values(
        // 1985315 sums to 32 (root 5); 14 and 30 have the root 8.
        DigitStringCase{"worked example", 1985, 3, 15, 14, 30, "198531532514308"},
        // 200011 sums to 4: the sum alone, no root.
        DigitStringCase{"sum of 9 or less", 2000, 1, 1, 12, 5, "20001141258"},
        DigitStringCase{"sum exactly 9", 2000, 1, 6, 1, 1, "2000169" "112"},
        DigitStringCase{"sum exactly 10", 2000, 1, 7, 1, 1, "200017" "10" "1" "112"},
        DigitStringCase{"midnight adds three zeros", 2000, 1, 1, 0, 0, "2000114000"},
        DigitStringCase{"Slavic date and time", 7508, 3, 20, 11, 49, "750832025711496"}));

// Either a negative year or a negative last number must throw invalid_argument.
TEST(SquareDigitString, RefusesNegativeNumbers) {
    EXPECT_THROW(SquareDigitString(-1, 1, 1, 0, 0), std::invalid_argument);
    EXPECT_THROW(SquareDigitString(2000, 1, 1, 0, -5), std::invalid_argument);
}

// Counts are indexed by digit. In "198531532514308", 1, 3 and 5 each occur three times and 8
// twice, while the single 0 leaves slot 0 at zero.
TEST(CountDigits, CountsOneToNineAndNeverZero) {
    const DigitCounts counts = CountDigits("198531532514308");
    const DigitCounts expected{0, 3, 1, 3, 1, 3, 0, 0, 2, 1};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(CountDigits("000"), DigitCounts{});
}

// Zeros are not counted, so the "000" appended for midnight leaves the counts equal to those of
// the date part alone.
TEST(CountDigits, TimeOfMidnightAddsNothing) {
    EXPECT_EQ(CountDigits(SquareDigitString(2000, 1, 1, 0, 0)), CountDigits("2000114"));
}

// The Slavic fields are asserted first, because the soul string is built from them. The physical
// string uses the Gregorian date and time: "200011", sum 4, then 12, 0 and root 3.
TEST(DigitStrings, PhysicalAndSoulSquaresReadTheirFields) {
    const TSlavDateTime m = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"");
    ASSERT_EQ(m.SlavYear, 7508);
    ASSERT_EQ(m.SlavChas, 11);
    ASSERT_EQ(m.Chast, 49);
    EXPECT_EQ(PhysicalDigitString(m), "20001141203");
    EXPECT_EQ(SoulDigitString(m), "750832025711496");
}

// SquareCellOf must invert SquareLayout. Each digit 1..9 maps to a cell holding that digit, all
// nine cells are distinct, 4 sits top-left and 6 bottom-right. 0 and 10 throw out_of_range.
TEST(SquareCellOf, PlacesEveryDigitOnceInTheLayout) {
    std::set<std::pair<int, int>> cells;
    for (std::int32_t digit = 1; digit <= 9; ++digit) {
        const SquareCell cell = SquareCellOf(digit);
        EXPECT_EQ(SquareLayout[cell.row][cell.column], digit);
        cells.insert({cell.row, cell.column});
    }
    EXPECT_EQ(cells.size(), 9u);
    EXPECT_EQ(SquareCellOf(4).row, 0);
    EXPECT_EQ(SquareCellOf(4).column, 0);
    EXPECT_EQ(SquareCellOf(6).row, 2);
    EXPECT_EQ(SquareCellOf(6).column, 2);
    EXPECT_THROW(SquareCellOf(0), std::out_of_range);
    EXPECT_THROW(SquareCellOf(10), std::out_of_range);
}

// ---- life activity --------------------------------------------------------------------------

TEST(ActivityNumber, GregorianCurvesOfTheWorkedExample) {
    // Value-initialised, so every field not set below is zero. The expected numbers equal 1985 ×
    // (3 + 15) = 35730 and 1985 × 3 × 15 = 89325, matching the Slavic 23 and 60 multiples below.
    TSlavDateTime m{};
    m.Year = 1985;
    m.Month = 3;
    m.Day = 15;
    EXPECT_EQ(ActivityNumber(m, ActivityCurve::Life), 35730);
    EXPECT_EQ(ActivityNumber(m, ActivityCurve::Energy), 89325);
}

TEST(ActivityNumber, SlavicCurvesUseTheSlavicDate) {
    TSlavDateTime m{};
    m.SlavYear = 7508;
    m.SlavMes = 3;
    m.SlavDen = 20;
    EXPECT_EQ(ActivityNumber(m, ActivityCurve::Soul), 23 * 7508);
    EXPECT_EQ(ActivityNumber(m, ActivityCurve::Spirit), 60 * 7508);
    EXPECT_EQ(ActivityStepYears(ActivityCurve::Life), 12);
    EXPECT_EQ(ActivityStepYears(ActivityCurve::Energy), 12);
    EXPECT_EQ(ActivityStepYears(ActivityCurve::Soul), 16);
    EXPECT_EQ(ActivityStepYears(ActivityCurve::Spirit), 16);
}

// 2,000,000,000 × 12 × 31 is far beyond 32 bits, and the result must be an overflow_error rather
// than a wrapped value.
TEST(ActivityNumber, OverflowIsAnError) {
    TSlavDateTime m{};
    m.Year = 2'000'000'000;
    m.Month = 12;
    m.Day = 31;
    EXPECT_THROW(ActivityNumber(m, ActivityCurve::Energy), std::overflow_error);
}

// By default there are sixteen levels: the number's digits in order, starting again from the first
// after the last. 35730 gives 3,5,7,3,0 three times and then 3. A second argument sets the length,
// and negative numbers throw.
TEST(ActivityLevels, RepeatDigitsPastTheEndOfTheNumber) {
    const std::vector<std::int32_t> life = ActivityLevels(35730);
    ASSERT_EQ(life.size(), 16u);
    const std::vector<std::int32_t> expected{3, 5, 7, 3, 0, 3, 5, 7, 3, 0, 3, 5, 7, 3, 0, 3};
    EXPECT_EQ(life, expected);
    EXPECT_EQ(ActivityLevels(7, 3), (std::vector<std::int32_t>{7, 7, 7}));
    EXPECT_EQ(ActivityLevels(0, 2), (std::vector<std::int32_t>{0, 0}));
    // Longer than 16 digits cannot happen with 32 bits; ten digits repeat after the tenth.
    const std::vector<std::int32_t> ten = ActivityLevels(1234567890, 12);
    EXPECT_EQ(ten[9], 0);
    EXPECT_EQ(ten[10], 1);
    EXPECT_EQ(ten[11], 2);
    EXPECT_THROW(ActivityLevels(-5), std::invalid_argument);
}

// Each next year adds the previous year's digit root. 1985 has digit sum 23, root 5, giving 1990;
// 1990 gives 1991; 1991 gives 1993. The list ends at 2066, since 2066 + 5 reaches 2069 = 1985 +
// 84.
TEST(FatefulYears, WorkedExample) {
    const std::vector<std::int32_t> expected{1985, 1990, 1991, 1993, 1997, 2005, 2012,
                                             2017, 2018, 2020, 2024, 2032, 2039, 2044,
                                             2045, 2047, 2051, 2059, 2066};
    EXPECT_EQ(FatefulYears(1985), expected);
}

// Checked for every birth year from 1920 to 2050: the chain rule holds between neighbours, and the
// step after the last year reaches birth + 84.
TEST(FatefulYears, StartAtBirthAndEndBelowEightyFourYearsLater) {
    for (std::int32_t birth = 1920; birth <= 2050; ++birth) {
        const std::vector<std::int32_t> years = FatefulYears(birth);
        ASSERT_FALSE(years.empty());
        EXPECT_EQ(years.front(), birth);
        EXPECT_LT(years.back(), birth + 84);
        EXPECT_GE(years.back() + DigitRoot(years.back(), 0), birth + 84) << birth;
        for (std::size_t i = 1; i < years.size(); ++i)
            ASSERT_EQ(years[i], years[i - 1] + DigitRoot(years[i - 1], 0));
    }
}

// A zero step would repeat the same year forever; the list must still end below 84.
TEST(FatefulYears, YearWithoutDigitsStillEnds) {
    // The digit root of 0 is 0; the list must not stall on it.
    const std::vector<std::int32_t> years = FatefulYears(0);
    ASSERT_FALSE(years.empty());
    EXPECT_LT(years.back(), 84);
}

// At width 512, a 12-year step is 48 columns and a 16-year step 64, and eight 16-year steps reach
// the right edge at 512. At height 329, level 0 sits on the baseline 20 rows above the bottom and
// level 10 at row 10.
TEST(ActivityGeometry, StepsAndLevelsOfTheChart) {
    EXPECT_EQ(ActivityColumn(1, 12, 512), 48);
    EXPECT_EQ(ActivityColumn(1, 16, 512), 64);
    EXPECT_EQ(ActivityColumn(10, 12, 512), 480);
    EXPECT_EQ(ActivityColumn(8, 16, 512), 512);
    EXPECT_EQ(ActivityRow(0, 329), 309);  // the baseline
    EXPECT_EQ(ActivityRow(1, 329), 309 - 29);
    EXPECT_EQ(ActivityRow(9, 329), 309 - 269);
    EXPECT_EQ(ActivityRow(10, 329), 10);
}

// ---- biorhythms -----------------------------------------------------------------------------

TEST(BiorhythmDayCount, CountsTheBirthDayAsOne) {
    // The birth day is day 1. A year later is 366, because 1985 to 1986 spans 365 days plus one.
    // Earlier days of the birth year go to zero or below (14 March gives 0, 10 March gives -4),
    // while any earlier year gives 0.
    TSlavDateTime birth{};
    birth.Year = 1985;
    birth.Month = 3;
    birth.Day = 15;
    EXPECT_EQ(BiorhythmDayCount(birth, 1985, 3, 15), 1);
    EXPECT_EQ(BiorhythmDayCount(birth, 1985, 3, 16), 2);
    EXPECT_EQ(BiorhythmDayCount(birth, 1986, 3, 15), 366);
    EXPECT_EQ(BiorhythmDayCount(birth, 1984, 12, 31), 0);  // an earlier year
    EXPECT_EQ(BiorhythmDayCount(birth, 1985, 3, 14), 0);
    EXPECT_EQ(BiorhythmDayCount(birth, 1985, 3, 10), -4);
}

// Only Physical, Emotional and Intellectual switch between fractional and whole-day periods.
// Psychokinetic stays 54 and Astramental 84 either way.
TEST(BiorhythmPeriod, CheckBoxSwitchesOnlyTheFirstThree) {
    EXPECT_DOUBLE_EQ(static_cast<double>(BiorhythmPeriod(Biorhythm::Physical, true)), 23.688437);
    EXPECT_DOUBLE_EQ(static_cast<double>(BiorhythmPeriod(Biorhythm::Emotional, true)), 28.4261248);
    EXPECT_DOUBLE_EQ(static_cast<double>(BiorhythmPeriod(Biorhythm::Intellectual, true)), 33.1638122);
    EXPECT_EQ(BiorhythmPeriod(Biorhythm::Physical, false), 23.0L);
    EXPECT_EQ(BiorhythmPeriod(Biorhythm::Emotional, false), 28.0L);
    EXPECT_EQ(BiorhythmPeriod(Biorhythm::Intellectual, false), 33.0L);
    for (bool exact : {true, false}) {
        EXPECT_EQ(BiorhythmPeriod(Biorhythm::Psychokinetic, exact), 54.0L);
        EXPECT_EQ(BiorhythmPeriod(Biorhythm::Astramental, exact), 84.0L);
    }
}

// On day 1 each rhythm, under either period choice, crosses the centre column at row 192, half of
// 384. Columns to the right get smaller rows, which is higher in the picture.
TEST(BiorhythmRow, OnTheBirthDayEveryCurveRisesThroughTheCentre) {
    for (Biorhythm rhythm : Biorhythms) {
        for (bool exact : {true, false}) {
            const long double period = BiorhythmPeriod(rhythm, exact);
            EXPECT_EQ(BiorhythmRow(256, 1, period, 512, 384), 192);
            EXPECT_LT(BiorhythmRow(256 + 20, 1, period, 512, 384), 192);  // above the axis
            EXPECT_GT(BiorhythmRow(256 - 20, 1, period, 512, 384), 192);
        }
    }
}

// The amplitude is 182 rows, leaving 10 rows between each peak and the frame. Day 19 is eighteen
// days elapsed, three quarters of a turn, so it is the bottom.
TEST(BiorhythmRow, CentreColumnShowsTheSineOfTheDaysElapsed) {
    // Six days of a 24-day period are a quarter turn: the top of the curve.
    EXPECT_EQ(BiorhythmRow(256, 7, 24.0L, 512, 384), 192 - 182);
    EXPECT_EQ(BiorhythmRow(256, 19, 24.0L, 512, 384), 192 + 182);
    // N = 0 (target in an earlier year) is one day before birth: below the axis.
    EXPECT_GT(BiorhythmRow(256, 0, 23.0L, 512, 384), 192);
}

// A day later with the column moved 20 to the right gives the same row, so at width 460 the
// picture spans 23 days.
TEST(BiorhythmRow, ADayLaterShiftsTheCurveByATwentyThirdOfTheWidth) {
    // Width 460 makes a day exactly 20 columns.
    for (std::int32_t x = 0; x + 20 <= 460; x += 7)
        EXPECT_EQ(BiorhythmRow(x, 101, 28.4261248L, 460, 384), BiorhythmRow(x + 20, 100, 28.4261248L, 460, 384))
            << x;
}

// For day counts that are negative, zero, small and very large, every column's row stays within
// 10..374.
TEST(BiorhythmRow, StaysWithinTheAmplitude) {
    for (std::int32_t n : {-30, 0, 1, 2, 1000, 20000})
        for (std::int32_t x = 0; x <= 512; ++x) {
            const std::int32_t y = BiorhythmRow(x, n, 33.1638122L, 512, 384);
            ASSERT_GE(y, 192 - 182);
            ASSERT_LE(y, 192 + 182);
        }
}

TEST(BiorhythmRow, RoundsHalvesToEven) {
    // Height 10: the peaks are 9.5 and -9.5 exactly; to even they give 10 and -10, so the curve
    // touches row 0 and row 10 (truncation would stop at 1 and 9, rounding up at 1 and 9 too).
    EXPECT_EQ(BiorhythmRow(384, 1, 23.0L, 512, 10), 0);
    EXPECT_EQ(BiorhythmRow(128, 1, 23.0L, 512, 10), 10);
}

}  // namespace
