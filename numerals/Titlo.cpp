// The numeral letter table, the conversion of a number into letters, marks and reading lines,
// and the plain-Unicode form of a numeral.
#include "Titlo.h"
#include "utf.h"

#include <charconv>
#include <stdexcept>

// FindTitloChar reads the 27 entries at indices 1 to 27: the units 1 to 9, the tens 10 to 90 and
// the hundreds 100 to 900, each with its letter, two reading words and its value.
const Table1<TTitloChar, 27> TitloChars{{{
    {u'\u0410', "Единица", "Един", 1},
    {u'\u0412', "Два", "Два", 2},
    {u'\u0413', "Три", "Три", 3},
    {u'\u0414', "Четыре", "Четыре", 4},
    {u'\u0415', "Пять", "Пять", 5},
    {u'\u0053', "Шесть", "Шесть", 6},
    {u'\u005A', "Семь", "Семь", 7},
    {u'\u0418', "Восемь", "Осемь", 8},
    {u'\u0047', "Девять", "Девять", 9},
    {u'\u0049', "Десять", "Един", 10},
    {u'\u041A', "Двадцать", "Двудесять", 20},
    {u'\u041B', "Тридцать", "Ворокъ", 30},
    {u'\u041C', "Сорок", "Сорок", 40},
    {u'\u041D', "Пятьдесят", "Пятьдесят", 50},
    {u'\u004B', "Шестьдесят", "Шестьдесят", 60},
    {u'\u041E', "Семьдесят", "Семьдесят", 70},
    {u'\u041F', "Осемьдесят", "Осемьдесят", 80},
    {u'\u0059', "Девяносто", "Девяносто", 90},
    {u'\u0420', "Сто", "Едина сотня", 100},
    {u'\u0421', "Двести", "Две сотни", 200},
    {u'\u0422', "Тристо", "Три сотни", 300},
    {u'\u0423', "Четыресто", "Четыре сотни", 400},
    {u'\u0424', "Пятьсот", "Пять сотен", 500},
    {u'\u0425', "Шестьсот", "Шесть сотен", 600},
    {u'\u0050', "Семьсот", "Семь сотен", 700},
    {u'\u0057', "Восемьсот", "Восемь сотен", 800},
    {u'\u0426', "Девятьсот", "Девять сотен", 900},
}}};

// A linear search by value: 30 gives 12 and 100 gives 19, while a value without a letter, such as
// 11, gives 0.
std::int32_t FindTitloChar(std::int32_t value) {
    for (std::int32_t i = 1; i <= TitloChars.size(); ++i)
        if (TitloChars[i].znachebie == value) return i;
    return 0;
}

void Stavim(std::u16string& letters, std::int32_t n) {
    // A value with no letter adds nothing to the line.
    if (const std::int32_t i = FindTitloChar(n); i > 0) letters.push_back(TitloChars[i].bukva);
}

std::int32_t TitloMarks::Of(std::int64_t k) const {
    // Letter numbers start at 1; letters past the marked ones read as 0, that is, unmarked.
    if (k < 1) throw std::out_of_range("Номер буквы " + std::to_string(k) + " меньше 1");
    return k <= bolshieSize ? bolshie[static_cast<std::size_t>(k - 1)] : 0;
}

void TitloMarks::Add(std::int32_t mark) {
    // Marks go into a fixed array; the assertion stops a write past its end.
    CoreAssert(bolshieSize < static_cast<std::int32_t>(bolshie.size()));
    bolshie[static_cast<std::size_t>(bolshieSize++)] = mark;
}

