// Month lengths, day counts, hour wrapping, digit roots, cycles and the week table of the circle.
#include <gtest/gtest.h>

#include <limits>

#include "work.h"

namespace {

TSlavDateTime Greg(int y, int m, int d) {
    TSlavDateTime r{};
    r.Year = y;
    r.Month = m;
    r.Day = d;
    return r;
}

TSlavDateTime Slav(int s, int m, int d) {
    TSlavDateTime r{};
    r.SlavYear = s;
    r.SlavMes = m;
    r.SlavDen = d;
    return r;
}

TEST(Arithmetic, MonthLengths) {
    struct Case { int month, year, greg; } cases[] = {
        {2, 1900, 29}, {2, 2000, 29}, {2, 2001, 28}, {13, 2001, 28}, {0, 2004, 29}, {1, 2001, 31}, {4, 2001, 30}, {12, 2001, 31},
    };
    for (auto c : cases) EXPECT_EQ(GregMonthDays(c.month, c.year), c.greg) << c.month << "/" << c.year;

    struct SlavCase { int month, summer, days; } slav[] = {
        {2, 7504, 41}, {2, 7505, 40}, {9, 7505, 41}, {1, 7505, 41}, {8, 7505, 40}, {10, 7505, 40}, {11, 7505, 40},
    };
    for (auto c : slav) EXPECT_EQ(SlavMonthDays(c.month, c.summer), c.days) << c.month << "/" << c.summer;

    int common = 0, sacred = 0;
    for (int m = 1; m <= 9; ++m) {
        common += SlavMonthDays(m, 7505);
        sacred += SlavMonthDays(m, 7504);
    }
    EXPECT_EQ(common, 365);
    EXPECT_EQ(sacred, 369);
}

TEST(Arithmetic, ShiftHourWrapsBothWays) {
    struct Case { int hour, delta, result; } cases[] = {{0, -1, 23}, {23, 3, 2}, {5, 0, 5}, {0, -49, 23}, {12, 48, 12}};
    for (auto c : cases) {
        int h = c.hour;
        ShiftHour(h, c.delta);
        EXPECT_EQ(h, c.result) << c.hour << " + " << c.delta;
    }
}

TEST(Arithmetic, DateOnOrAfterIgnoresYear) {
    EXPECT_TRUE(DateOnOrAfter(22, 9, 22, 9));
    EXPECT_TRUE(DateOnOrAfter(1, 10, 22, 9));
    EXPECT_FALSE(DateOnOrAfter(21, 9, 22, 9));
    EXPECT_FALSE(DateOnOrAfter(30, 8, 22, 9));
}

TEST(Arithmetic, DigitRootAndCycles) {
    EXPECT_EQ(DigitRoot(0, 0), 0);
    EXPECT_EQ(DigitRoot(7508, 3), 5);
    EXPECT_EQ(DigitRoot(5, 20), 7);
    EXPECT_EQ(DigitRoot(99, 0), 9);
    EXPECT_EQ(DigitRoot(-5, -7), 0);
    EXPECT_EQ(DigitRoot(-5, 7), 7);
    EXPECT_EQ(DigitRoot(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()), 2);

    EXPECT_EQ(Cycle16(0), 16);
    EXPECT_EQ(Cycle16(17), 1);
    EXPECT_EQ(Cycle9(-9), 9);
    EXPECT_EQ(Cycle144(288), 144);
    EXPECT_EQ(Cycle1296(1297), 1);
    // Huge values wrap at once instead of stepping for seconds.
    EXPECT_EQ(Cycle9(std::numeric_limits<std::int64_t>::min()), 1);  // -2^63 = 9k + 1
    EXPECT_EQ(Cycle144(std::numeric_limits<std::int64_t>::max()), 79);  // 2^63 - 1 = 144k + 79
    for (int n = -300; n <= 300; ++n) {
        const int c = Cycle16(n);
        EXPECT_TRUE(c >= 1 && c <= 16);
        EXPECT_EQ((c - n) % 16, 0);
    }
}

TEST(Arithmetic, CountGregDays) {
    EXPECT_EQ(CountGregDays(Greg(2000, 1, 1), 13, 12, 1999), 20);
    EXPECT_EQ(CountGregDays(Greg(2000, 1, 1), 1, 1, 2000), 1);
    EXPECT_EQ(CountGregDays(Greg(2000, 3, 1), 1, 1, 2000), 61);  // 2000 is a leap year
    EXPECT_EQ(CountGregDays(Greg(2000, 5, 10), 1, 7, 2000), 0);  // start month later
    EXPECT_EQ(CountGregDays(Greg(2000, 5, 10), 15, 5, 2000), -4);  // only the start day later
    EXPECT_EQ(CountGregDays(Greg(1999, 5, 10), 1, 1, 2000), 0);  // earlier year
}

TEST(Arithmetic, CountSlavDays) {
    EXPECT_EQ(CountSlavDays(Slav(7508, 3, 20), 20, 3, 7508), 1);
    EXPECT_EQ(CountSlavDays(Slav(7508, 3, 20), 1, 1, 7508), 101);
    EXPECT_EQ(CountSlavDays(Slav(7508, 3, 20), 21, 3, 7508), -2);
    EXPECT_EQ(CountSlavDays(Slav(7509, 1, 1), 40, 9, 7508), 3);  // 7508 is common: month 9 has 41 days
    EXPECT_EQ(CountSlavDays(Slav(7505, 1, 1), 1, 1, 7504), 370);  // across a sacred summer
    EXPECT_EQ(CountSlavDays(Slav(7504, 1, 1), 1, 1, 7505), -370);
}

TEST(Arithmetic, FirstWeekdayOfSummer) {
    const int first[] = {1, 6, 2, 7, 3, 8, 4, 9, 5, 1, 6, 2, 7, 3, 8, 4, 4, 9};
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(FirstWeekdayOfSummer(k), first[k - 1]) << k;
    EXPECT_EQ(FirstWeekdayOfSummer(141), 4);
    EXPECT_EQ(FirstWeekdayOfSummer(142), 9);
    EXPECT_EQ(FirstWeekdayOfSummer(143), 5);
    EXPECT_EQ(FirstWeekdayOfSummer(144), 1);
    for (int k : {0, -1, 145}) EXPECT_EQ(FirstWeekdayOfSummer(k), -1);
    // After the whole circle the week comes back to day 1: the table must be consistent with the
    // lengths of the summers it stands for.
    for (int k = 1; k < 144; ++k) {
        const int length = (k % 16 == 0) ? 369 : 365;
        EXPECT_EQ(Cycle9(FirstWeekdayOfSummer(k) + length), FirstWeekdayOfSummer(k + 1)) << k;
    }
}

TEST(Arithmetic, CheckedArithmeticThrows) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(CheckedAdd(max, 1), std::overflow_error);
    EXPECT_THROW(CheckedSub(-max, 2), std::overflow_error);
    EXPECT_THROW(CheckedMul(max / 2, 3), std::overflow_error);
    EXPECT_EQ(CheckedAdd(max - 1, 1), max);
    // A year typed into a file can be anything: the conversion fails cleanly instead of wrapping.
    EXPECT_THROW(ComputeMoment(max, 1, 1, 12, 0, 0, true, u""), std::overflow_error);
}

}  // namespace
