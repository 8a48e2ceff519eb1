// The name tables: exact texts where spacing or letters are unusual, lookups and checked access.
#include <gtest/gtest.h>

#include <set>

#include "work.h"

namespace {

// These texts have spacing or letters that differ from what one would type: HallNames[4] has three
// spaces after ЗАЛ and HallNames[9] has two.
TEST(Tables, ExactTexts) {
    EXPECT_EQ(HallNames[4], "ЗАЛ   МИЛОСЕРДИЯ");
    EXPECT_EQ(HallNames[9], "ЗАЛ  МУДРОСТИ (Зал Ведъ, Зал Мудрости и Смерти)");
    EXPECT_EQ(HallNames[6], "ВРАТ МУДРОСТИ И СМЕРТИ");
    EXPECT_EQ(SlavMonthNames[7], "Вэйлет");
    EXPECT_EQ(ChertogNames[13], "Ф" "i" "нистъ-Вышьнь");  // the "i" is the Latin letter
    EXPECT_EQ(SlavHolidays[15].s, "День Памяти да`Арийского Народа");
    EXPECT_EQ(SlavHolidays[29].s, "День Памяти х`Арийского Народа");
    EXPECT_EQ(SummerNames[4], "Мир (Явь)");
    EXPECT_EQ(SummerNames[16], "Капице (Храм)");
    EXPECT_EQ(ElementNames[3], "Огонь/Алый");
    EXPECT_EQ(TreeNames[6], "Листвинница");
    EXPECT_EQ(GregMonthNames[12], "Декабрь");
    EXPECT_EQ(WeekdayNames[1], "Воскресение");
}

// HallNames holds only indices 1–9. NameLetters ends at 47, and since its 47 entries are counted
// below, it is indexed from 1.
TEST(Tables, CheckedAccessThrowsOutsideTheTable) {
    EXPECT_THROW((void)HallNames[0], std::out_of_range);
    EXPECT_THROW((void)HallNames[10], std::out_of_range);
    EXPECT_THROW((void)ChertogNames[-1], std::out_of_range);
    EXPECT_THROW((void)NameLetters[48], std::out_of_range);
    EXPECT_NO_THROW((void)NameLetters[47]);
}

TEST(Tables, NameLetters) {
    std::set<char16_t> seen;
    for (const TBukvica& b : NameLetters) {
        // A duplicate letter fails the insert; every entry must carry a value of 1–9 and no zvuk
        // or znachenie text.
        EXPECT_TRUE(seen.insert(b.bukva).second) << static_cast<int>(b.bukva);
        EXPECT_TRUE(b.chislo >= 1 && b.chislo <= 9);
        EXPECT_TRUE(b.zvuk.empty() && b.znachenie.empty());
    }
    EXPECT_EQ(seen.size(), 47u);
    EXPECT_EQ(NameLetters[4].bukva, u'I');  // Latin
    // Lower-case letters, unlisted Latin letters and the space give 0. Latin E and Cyrillic Е
    // share 5, while Latin B and Cyrillic В differ.
    struct Case { char16_t ch; int value; } cases[] = {
        {u'Е', 5}, {u'E', 5}, {u'B', 2}, {u'В', 6}, {u'Ё', 8}, {u'G', 8}, {u'Ь', 9}, {u'а', 0}, {u'Z', 0}, {u' ', 0},
    };
    for (auto c : cases) EXPECT_EQ(LetterValue(c.ch), c.value) << static_cast<int>(c.ch);
}

TEST(Tables, MarkedDays) {
    // The arguments are the day, then the month.
    EXPECT_TRUE(IsParentDay(14, 1));
    EXPECT_TRUE(IsParentDay(35, 9));
    EXPECT_FALSE(IsParentDay(1, 1));
    EXPECT_TRUE(IsAncestorDay(4, 6));  // one of the two out-of-order entries
    EXPECT_TRUE(IsAncestorDay(41, 9));
    EXPECT_FALSE(IsAncestorDay(41, 8));
    // FindSlavHoliday returns a pointer, which is null for a date without a holiday.
    ASSERT_NE(FindSlavHoliday(13, 3), nullptr);
    EXPECT_EQ(FindSlavHoliday(13, 3)->s, "КОЛЯДА");
    EXPECT_EQ(FindSlavHoliday(2, 1), nullptr);
    // Holidays lie in calendar order.
    for (int i = 2; i <= SlavHolidays.size(); ++i) {
        const auto& a = SlavHolidays[i - 1];
        const auto& b = SlavHolidays[i];
        EXPECT_TRUE(a.m < b.m || (a.m == b.m && a.d < b.d)) << i;
    }
}

}  // namespace