namespace {

void AppendNumber(std::string& out, std::int64_t v) {
    char buf[24];
    // An int64 takes at most 20 characters, so 24 always holds it and the result needs no error
    // check.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// The word of a single-digit position P = 10^3..10^8 in its reading line.
std::string_view PositionWord(std::int32_t position) {
    // The marks double as the powers of ten 10^3 to 10^8, which is what the loop of WriteTitlo
    // passes.
    switch (position) {
    case TitloMarkKoloda: return " Колод(а,ы)";
    case TitloMarkVran: return " Вран(Ворон)(а,ов)";
    case TitloMarkLeodr: return " Леодръ(а,ов)";
    case TitloMarkLegion: return " Легион(а,ов)";
    case TitloMarkTma: return " тьма(ы)";
    case TitloMarkThousand: return " тысяч(а,и)";
    }
    throw std::out_of_range("Нет разряда " + std::to_string(position));
}

// Writes the letter of `value` with its own reading line ("300 Тристо(Три сотни)(а,и,ы)"),
// marked when mark != 0.
void WriteValueLetter(TitloWriter& out, std::int32_t value, std::int32_t mark) {
    const TTitloChar& entry = TitloChars[FindTitloChar(value)];
    if (mark != 0) out.Mark(mark);
    out.Letter(value);
    TitloReadingLine line{entry.bukva, {}};
    line.text.reserve(48);
    AppendNumber(line.text, value);
    line.text += ' ';
    line.text += entry.name;
    line.text += '(';
    line.text += entry.sloj;
    line.text += ')';
    // Only hundreds get the plural endings: 20 reads "20 Двадцать(Двудесять)", 300 reads "300
    // Тристо(Три сотни)(а,и,ы)".
    if (value >= 100) line.text += "(а,и,ы)";
    out.Reading(line);
}

// An ordinary numeral of m in 0..99; 11..19 are written units first, as they are spoken.
void WriteOrdinary(TitloWriter& out, std::int64_t m, std::int32_t mark) {
    // 7 gives one letter, 15 gives 5 then 10, 42 gives 40 then 2, and 30 gives 30 alone.
    const auto v = static_cast<std::int32_t>(m);  // [0, 99]
    if (v == 0) return;
    if (v <= 10) {
        WriteValueLetter(out, v, mark);
    } else if (v < 20) {
        WriteValueLetter(out, v % 10, mark);
        WriteValueLetter(out, 10, mark);
    } else {
        WriteValueLetter(out, v / 10 * 10, mark);
        if (v % 10 != 0) WriteValueLetter(out, v % 10, mark);
    }
}

}  // namespace

std::string TitloReadingText(const TitloReadingLine& line) {
    std::string out;
    out.reserve(line.text.size() + 6);
    // The line reads as the letter, " - ", then the text; the letter is encoded to UTF-8 first.
    AppendUtf8(out, line.letter);
    out += " - ";
    out += line.text;
    return out;
}

void WriteTitlo(std::int64_t n, TitloWriter& out) {
    if (n < 0 || n > TitloMaxNumber)
        throw std::out_of_range("Число " + std::to_string(n) + " вне пределов 0..999999999999");
    // Zero is in range but has no letters, so nothing is written.
    if (n < 1) return;

    // For 2,500,000,000 the count 2 is written marked as a count, then the billion sign with the
    // reading "2 Тьматём(а,ы)", leaving 500,000,000. For exactly 1,000,000,000 the sign alone is
    // written; for 101,000,000,000 the letters of 100 and 1 precede it.
    if (n >= 1'000'000'000) {
        const std::int64_t count = n / 1'000'000'000;  // [1, 999]
        std::int64_t b = count;
        bool hundredsWritten = false;
        if (b >= 100) {
            WriteValueLetter(out, static_cast<std::int32_t>(b / 100 * 100), TitloMarkCount);
            b %= 100;
            hundredsWritten = true;
        }
        // A lone count of one is carried by the sign itself; after a hundreds letter it is written.
        if (!(b == 1 && !hundredsWritten)) WriteOrdinary(out, b, TitloMarkCount);
        out.Mark(TitloMarkBillion);
        out.BillionSign();
        TitloReadingLine line{TitloBillionSign, {}};
        AppendNumber(line.text, count);
        line.text += " Тьматём(а,ы)";
        out.Reading(line);
        n %= 1'000'000'000;
    }

    // Here n is below 10^9, so each position from 10^8 down to 10^3 holds one digit; a zero digit
    // is skipped. 500,000,000 gives the marked letter of 5 with " Колод(а,ы)".
    for (std::int32_t position = TitloMarkKoloda; position >= TitloMarkThousand; position /= 10) {
        if (n < position) continue;
        const auto d = static_cast<std::int32_t>(n / position);  // [1, 9]
        out.Mark(position);
        out.Letter(d);
        TitloReadingLine line{TitloChars[FindTitloChar(d)].bukva, {}};
        AppendNumber(line.text, d);
        line.text += PositionWord(position);
        out.Reading(line);
        n %= position;
    }

    // What remains below 1000 is written without marks.
    if (n >= 100) {
        WriteValueLetter(out, static_cast<std::int32_t>(n / 100 * 100), 0);
        n %= 100;
    }
    WriteOrdinary(out, n, 0);
}

namespace {
// Each marked letter adds its mark just before the letter, and all marked letters come before the
// unmarked ones, so mark k belongs to letter k; TitloUnicode relies on this.
class CollectingWriter final : public TitloWriter {
public:
    explicit CollectingWriter(TitloNumeral& result) : result_(result) {}
    void Mark(std::int32_t mark) override { result_.marks.Add(mark); }
    void Letter(std::int32_t value) override { Stavim(result_.letters, value); }
    void BillionSign() override { result_.letters.push_back(TitloBillionSign); }
    void Reading(const TitloReadingLine& line) override { result_.reading.push_back(line); }

private:
    TitloNumeral& result_;
};
}  // namespace

TitloNumeral CollectTitlo(std::int64_t n) {
    TitloNumeral result;
    CollectingWriter writer(result);
    WriteTitlo(n, writer);
    return result;
}

namespace {
template <class Char>
std::basic_string<Char> KeepDigits(std::basic_string_view<Char> text) {
    // Everything but the ASCII digits is dropped: "1 234-5" gives "12345".
    std::basic_string<Char> digits;
    for (Char c : text)
        if (c >= Char('0') && c <= Char('9')) digits.push_back(c);
    return digits;
}

template <class Char>
std::int64_t ParseDigits(std::basic_string_view<Char> digits) {
    std::int64_t n = 0;
    for (Char c : digits) {
        if (c < Char('0') || c > Char('9')) throw std::invalid_argument("В записи числа не только цифры");
        // The bound is checked after each digit, so n is at most 999,999,999,999 before the next
        // multiply and can never overflow. Empty input gives 0.
        n = n * 10 + (c - Char('0'));
        if (n > TitloMaxNumber) throw std::out_of_range("Число длиннее двенадцати цифр");
    }
    return n;
}
}  // namespace

std::string TitloDigits(std::string_view text) { return KeepDigits(text); }
std::u16string TitloDigits(std::u16string_view text) { return KeepDigits(text); }
std::int64_t TitloNumber(std::string_view digits) { return ParseDigits(digits); }
std::int64_t TitloNumber(std::u16string_view digits) { return ParseDigits(digits); }

namespace {

// The Church Slavonic numeral letter a character of the letter line stands for.
char32_t SlavonicLetter(char16_t c) {
    switch (c) {
    case u'А': return U'а';
    case u'В': return U'в';
    case u'Г': return U'г';
    case u'Д': return U'д';
    case u'Е': return U'\u0454';  // є, wide est
    case u'S': return U'\u0455';  // ѕ, dzelo
    case u'Z': return U'з';
    case u'И': return U'и';
    case u'G': return U'\u0473';  // ѳ, fita
    case u'I': return U'\u0456';  // і, decimal i
    case u'К': return U'к';
    case u'Л': return U'л';
    case u'М': return U'м';
    case u'Н': return U'н';
    case u'K': return U'\u046F';  // ѯ, ksi
    case u'О': return U'\u047B';  // ѻ, round omega, the "о" of numerals
    case u'П': return U'п';
    case u'Y': return U'ч';
    case u'Р': return U'р';
    case u'С': return U'с';
    case u'Т': return U'т';
    case u'У': return U'\u0475';  // ѵ, izhitsa: 400 in Church Slavonic numbering
    case u'Ф': return U'ф';
    case u'Х': return U'х';
    case u'P': return U'\u0471';  // ѱ, psi
    case u'W': return U'\u047F';  // ѿ, ot
    case u'Ц': return U'ц';
    case TitloBillionSign: return U'\uA651';  // ꙑ, yery with back yer
    }
    // Any character not listed is passed through unchanged.
    return c;
}

// The enclosing sign that follows a letter of a large position, or 0.
char32_t EnclosingSign(std::int32_t mark) {
    // The thousand and count marks have no enclosing sign; they are shown by the thousands sign
    // and by the titlo.
    switch (mark) {
    case TitloMarkTma: return U'\u20DD';
    case TitloMarkLegion: return U'\u0488';
    case TitloMarkLeodr: return U'\u0489';
    case TitloMarkVran: return U'\uA670';
    case TitloMarkKoloda: return U'\uA671';
    case TitloMarkBillion: return U'\uA672';
    }
    return 0;
}

// Where a group of `size` letters starting at `start` takes its titlo: over the second letter
// from the end, or over a lone letter.
std::size_t TitloPlace(std::size_t start, std::size_t size) { return start + (size >= 2 ? size - 2 : 0); }

}  // namespace

std::string TitloUnicode(const TitloNumeral& numeral) {
    const std::u16string& letters = numeral.letters;
    const TitloMarks& marks = numeral.marks;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The count letters are those at the start marked TitloMarkCount; the unmarked letters start
    // after the last marked one.
    std::size_t countSize = 0;
    while (countSize < letters.size() && marks.Of(static_cast<std::int64_t>(countSize) + 1) == TitloMarkCount)
        ++countSize;
    const std::size_t plainStart = std::min(letters.size(), static_cast<std::size_t>(marks.bolshieSize));

    // The count group gets its own titlo: over the first of two count letters, over the middle of
    // three, over a lone one.
    const std::size_t countTitlo = countSize > 0 ? TitloPlace(0, countSize) : kNone;
    std::size_t plainTitlo = kNone;
    // Without unmarked letters, a titlo is put only over a last letter of the thousands position:
    // 5000 gives one letter, and the titlo goes over it.
    if (letters.size() > plainStart)
        plainTitlo = TitloPlace(plainStart, letters.size() - plainStart);
    else if (!letters.empty() && marks.Of(static_cast<std::int64_t>(letters.size())) == TitloMarkThousand)
        plainTitlo = letters.size() - 1;

    std::string out;
    out.reserve(letters.size() * 6);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::int32_t mark = marks.Of(static_cast<std::int64_t>(i) + 1);
        // Each letter may get, in this order, the Cyrillic thousands sign before it, then its
        // enclosing sign and the combining titlo after it.
        if (mark == TitloMarkThousand) AppendUtf8(out, U'\u0482');
        AppendUtf8(out, SlavonicLetter(letters[i]));
        if (const char32_t sign = EnclosingSign(mark)) AppendUtf8(out, sign);
        if (i == countTitlo || i == plainTitlo) AppendUtf8(out, U'\u0483');
    }
    return out;
}
