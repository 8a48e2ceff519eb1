// The Gregorian-to-Slavic date conversion: worked examples, boundaries and a sweep of every day.
#include <gtest/gtest.h>

#include "work.h"

namespace {

struct DateCase {
    int y, m, d, hour, minute;
    bool winter;
    int summer, month, day, krugolet;
};

TEST(Conversion, WorkedExamples) {
    const DateCase cases[] = {
        {2000, 1, 1, 12, 0, false, 7508, 3, 20, 132},
        {2012, 9, 22, 19, 0, false, 7521, 1, 1, 1},     // summer time 19:00 is 18:00: the next day
        {2012, 9, 22, 18, 59, false, 7520, 9, 41, 144},  // minutes take no part in the boundary
        {1996, 9, 21, 10, 0, true, 7504, 9, 40, 128},    // last days of a sacred summer
        {1995, 9, 21, 10, 0, true, 7504, 1, 2, 128},     // first days of the same sacred summer
        {2000, 2, 29, 10, 0, true, 7508, 4, 38, 132},
        {2011, 1, 31, 20, 0, true, 7519, 4, 13, 143},    // evening rolls over to 1 February
        {2011, 12, 31, 18, 0, true, 7520, 3, 22, 144},   // evening rolls over to 1 January
        {2000, 1, 1, 0, 0, false, 7508, 3, 20, 132},     // hour 0 of summer time stays on its day
    };
    for (const auto& c : cases) {
        TSlavDateTime r{};
        r.Year = c.y;
        r.Month = c.m;
        r.Day = c.d;
        r.Hour = c.hour;
        r.Minute = c.minute;
        ConvertDate(r, c.winter);
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " " << c.hour << ":" << c.minute);
        EXPECT_EQ(r.SlavYear, c.summer);
        EXPECT_EQ(r.SlavMes, c.month);
        EXPECT_EQ(r.SlavDen, c.day);
        EXPECT_EQ(r.Krugolet, c.krugolet);
        // The entered moment stays as entered.
        EXPECT_EQ(r.Year, c.y);
        EXPECT_EQ(r.Month, c.m);
        EXPECT_EQ(r.Day, c.d);
        EXPECT_EQ(r.Hour, c.hour);
    }
}

TEST(Conversion, SlavYearOfAndKrugolet) {
    EXPECT_EQ(SlavYearOf(2000, 1, 1), 7508);
    EXPECT_EQ(SlavYearOf(2000, 9, 21), 7508);
    EXPECT_EQ(SlavYearOf(2000, 9, 22), 7509);
    EXPECT_EQ(SlavYearOf(2012, 9, 23), 7521);
    TSlavDateTime r{};
    r.Year = 2012;
    r.Month = 9;
    r.Day = 23;
    r.SlavYear = 7521;
    SetSlavMonthDay(r);
    EXPECT_EQ(r.Krugolet, 1);  // 7521 opens a great circle
}

TEST(Conversion, DateOutsideEveryMonthIsAnAssertion) {
    TSlavDateTime r{};
    // 1 September lies only in month 9 of a sacred row, which applies only in the summer's
    // second Gregorian year: in any other year no month contains it.
    r.Year = 2000;
    r.Month = 9;
    r.Day = 1;
    r.SlavYear = 7504;
    try {
        SetSlavMonthDay(r);
        FAIL() << "no assertion";
    } catch (const AssertionFailure& e) {
        EXPECT_STREQ(e.what(), "Assertion failure");
    }
}

TEST(Conversion, MonthBoundsFollowTheirRule) {
    // Each month of every row begins SlavMonthDays after the previous one, counted on the
    // Gregorian calendar; the summer begins on the day SlavYearOf gives.
    for (int summer = 7504; summer < 7520; ++summer) {  // one of each class; 7504 is sacred
        const auto& row = SlavMonthBoundsRow(summer);
        int y = summer - 5509, m = row[0].month, d = row[0].day;
        EXPECT_EQ(SlavYearOf(y, m, d), summer);
        EXPECT_EQ(SlavYearOf(y, m, d - 1), summer - 1);
        for (int month = 1; month <= 9; ++month) {
            for (int n = SlavMonthDays(month, summer); n > 0; --n) {
                if (++d > GregMonthDays(m, y)) {
                    d = 1;
                    if (++m > 12) {
                        m = 1;
                        ++y;
                    }
                }
            }
            EXPECT_EQ(row[month].day, d) << "summer " << summer << " month " << month + 1;
            EXPECT_EQ(row[month].month, m) << "summer " << summer << " month " << month + 1;
        }
    }
}

