// Unit `titlo`, the part without a display: the table of Cyrillic numeral letters and the
// conversion of a whole number 0..999 999 999 999 into numeral letters, their marks of large
// positions and the reading that names every letter. Plain C++20; the window and the picture
// (TitloForm.h, TitloPicture.h) and rovalesh-cli are built on it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "work.h"

// One numeral letter. `bukva` is the character written into the letter line; the font "Slav49"
// draws it as the Slavonic letter (several Slavonic letters live under Latin code points there).
struct TTitloChar {
    char16_t bukva;
    std::string_view name;  // the number's ordinary name
    std::string_view sloj;  // the second name, shown in brackets in the reading
    std::int32_t znachebie;
};

// The 27 letters: units 1..9, tens 10..90, hundreds 100..900, in this order.
extern const Table1<TTitloChar, 27> TitloChars;

// Closes the count of 10^9; it has no value of its own and is not in TitloChars.
inline constexpr char16_t TitloBillionSign = u'Ы';
inline constexpr std::int64_t TitloMaxNumber = 999'999'999'999;
inline constexpr std::int32_t TitloMaxDigits = 12;

// Mark values: what a character of the letter line stands for besides its own value.
inline constexpr std::int32_t TitloMarkCount = 10;        // a letter of the count of 10^9
inline constexpr std::int32_t TitloMarkThousand = 1000;   // digit of 10^3 (тысяча)
inline constexpr std::int32_t TitloMarkTma = 10000;       // digit of 10^4 (тьма)
inline constexpr std::int32_t TitloMarkLegion = 100000;   // digit of 10^5 (легион)
inline constexpr std::int32_t TitloMarkLeodr = 1000000;   // digit of 10^6 (леодр)
inline constexpr std::int32_t TitloMarkVran = 10000000;   // digit of 10^7 (вран)
inline constexpr std::int32_t TitloMarkKoloda = 100000000;  // digit of 10^8 (колода)
inline constexpr std::int32_t TitloMarkBillion = 1000000000;  // the sign "Ы"

// Index 1..27 of the first letter whose value is `value`; 0 when no letter has it.
std::int32_t FindTitloChar(std::int32_t value);

// Appends to `letters` the first letter whose value is n; with no such letter nothing changes.
void Stavim(std::u16string& letters, std::int32_t n);

// The marks of one letter line: entry k belongs to the k-th character; characters after
// `bolshieSize` are plain letters. At most 10 characters carry a mark (3 letters of the count of
// 10^9, the sign and 6 position letters).
struct TitloMarks {
    std::array<std::int32_t, 10> bolshie{};  // bolshie[k - 1] is entry k
    std::int32_t bolshieSize = 0;            // [0, 10]

    // Entry k (1..10) when k <= bolshieSize, 0 for a plain letter after the marked ones;
    // k < 1 throws std::out_of_range.
    std::int32_t Of(std::int64_t k) const;
    // Marks the next character; an eleventh mark breaks the capacity and throws AssertionFailure.
    void Add(std::int32_t mark);
    void Clear() { bolshieSize = 0; }

    friend bool operator==(const TitloMarks& a, const TitloMarks& b) {
        return a.bolshieSize == b.bolshieSize &&
               std::equal(a.bolshie.begin(), a.bolshie.begin() + a.bolshieSize, b.bolshie.begin());
    }
};

// One line of the reading: shown as the letter, " - " and `text`, e.g. "А - 1 Единица(Един)".
struct TitloReadingLine {
    char16_t letter;
    std::string text;  // UTF-8

    friend bool operator==(const TitloReadingLine&, const TitloReadingLine&) = default;
};

// The whole reading line in UTF-8: letter + " - " + text.
std::string TitloReadingText(const TitloReadingLine& line);

// Receives a conversion step by step, in writing order: for every character first its mark (if
// it has one), then the character, then its reading line. The window appends to its fields
// through it, so its picture follows every letter; CollectTitlo below keeps the result.
class TitloWriter {
public:
    virtual ~TitloWriter() = default;
    // The character written next carries `mark`.
    virtual void Mark(std::int32_t mark) = 0;
    // Write the letter whose value is `value` (one of the TitloChars values).
    virtual void Letter(std::int32_t value) = 0;
    // Write the sign "Ы" that closes the count of 10^9.
    virtual void BillionSign() = 0;
    virtual void Reading(const TitloReadingLine& line) = 0;
};

// Writes the numeral of n (0..TitloMaxNumber; 0 writes nothing); other n throw std::out_of_range.
void WriteTitlo(std::int64_t n, TitloWriter& out);

// The numeral of a number as the window holds it after a conversion.
struct TitloNumeral {
    std::u16string letters;
    TitloMarks marks;
    std::vector<TitloReadingLine> reading;
};

TitloNumeral CollectTitlo(std::int64_t n);

// The digits 0..9 of `text` in their order; everything else is dropped. Works on UTF-8 and on
// UTF-16, since no byte or unit of another character is a digit.
std::string TitloDigits(std::string_view text);
std::u16string TitloDigits(std::u16string_view text);

// The number written by `digits` ("" counts as 0; leading zeros are allowed); throws
// std::invalid_argument for a non-digit and std::out_of_range above TitloMaxNumber.
std::int64_t TitloNumber(std::string_view digits);
std::int64_t TitloNumber(std::u16string_view digits);

// The numeral in Unicode Church Slavonic letters (UTF-8), to be pasted into any document:
// lower-case numeral letters (ѕ 6, ѳ 9, і 10, ѯ 60, ѻ 70, ч 90, ѵ 400, ѱ 700, ѿ 800, ...); the
// titlo U+0483 over the count of 10^9 and over the plain letters at the end, set over the
// second letter from the end of its group (в҃і 12, рк҃г 123) or over a lone letter (р҃ 100),
// and over a closing thousands letter when no plain letter follows (҂а҃ 1000); the thousands
// sign U+0482 before a thousands letter; the encircling signs after the letter they surround:
// U+20DD ring 10^4, U+0488 dotted ring 10^5, U+0489 ring of hooks 10^6, U+A670 10^7,
// U+A671 10^8 and U+A672 around the sign ꙑ (U+A651) of 10^9. The dots before and after the
// number belong to the picture and are left out. An empty line gives "".
std::string TitloUnicode(const TitloNumeral& numeral);
