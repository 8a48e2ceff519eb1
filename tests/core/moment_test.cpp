// The whole moment: Slavic time of day, name number, week day, chertog and hall, panel lines.
#include <gtest/gtest.h>

#include "result_panel.h"
#include "work.h"

namespace {

// Noon of 1 January 2000 in summer time with the name ИВАН. PanelLinesOfTheWorkedExample uses the
// same moment, so the two tests must change together.
TEST(Moment, WorkedExampleIvan) {
    // The arguments are the Gregorian date and clock, a winter-time flag, then the name. False
    // means summer time, which runs an hour ahead of winter time.
    const TSlavDateTime m = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН");
    EXPECT_EQ(m.SlavYear, 7508);
    EXPECT_EQ(m.SlavMes, 3);
    EXPECT_EQ(m.SlavDen, 20);
    EXPECT_EQ(m.Krugolet, 132);
    EXPECT_EQ(m.SlavChas, 11);
    EXPECT_EQ(m.Chast, 49);
    EXPECT_EQ(m.Dolya, 1);
    EXPECT_EQ(DayOfSummer(m), 101);
    EXPECT_EQ(m.DenNedeli, 5);
    EXPECT_EQ(m.ChisloImeni, 4);
    EXPECT_EQ(m.OberegVremeni, 8);
    EXPECT_EQ(m.OberegBoga, 5);
    EXPECT_EQ(m.CifraZhizni, 4);
    EXPECT_EQ(m.OberegZhizni, 7);
    EXPECT_EQ(m.Hour, 12);  // entered fields stay as entered

    int chertog = 0;
    long double hall = 0;
    // FindChertog returns the chertog and also writes it, with the position inside it, through the
    // out-parameters. The expected position is about 6.41, which gives hall index 6.
    EXPECT_EQ(FindChertog(m, chertog, hall), 6);
    EXPECT_EQ(chertog, 6);
    EXPECT_NEAR(static_cast<double>(hall), 9.0 * 31873 / 52992 + 1, 1e-12);
    EXPECT_EQ(HallIndex(hall), 6);
}

// An expectation of -1 is not checked. The last two rows are one instant, 19:30 winter and 20:30
// summer, and both open hour 1.
TEST(Moment, SlavTimeOfDay) {
    struct Case { int y, m, d, hour, minute, second; bool winter; int day, chas, chast, dolya; } cases[] = {
        {1985, 5, 7, 14, 30, 15, true, -1, 13, 97, 519},
        {2000, 1, 1, 18, 0, 0, true, 21, 16, -1, -1},      // new Slavic day, still hour 16
        {2000, 1, 1, 19, 29, 59, true, 21, 16, 144, -1},
        {2000, 1, 1, 19, 30, 0, true, 21, 1, 1, 1},        // hour 1 begins at 19:30 winter time
        {2000, 1, 1, 20, 30, 0, false, 21, 1, 1, 1},       // the same moment in summer time
    };
    for (const auto& c : cases) {
        const TSlavDateTime m = ComputeMoment(c.y, c.m, c.d, c.hour, c.minute, c.second, c.winter, u"");
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second << " winter " << c.winter);
        if (c.day > 0) { EXPECT_EQ(m.SlavDen, c.day); }
        EXPECT_EQ(m.SlavChas, c.chas);
        if (c.chast > 0) { EXPECT_EQ(m.Chast, c.chast); }
        if (c.dolya > 0) { EXPECT_EQ(m.Dolya, c.dolya); }
    }
}

// 144 parts × 37.5 s = 5400 s per hour, and 16 hours = 86400 s, a whole day. A 7 s step is shorter
// than a part, so no part is skipped, and 1296 shares make 9 per part.
TEST(Moment, EveryPartAndShareOfADayInRange) {
    // Parts advance every 37.5 seconds, so over a whole day each hour shows all 144 parts.
    for (int s = 0; s < 24 * 3600; s += 7) {
        TSlavDateTime r{};
        r.Hour = s / 3600;
        r.Minute = s / 60 % 60;
        r.Second = s % 60;
        // Only the clock fields are set and the rest stay zero; true asks for winter time.
        SetSlavTime(r, true);
        ASSERT_TRUE(r.SlavChas >= 1 && r.SlavChas <= 16);
        ASSERT_TRUE(r.Chast >= 1 && r.Chast <= 144);
        ASSERT_TRUE(r.Dolya >= 1 && r.Dolya <= 1296);
    }
}

