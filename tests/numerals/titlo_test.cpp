// The conversion of numbers into numeral letters, marks and reading lines: the letter table, the
// cases users meet, a sweep of invariants over dense and random numbers, and the Unicode form.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Titlo.h"

namespace {

// Encodes each UTF-16 code unit on its own as one, two or three UTF-8 bytes, so that letter lines
// can be compared with the UTF-8 literals below; for example U+0410 becomes 0xD0 0x90, since 0x410
// >> 6 is 0x10 and 0x410 & 0x3F is 0x10.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Renders each reading line through TitloReadingText, keeping the order of the numeral's reading.
std::vector<std::string> ReadingTexts(const TitloNumeral& numeral) {
    std::vector<std::string> lines;
    for (const TitloReadingLine& line : numeral.reading) lines.push_back(TitloReadingText(line));
    return lines;
}

std::vector<std::int32_t> MarkList(const TitloMarks& marks) {
    // Only the first bolshieSize entries of the fixed mark array are in use, so the list stops
    // there.
    return {marks.bolshie.begin(), marks.bolshie.begin() + marks.bolshieSize};
}

// What the digit field does with a typed text.
TitloNumeral FromField(std::string_view typed) { return CollectTitlo(TitloNumber(TitloDigits(typed))); }

TEST(TitloTable, LettersAndValuesInTableOrder) {
    // Several letters are Latin look-alikes of Cyrillic ones (S, Z, G, I, K, Y, P, W); the code
    // points are spelled out so that a Cyrillic Р for the Latin P cannot slip in.
    const std::u16string letters =
        u"\u0410\u0412\u0413\u0414\u0415\u0053\u005A\u0418\u0047\u0049\u041A\u041B\u041C\u041D"
        u"\u004B\u041E\u041F\u0059\u0420\u0421\u0422\u0423\u0424\u0425\u0050\u0057\u0426";
    ASSERT_EQ(TitloChars.size(), 27);
    for (std::int32_t i = 1; i <= 27; ++i) {
        // Indices 1..9 hold the units, 10..18 the tens and 19..27 the hundreds: i = 14 gives (14 -
        // 9) * 10 = 50, and i = 27 gives 900.
        const std::int32_t expected = i <= 9 ? i : i <= 18 ? (i - 9) * 10 : (i - 18) * 100;
        EXPECT_EQ(TitloChars[i].bukva, letters[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(TitloChars[i].znachebie, expected) << i;
        EXPECT_EQ(FindTitloChar(expected), i);
    }
    // The table is indexed from 1, so both index 0 and one past the last letter throw instead of
    // reading out of range.
    EXPECT_THROW(TitloChars[0], std::out_of_range);
    EXPECT_THROW(TitloChars[28], std::out_of_range);
}

TEST(TitloTable, FindAndStavimIgnoreValuesWithoutLetter) {
    // Only values that one letter stands for are found; 0, 11, 19, 1000 and negatives all give
    // index 0.
    for (std::int32_t value : {0, 11, 19, 1000, -1}) EXPECT_EQ(FindTitloChar(value), 0) << value;
    std::u16string line = u"Р";
    // Stavim appends the letter for a value and leaves the line as it is when no single letter has
    // that value, so 11 adds nothing, then 400 and 7 add У and Z.
    Stavim(line, 11);
    EXPECT_EQ(line, u"Р");
    Stavim(line, 400);
    Stavim(line, 7);
    EXPECT_EQ(line, u"РУZ");
}

struct EdgeCase {
    const char* typed;
    const char* letters;
    std::vector<std::int32_t> marks;
    std::vector<std::string> reading;
};

// Non-digits are dropped before conversion, and an empty or all-zero field gives nothing. Teens
// put the unit before I, and thousand-rank digits carry their rank mark. A count of 10^9 is
// written as ordinary letters, each marked 10, before Ы, except that a count of one is Ы alone.
TEST(TitloConversion, CasesOfTheNumeralWindow) {
    const std::vector<EdgeCase> cases = {
        {"", "", {}, {}},
        {"000", "", {}, {}},
        {"12a", "ВI", {}, {"В - 2 Два(Два)", "I - 10 Десять(Един)"}},
        {"a1b2", "ВI", {}, {"В - 2 Два(Два)", "I - 10 Десять(Един)"}},
        {"10", "I", {}, {"I - 10 Десять(Един)"}},
        {"11", "АI", {}, {"А - 1 Единица(Един)", "I - 10 Десять(Един)"}},
        {"19", "GI", {}, {"G - 9 Девять(Девять)", "I - 10 Десять(Един)"}},
        {"20", "К", {}, {"К - 20 Двадцать(Двудесять)"}},
        {"36", "ЛS", {}, {"Л - 30 Тридцать(Ворокъ)", "S - 6 Шесть(Шесть)"}},
        {"100", "Р", {}, {"Р - 100 Сто(Едина сотня)(а,и,ы)"}},
        {"417", "УZI", {}, {"У - 400 Четыресто(Четыре сотни)(а,и,ы)", "Z - 7 Семь(Семь)", "I - 10 Десять(Един)"}},
        {"798", "PYИ", {}, {"P - 700 Семьсот(Семь сотен)(а,и,ы)", "Y - 90 Девяносто(Девяносто)", "И - 8 Восемь(Осемь)"}},
        {"1000", "А", {1000}, {"А - 1 тысяч(а,и)"}},
        {"15 000", "АЕ", {10000, 1000}, {"А - 1 тьма(ы)", "Е - 5 тысяч(а,и)"}},
        {"2020", "ВК", {1000}, {"В - 2 тысяч(а,и)", "К - 20 Двадцать(Двудесять)"}},
        {"306 000 060", "ГSK", {100000000, 1000000}, {"Г - 3 Колод(а,ы)", "S - 6 Леодръ(а,ов)", "K - 60 Шестьдесят(Шестьдесят)"}},
        {"87 050 000", "ИZЕ", {10000000, 1000000, 10000},
         {"И - 8 Вран(Ворон)(а,ов)", "Z - 7 Леодръ(а,ов)", "Е - 5 тьма(ы)"}},
        {"400 000", "Д", {100000}, {"Д - 4 Легион(а,ов)"}},
        {"1 000 000 000", "Ы", {1000000000}, {"Ы - 1 Тьматём(а,ы)"}},
        {"1 000 001 000", "ЫА", {1000000000, 1000}, {"Ы - 1 Тьматём(а,ы)", "А - 1 тысяч(а,и)"}},
        {"2 000 000 000", "ВЫ", {10, 1000000000}, {"В - 2 Два(Два)", "Ы - 2 Тьматём(а,ы)"}},
        {"11 000 000 000", "АIЫ", {10, 10, 1000000000},
         {"А - 1 Единица(Един)", "I - 10 Десять(Един)", "Ы - 11 Тьматём(а,ы)"}},
        {"101 000 000 000", "РАЫ", {10, 10, 1000000000},
         {"Р - 100 Сто(Едина сотня)(а,и,ы)", "А - 1 Единица(Един)", "Ы - 101 Тьматём(а,ы)"}},
        {"120 000 000 000", "РКЫ", {10, 10, 1000000000},
         {"Р - 100 Сто(Едина сотня)(а,и,ы)", "К - 20 Двадцать(Двудесять)", "Ы - 120 Тьматём(а,ы)"}},
        {"999 999 999 999", "ЦYGЫGGGGGGЦYG",
         {10, 10, 10, 1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000},
         {"Ц - 900 Девятьсот(Девять сотен)(а,и,ы)", "Y - 90 Девяносто(Девяносто)", "G - 9 Девять(Девять)",
          "Ы - 999 Тьматём(а,ы)", "G - 9 Колод(а,ы)", "G - 9 Вран(Ворон)(а,ов)", "G - 9 Леодръ(а,ов)",
          "G - 9 Легион(а,ов)", "G - 9 тьма(ы)", "G - 9 тысяч(а,и)", "Ц - 900 Девятьсот(Девять сотен)(а,и,ы)",
          "Y - 90 Девяносто(Девяносто)", "G - 9 Девять(Девять)"}},
    };
    // Each typed text goes through the same TitloDigits, TitloNumber and CollectTitlo chain as the
    // digit field.
    for (const EdgeCase& c : cases) {
        const TitloNumeral numeral = FromField(c.typed);
        EXPECT_EQ(Utf8(numeral.letters), c.letters) << c.typed;
        EXPECT_EQ(MarkList(numeral.marks), c.marks) << c.typed;
        EXPECT_EQ(ReadingTexts(numeral), c.reading) << c.typed;
    }
}

// Records the calls in the order the window receives them.
class RecordingWriter final : public TitloWriter {
public:
    // Each call appends one token and a space: "m" with the mark, "l" with the letter value, "Ы"
    // for the sign, "r" for a reading.
    std::string log;
    void Mark(std::int32_t mark) override { log += "m" + std::to_string(mark) + " "; }
    void Letter(std::int32_t value) override { log += "l" + std::to_string(value) + " "; }
    void BillionSign() override { log += "Ы "; }
    void Reading(const TitloReadingLine&) override { log += "r "; }
};

TEST(TitloConversion, MarkPrecedesItsLetterAndReadingFollowsIt) {
    // The window redraws its picture at every appended letter; the mark must already be there.
    const std::pair<std::int64_t, const char*> cases[] = {
        {15000, "m10000 l1 r m1000 l5 r "},
        {2'000'000'011, "m10 l2 r m1000000000 Ы r l1 r l10 r "},
        {0, ""},
    };
    // For 2 000 000 011, the count letter 2 gets mark 10, the sign gets the 10^9 mark, and the
    // plain letters 1 and 10 follow without marks; 0 writes nothing at all.
    for (const auto& [n, expected] : cases) {
        RecordingWriter writer;
        WriteTitlo(n, writer);
        EXPECT_EQ(writer.log, expected) << n;
    }
}

TEST(TitloConversion, RejectsNumbersOutsideTwelveDigits) {
    RecordingWriter writer;
    EXPECT_THROW(WriteTitlo(-1, writer), std::out_of_range);
    EXPECT_THROW(WriteTitlo(TitloMaxNumber + 1, writer), std::out_of_range);
    // The range is checked before the writer is called, so a rejected number leaves the log empty.
    EXPECT_TRUE(writer.log.empty());
}

// TitloDigits keeps only the digits. TitloNumber reads empty as 0 and allows leading zeros past
// twelve characters. It rejects thirteen significant digits as out of range and any non-digit as
// an invalid argument.
TEST(TitloInput, DigitsAndNumbers) {
    EXPECT_EQ(TitloDigits("1 000,5 руб."), "10005");
    EXPECT_EQ(TitloDigits(u"№ 12–3"), u"123");
    EXPECT_EQ(TitloNumber(""), 0);
    EXPECT_EQ(TitloNumber("000000000000000007"), 7);
    EXPECT_EQ(TitloNumber(u"999999999999"), TitloMaxNumber);
    EXPECT_THROW(TitloNumber("1000000000000"), std::out_of_range);
    EXPECT_THROW(TitloNumber("12a"), std::invalid_argument);
}

TEST(TitloMarksTest, CapacityAndLookup) {
    TitloMarks marks;
    // Ten marks fill the capacity; the eleventh Add fails the assertion.
    for (int i = 0; i < 10; ++i) marks.Add(10 + i);
    EXPECT_THROW(marks.Add(1000), AssertionFailure);
    EXPECT_EQ(marks.Of(1), 10);
    EXPECT_EQ(marks.Of(10), 19);
    EXPECT_EQ(marks.Of(13), 0);
    // Of counts positions from 1, answers 0 past the marks added, and throws for position 0.
    EXPECT_THROW(marks.Of(0), std::out_of_range);
    marks.Clear();
    EXPECT_EQ(marks.Of(1), 0);
}

// ---- invariants over many numbers ----

std::int32_t ValueOf(char16_t letter) {
    // Linear search by letter, giving -1 for a character outside the table, which then fails the
    // range checks in OrdinaryValue and ReadBack.
    for (const TTitloChar& entry : TitloChars)
        if (entry.bukva == letter) return entry.znachebie;
    return -1;
}

// The value of an ordinary numeral 1..999 written by the rules (hundreds, then tens and units,
// 11..19 units first); -1 when the letters break them.
std::int64_t OrdinaryValue(const std::vector<std::int32_t>& v) {
    std::size_t i = 0;
    std::int64_t total = 0;
    // At most one hundreds letter, and only at the front.
    if (i < v.size() && v[i] >= 100) total += v[i++];
    const std::size_t rest = v.size() - i;
    auto unit = [](std::int32_t x) { return x >= 1 && x <= 9; };
    auto ten = [](std::int32_t x) { return x >= 20 && x <= 90 && x % 10 == 0; };
    if (rest == 1 && (unit(v[i]) || v[i] == 10 || ten(v[i]))) return total + v[i];
    // Teens are unit then I: {100, 1, 10} reads 100 + 10 + 1 = 111.
    if (rest == 2 && unit(v[i]) && v[i + 1] == 10) return total + 10 + v[i];
    if (rest == 2 && ten(v[i]) && unit(v[i + 1])) return total + v[i] + v[i + 1];
    // Hundreds alone, as {400}; an empty list falls through to -1 because total stays 0.
    if (rest == 0 && total > 0) return total;
    return -1;
}

// Stores the rule's name and returns -1 so a check can report and return in one statement.
std::int64_t Broken(std::string& why, const char* rule) {
    why = rule;
    return -1;
}

// Reads a numeral back into its number, checking every rule of the letter line, the marks and
// the reading on the way; on a broken rule returns -1 and says which in `why`.
std::int64_t ReadBack(const TitloNumeral& nm, std::string& why) {
    const std::u16string& s = nm.letters;
    const std::int32_t size = nm.marks.bolshieSize;
    if (s.size() > 13) return Broken(why, "more than 13 characters");
    // Every marked character is also a letter of the line, and there are at most ten marks.
    if (size > 10 || size > static_cast<std::int32_t>(s.size())) return Broken(why, "marks do not fit the letters");
    if (nm.reading.size() != s.size()) return Broken(why, "reading lines differ from letters");

    std::size_t k = 0;
    std::vector<std::int32_t> count, plain;
    while (k < s.size() && nm.marks.Of(k + 1) == TitloMarkCount) count.push_back(ValueOf(s[k++]));
    std::int64_t total = 0;
    // Leading letters with the count mark must be followed by the sign with the 10^9 mark. An
    // absent count means one, as in "Ы" for 1 000 000 000.
    if (k < s.size() && nm.marks.Of(k + 1) == TitloMarkBillion) {
        if (s[k] != TitloBillionSign) return Broken(why, "10^9 mark on a letter");
        const std::int64_t c = count.empty() ? 1 : OrdinaryValue(count);
        // A count of exactly one written as a letter is rejected, since one 10^9 is the bare sign.
        if (c < 1 || (c == 1 && !count.empty())) return Broken(why, "bad count of 10^9");
        if (!nm.reading[k].text.starts_with(std::to_string(c) + " Тьматём(а,ы)")) return Broken(why, "sign reading");
        total += c * 1'000'000'000;
        ++k;
    } else if (!count.empty()) {
        return Broken(why, "count letters without the sign");
    }
    // Starting from the 10^9 mark makes the position marks strictly decrease below it and stop at
    // the thousand mark; 87 050 000 reads 8·10^7 + 7·10^6 + 5·10^4.
    std::int32_t lastPosition = TitloMarkBillion;
    for (; k < static_cast<std::size_t>(size); ++k) {
        const std::int32_t mark = nm.marks.Of(k + 1), d = ValueOf(s[k]);
        if (mark >= lastPosition || mark < TitloMarkThousand || d < 1 || d > 9)
            return Broken(why, "position letters out of order");
        if (!nm.reading[k].text.starts_with(std::to_string(d) + " ")) return Broken(why, "position reading");
        lastPosition = mark;
        total += static_cast<std::int64_t>(d) * mark;
    }
    // Letters past the last mark form the ordinary part below a thousand.
    for (; k < s.size(); ++k) plain.push_back(ValueOf(s[k]));
    if (!plain.empty()) {
        const std::int64_t p = OrdinaryValue(plain);
        if (p < 0) return Broken(why, "plain letters out of order");
        total += p;
    }
    // Every reading line must name its own letter. Unmarked and count-marked letters must be read
    // by their own value, since position letters and the sign were checked above.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (nm.reading[i].letter != s[i]) return Broken(why, "reading names another letter");
        const std::int32_t mark = nm.marks.Of(static_cast<std::int64_t>(i) + 1);
        if ((mark == 0 || mark == TitloMarkCount) &&
            !nm.reading[i].text.starts_with(std::to_string(ValueOf(s[i])) + " "))
            return Broken(why, "letter reading");
    }
    return total;
}

void ExpectReadsBack(std::int64_t n) {
    const TitloNumeral nm = CollectTitlo(n);
    std::string why;
    const std::int64_t back = ReadBack(nm, why);
    // Reports the number, the value it read back as, the broken rule and the letter line.
    if (back != n) ADD_FAILURE() << n << " reads back as " << back << ": " << why << " (" << Utf8(nm.letters) << ")";
}

TEST(TitloInvariants, DenseSampleReadsBack) {
    // Covers 0..199 999 one by one. Multiples of 1000 below 10^9 then give every mix of the six
    // single-digit positions from 10^3 to 10^8.
    for (std::int64_t n = 0; n < 200'000; ++n) ExpectReadsBack(n);
    // Every combination of the six single-digit positions.
    for (std::int64_t x = 0; x < 1'000'000; ++x) ExpectReadsBack(x * 1000);
    // Every count of 10^9 with a few tails.
    for (std::int64_t c = 0; c < 1000; ++c)
        for (std::int64_t tail : {0LL, 1LL, 11LL, 1000LL, 100'000'000LL, 999'999'999LL})
            ExpectReadsBack(c * 1'000'000'000 + tail);
}

TEST(TitloInvariants, RandomNumbersReadBack) {
    // A fixed seed makes the three million numbers the same on every run.
    std::mt19937_64 random(20240607);
    std::uniform_int_distribution<int> digits(1, 12);
    for (int i = 0; i < 3'000'000; ++i) {
        std::int64_t limit = 1;
        // limit is 10^d for d drawn from 1..12, so short numbers are drawn as often as long ones.
        for (int d = digits(random); d > 0; --d) limit *= 10;
        ExpectReadsBack(std::uniform_int_distribution<std::int64_t>(0, limit - 1)(random));
    }
}

// In the cases the titlo sign follows the next-to-last letter of a plain run, as 123 gives р, к,
// titlo, г, or a lone letter, as in 1. Letters marked 10^5 and up carry their own sign and no
// titlo, as 100000 shows.
TEST(TitloUnicodeTest, ChurchSlavonicForms) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, ""},
        {1, "а҃"},
        {11, "а҃і"},
        {12, "в҃і"},
        {21, "к҃а"},
        {70, "ѻ҃"},
        {123, "рк҃г"},
        {469, "ѵѯ҃ѳ"},
        {786, "ѱп҃ѕ"},
        {800, "ѿ҃"},
        {1000, "҂а҃"},
        {1992, "҂ацч҃в"},
        {15000, "а⃝҂є҃"},
        {100000, "а҈"},
        {1000000, "а҉"},
        {10000000, "а꙰"},
        {100000000, "а꙱"},
        {1000000000, "ꙑ꙲"},
        {2000000000, "в҃ꙑ꙲"},
        {101000000000, "р҃аꙑ꙲"},
        {999999999999, "цч҃ѳꙑ꙲ѳ꙱ѳ꙰ѳ҉ѳ҈ѳ⃝҂ѳцч҃ѳ"},
    };
    // Each number goes through CollectTitlo and then TitloUnicode, and the result is compared with
    // the UTF-8 literal.
    for (const auto& [n, expected] : cases) EXPECT_EQ(TitloUnicode(CollectTitlo(n)), expected) << n;
}

}  // namespace
