// `rovalesh-cli titlo`: a whole number written as Cyrillic numeral letters with the reading of
// every letter, as text or JSON, one number or a batch read from standard input.
#include <charconv>
#include <cstdlib>
#include <string>

#include "args.h"
#include "commands.h"
#include "output.h"
#include "Titlo.h"

namespace {


void AppendJson(std::string& out, std::int64_t number, const TitloNumeral& numeral) {
    out += "{\"number\":";
    AppendJsonInt(out, number);
    out += ",\"letters\":";
    AppendJsonString(out, Utf16ToUtf8(numeral.letters));
    out += ",\"marks\":[";
    for (std::int32_t k = 1; k <= numeral.marks.bolshieSize; ++k) {
        if (k > 1) out.push_back(',');
        AppendJsonInt(out, numeral.marks.Of(k));
    }
    out += "],\"reading\":[";
    bool first = true;
    for (const TitloReadingLine& line : numeral.reading) {
        if (!first) out.push_back(',');
        first = false;
        AppendJsonString(out, TitloReadingText(line));
    }
    out += "],\"unicode\":";
    AppendJsonString(out, TitloUnicode(numeral));
    out.push_back('}');
}

void AppendText(std::string& out, const TitloNumeral& numeral) {
    out += Utf16ToUtf8(numeral.letters);
    out.push_back('\n');
    for (const TitloReadingLine& line : numeral.reading) {
        out += TitloReadingText(line);
        out.push_back('\n');
    }
}

// The number of a text as the window's digit field reads it (every non-digit is dropped), or the
// message that refuses it: no digit at all, zero (which has no letter), more than twelve digits.
std::int64_t NumberOf(std::string_view text, std::string& error) {
    const std::string digits = TitloDigits(text);
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (digits.empty()) {
        error = "в тексте нет цифр";
    } else if (firstSignificant == std::string::npos) {
        error = "у нуля нет буквы: нужно число от 1 до 999 999 999 999";
    } else if (digits.size() - firstSignificant > TitloMaxDigits) {
        error = "число длиннее двенадцати цифр";
    } else {
        return TitloNumber(digits);
    }
    return -1;
}

int RunBatch(std::FILE* in, std::FILE* out) {
    return RunJsonBatch(in, out, [](std::string_view line, std::string& json) -> std::string {
        std::string error;
        const std::int64_t n = NumberOf(line, error);
        if (n < 0) return error;
        AppendJson(json, n, CollectTitlo(n));
        return {};
    });
}

const char* kUsage =
    "использование: rovalesh-cli titlo ТЕКСТ [--json]\n"
    "               rovalesh-cli titlo --batch  (по ТЕКСТУ в строке со стандартного ввода, ответ в JSON)\n"
    "ТЕКСТ — число до 999 999 999 999; все знаки, кроме цифр, отбрасываются.\n";

}  // namespace

int RunTitloCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err) {
    bool json = false, batch = false, haveText = false;
    std::string text;
    auto fail = [err](const std::string& message) { return CliFail(err, "titlo", message); };
    for (const std::string_view a : args) {
        if (a == "--json") { json = true; continue; }
        if (a == "--batch") { batch = true; continue; }
        if (a == "--help" || a == "-h") { std::fputs(kUsage, out); return 0; }
        if (a.starts_with("--")) return fail("неизвестный параметр: " + std::string(a));
        // "15 000" typed without quotes arrives as two words; they are one number.
        if (haveText) text.push_back(' ');
        text += a;
        haveText = true;
    }
    if (batch) {
        if (haveText) return fail("с --batch числа читаются со стандартного ввода, а не из параметров");
        return RunBatch(in, out);
    }
    if (!haveText) return fail("нужно число, например: rovalesh-cli titlo 1992");
    std::string error;
    const std::int64_t n = NumberOf(text, error);
    if (n < 0) return fail(error + ": " + text);
    const TitloNumeral numeral = CollectTitlo(n);
    std::string result;
    if (json) {
        AppendJson(result, n, numeral);
        result.push_back('\n');
    } else {
        AppendText(result, numeral);
    }
    return WriteOutput(out, result) ? 0 : 1;
}