TEST(Moment, HallAtTheLastPartOpensTheNextChertog) {
    // 14 October 2012 is the first day of chertog 3; 15:59:23 summer time is part 144 of hour 13.
    TSlavDateTime m = ComputeMoment(2012, 10, 14, 15, 59, 23, false, u"");
    EXPECT_EQ(m.SlavChas, 13);
    EXPECT_EQ(m.Chast, 144);
    int chertog = 0;
    long double hall = 0;
    EXPECT_EQ(FindChertog(m, chertog, hall), 3);
    // At part 144 the position has just wrapped to 1 of the next chertog. At part 143 it lies just
    // under 10 in chertog 2, so positions run in [1, 10).
    EXPECT_DOUBLE_EQ(static_cast<double>(hall), 1.0);

    m = ComputeMoment(2012, 10, 14, 15, 59, 22, false, u"");
    EXPECT_EQ(m.Chast, 143);
    EXPECT_EQ(FindChertog(m, chertog, hall), 2);
    EXPECT_LT(hall, 10);
    EXPECT_GT(hall, 9.99);
}

// No chertog is found for this hand-set moment, so the caller's 77 comes back unchanged and the
// position becomes -1.
TEST(Moment, ChertogWithoutAPlaceKeepsTheCallersValue) {
    TSlavDateTime bad{};
    bad.SlavYear = 7508;
    bad.SlavMes = 12;
    bad.SlavDen = 5;
    bad.SlavChas = 15;
    int chertog = 77;
    long double hall = 0;
    EXPECT_EQ(FindChertog(bad, chertog, hall), 77);
    EXPECT_EQ(hall, -1);
    // Table indexing is checked, so the leftover 77 throws instead of reading past ChertogNames.
    EXPECT_THROW((void)ChertogNames[chertog], std::out_of_range);
}

TEST(Moment, ChertogiStepToTheirNeighboursThroughTwoYears) {
    // Walk two years hour by hour: chertog 1..16 in turn and a hall value in [1, 10). The value is
    // not monotonic, and a chertog may step back for an hour: from 18:00 to 19:30 the new Slavic
    // day already counts while the hour is still 16.
    int prevChertog = 0;
    for (int y : {2011, 2012}) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= GregMonthDays(m, y); ++d) {
                for (int h = 0; h < 24; ++h) {
                    const TSlavDateTime t = ComputeMoment(y, m, d, h, 17, 0, true, u"");
                    int chertog = 0;
                    long double hall = 0;
                    FindChertog(t, chertog, hall);
                    ASSERT_TRUE(chertog >= 1 && chertog <= 16);
                    ASSERT_GE(hall, 1);
                    ASSERT_LT(hall, 10);
                    // A change may only go to prevChertog + 1 or prevChertog − 1, each passed
                    // through Cycle16.
                    if (prevChertog != 0 && chertog != prevChertog) { ASSERT_TRUE(chertog == Cycle16(prevChertog + 1) || chertog == Cycle16(prevChertog - 1)); }
                    prevChertog = chertog;
                }
            }
        }
    }
}

// Non-letters add nothing, so ИВАН 2 equals ИВАН, and empty, blank, digit and lower-case names
// give 0. Latin E and Cyrillic Е share 5, while Latin B is 2 and Cyrillic В is 6.
TEST(Moment, NameNumbers) {
    struct Case { const char16_t* name; int number; } cases[] = {
        {u"ИВАН", 4}, {u"", 0}, {u"   ", 0}, {u"123", 0}, {u"иван", 0}, {u"ИВАН 2", 4},
        {u"E", 5}, {u"Е", 5}, {u"B", 2}, {u"В", 6}, {u"ЩЩ", 9}, {u"АННА", 3},
    };
    for (auto c : cases) EXPECT_EQ(NameNumber(c.name), c.number);
    EXPECT_EQ(FilterNameLetters(u"ИВАН 2!"), u"ИВАН ");
    EXPECT_EQ(FilterNameLetters(u"SZW"), u"S");  // Z and W are no name letters
}