// The Slavic date `r` is the day after `prev`: within a month, into the next month, or into the
// next summer (and the next place in the circle of 144).
testing::AssertionResult IsNextSlavDay(const TSlavDateTime& prev, const TSlavDateTime& r) {
    const bool sameMonth = r.SlavYear == prev.SlavYear && r.SlavMes == prev.SlavMes && r.SlavDen == prev.SlavDen + 1;
    const bool nextMonth = r.SlavYear == prev.SlavYear && r.SlavMes == prev.SlavMes + 1 && r.SlavDen == 1 &&
                           prev.SlavDen == SlavMonthDays(prev.SlavMes, prev.SlavYear);
    const bool nextSummer = r.SlavYear == prev.SlavYear + 1 && r.SlavMes == 1 && r.SlavDen == 1 &&
                            prev.SlavMes == 9 && prev.SlavDen == SlavMonthDays(9, prev.SlavYear) &&
                            r.Krugolet == Cycle144(prev.Krugolet + 1);
    if (sameMonth || nextMonth || nextSummer) return testing::AssertionSuccess();
    return testing::AssertionFailure() << prev.SlavYear << "/" << prev.SlavMes << "/" << prev.SlavDen << " -> "
                                       << r.SlavYear << "/" << r.SlavMes << "/" << r.SlavDen;
}

testing::AssertionResult IsSlavDate(const TSlavDateTime& r) {
    if (r.SlavMes >= 1 && r.SlavMes <= 9 && r.SlavDen >= 1 && r.SlavDen <= SlavMonthDays(r.SlavMes, r.SlavYear))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no such day " << r.SlavYear << "/" << r.SlavMes << "/" << r.SlavDen;
}

TSlavDateTime Converted(int y, int m, int d, int hour, int minute, bool winter) {
    TSlavDateTime r{};
    r.Year = y;
    r.Month = m;
    r.Day = d;
    r.Hour = hour;
    r.Minute = minute;
    ConvertDate(r, winter);
    return r;
}

// Every Gregorian day of the supported years, at times around both boundaries and with both flags:
// exactly one month is found and consecutive days advance by exactly one Slavic day.
TEST(Conversion, SweepEveryDay1920To2050) {
    struct Time { int hour, minute; } times[] = {{0, 0}, {12, 0}, {17, 59}, {18, 0}, {19, 0}, {23, 59}};
    for (bool winter : {false, true}) {
        for (auto t : times) {
            TSlavDateTime prev{};
            bool havePrev = false;
            for (int y = 1920; y <= 2050; ++y) {
                for (int m = 1; m <= 12; ++m) {
                    const int days = GregMonthDays(m, y);
                    for (int d = 1; d <= days; ++d) {
                        SCOPED_TRACE(testing::Message() << y << "-" << m << "-" << d << " " << t.hour << ":"
                                                        << t.minute << " winter " << winter);
                        TSlavDateTime r{};
                        ASSERT_NO_THROW(r = Converted(y, m, d, t.hour, t.minute, winter));
                        ASSERT_TRUE(IsSlavDate(r));
                        if (havePrev) {
                            ASSERT_TRUE(IsNextSlavDay(prev, r));
                        }
                        prev = r;
                        havePrev = true;
                    }
                }
            }
        }
    }
}

// Far outside the window's years the conversion keeps its rules: each day of a Gregorian year is
// the day after the one before, and the year lies in the summer it opens or the one before.
TEST(Conversion, SweepFarYears) {
    for (int y : {1, 4, 100, 1600, 1900, 2100, 3000, 9999}) {
        TSlavDateTime prev{};
        bool havePrev = false;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= GregMonthDays(m, y); ++d) {
                SCOPED_TRACE(testing::Message() << y << "-" << m << "-" << d);
                TSlavDateTime r{};
                ASSERT_NO_THROW(r = Converted(y, m, d, 12, 0, true));
                ASSERT_TRUE(IsSlavDate(r));
                ASSERT_TRUE(r.SlavYear == y + 5508 || r.SlavYear == y + 5509) << r.SlavYear;
                if (havePrev) {
                    ASSERT_TRUE(IsNextSlavDay(prev, r));
                }
                prev = r;
                havePrev = true;
            }
    }
}

}  // namespace