TEST(Moment, WeekDayOfTheFirstDayOfEverySummer) {
    for (int y = 1920; y <= 2050; ++y) {
        // The first day of the summer falls between 20 and 23 September; find it.
        for (int d = 19; d <= 24; ++d) {
            const TSlavDateTime m = ComputeMoment(y, 9, d, 12, 0, 0, true, u"");
            if (m.SlavMes == 1 && m.SlavDen == 1) {
                // The search covers 19–24 September; a year with no Slavic month 1, day 1 in that
                // range checks nothing.
                EXPECT_EQ(m.DenNedeli, FirstWeekdayOfSummer(m.Krugolet)) << y;
            }
        }
    }
}

TEST(Moment, WeekDaysAdvanceDayByDay) {
    TSlavDateTime prev = ComputeMoment(1920, 1, 1, 12, 0, 0, true, u"");
    for (int y = 1920; y <= 2050; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= GregMonthDays(m, y); ++d) {
                // The first day only seeds prev; each later noon must be the previous week day
                // plus one, taken through Cycle9.
                if (y == 1920 && m == 1 && d == 1) continue;
                const TSlavDateTime t = ComputeMoment(y, m, d, 12, 0, 0, true, u"");
                ASSERT_EQ(t.DenNedeli, Cycle9(prev.DenNedeli + 1)) << y << "-" << m << "-" << d;
                prev = t;
            }
}

// The cases fit a summer that repeats every 16 and an element held for two summers that repeats
// every 18. For 132, 8 × 16 + 4 gives summer 4, and (132 − 1) / 2 = 65 with 65 mod 9 = 2 gives
// element 3.
TEST(Moment, DerivedPositions) {
    struct Case { int krugolet, summer, element; } cases[] = {
        {1, 1, 1}, {2, 2, 1}, {17, 1, 9}, {18, 2, 9}, {19, 3, 1}, {132, 4, 3}, {144, 16, 9},
    };
    for (auto c : cases) {
        TSlavDateTime r{};
        r.Krugolet = c.krugolet;
        EXPECT_EQ(SummerInCircle(r), c.summer) << c.krugolet;
        EXPECT_EQ(ElementIndex(r), c.element) << c.krugolet;
    }
}

TEST(Moment, DayStructure) {
    const TSlavDateTime ivan = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН");
    TSlavDateTime today{};
    today.SlavYear = 7508;
    today.SlavMes = 3;
    today.SlavDen = 20;
    // DigitRoot chain: 7 + 4 = 11 -> 2; 2 + 20 -> 4; 4 + 3 = 7; 7 + 7508 (20) -> 27 -> 9.
    EXPECT_EQ(DayStructureText(ivan, today).substr(0, 3), "9. ");
    // Two zeroed moments give an empty text.
    EXPECT_EQ(DayStructureText(TSlavDateTime{}, TSlavDateTime{}), "");
}

TEST(Moment, PanelLinesOfTheWorkedExample) {
    const TSlavDateTime m = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН");
    int chertog = 0;
    long double hall = 0;
    FindChertog(m, chertog, hall);
    const char* values[] = {"20 Бейлетъ(3) 7508", "11 49 1", "4", "132", "Мир (Явь)", "Листвинница", "Огонь/Алый",
                            "Пятница", "Индра", "4", nullptr, "4", "7", "5", "8", "Воранъ-Коляда",
                            "ВРАТ МУДРОСТИ И СМЕРТИ"};
    int jumps = 0;
    for (int i = 1; i <= PanelLineCount; ++i) {
        const PanelLine line = ResultPanelLine(i, m, chertog, hall, m);
        if (values[i - 1]) { EXPECT_EQ(line.value, values[i - 1]) << i; }
        EXPECT_EQ(line.label.substr(line.label.size() - 2), ": ") << i;
        // Links are numbered 0, 1, 2… in panel order, use value style 4, and number seven in all.
        if (line.jump >= 0) {
            EXPECT_EQ(line.jump, jumps++) << i;  // hyperlinks are numbered in panel order
            EXPECT_EQ(line.valueStyle, 4);
        }
    }
    EXPECT_EQ(jumps, 7);

    const TSlavDateTime anonymous = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"");
    EXPECT_EQ(ResultPanelLine(10, anonymous, chertog, hall, m).value, " введите имя ");
    EXPECT_EQ(ResultPanelLine(11, anonymous, chertog, hall, m).value, " введите имя ");
    EXPECT_THROW(ResultPanelLine(16, m, 0, hall, m), std::out_of_range);
}

}  // namespace
