// Parsing of command-line dates, times and names, and JSON string output.
#include "args.h"

#include <QLocale>
#include <QString>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "system_errors.h"
#include "work.h"
#include "TextViews.h"
#include "utf.h"

namespace {
// Accepts exactly `count` ASCII digits, with no sign or space: "07" with count 2 gives 7, while
// "7" gives nullopt. Callers pass at most 4, so the value cannot overflow.
std::optional<std::int32_t> Digits(std::string_view s, std::size_t count) {
    if (s.size() != count) return std::nullopt;
    std::int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// 1900 is not leap (divisible by 100), but 2000 is (divisible by 400).
bool IsGregorianLeap(std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

std::optional<CliDate> ParseCliDate(std::string_view text) {
    // Separators sit at fixed positions, so "2021-9-25" (length 9) is rejected.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto y = Digits(text.substr(0, 4), 4), m = Digits(text.substr(5, 2), 2), d = Digits(text.substr(8, 2), 2);
    // Year 0000 is refused. Four digits cap the year at 9999.
    if (!y || !m || !d || *y < 1 || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
    static constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024-02-29 gets limit 29 and passes, while 2023-02-29 gets 28 and fails.
    const std::int32_t limit = days[*m - 1] + (*m == 2 && IsGregorianLeap(*y) ? 1 : 0);
    if (*d > limit) return std::nullopt;
    return CliDate{*y, *m, *d};
}

std::optional<CliTime> ParseCliTime(std::string_view text) {
    if (text.size() != 5 && text.size() != 8) return std::nullopt;
    if (text[2] != ':' || (text.size() == 8 && text[5] != ':')) return std::nullopt;
    auto h = Digits(text.substr(0, 2), 2), m = Digits(text.substr(3, 2), 2);
    // Starts at 0 so the "HH:MM" form yields zero seconds.
    std::optional<std::int32_t> s = 0;
    if (text.size() == 8) s = Digits(text.substr(6, 2), 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return CliTime{*h, *m, *s};
}

namespace {
// Whether every letter of `text` lies in the basic Latin and Cyrillic blocks (beyond them the
// locale's full case rules are needed).
bool SimpleLetters(std::u16string_view text) {
    // Below 0x80 is ASCII; 0x400..0x45F is the basic Cyrillic block.
    for (const char16_t ch : text)
        if (ch >= 0x80 && (ch < 0x400 || ch > 0x45F)) return false;
    return true;
}
}  // namespace

std::u16string FilterCliName(std::string_view utf8) {
    std::u16string text = Utf8ToUtf16(utf8);
    if (SimpleLetters(text)) {
        for (char16_t& ch : text) {
            // Latin a..z and Cyrillic 0x430..0x44F drop by 0x20 to their capitals, while
            // 0x450..0x45F drop by 0x50, e.g. ё 0x451 becomes Ё 0x401.
            if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 0x20);
            else if (ch >= 0x430 && ch <= 0x44F) ch = static_cast<char16_t>(ch - 0x20);
            else if (ch >= 0x450 && ch <= 0x45F) ch = static_cast<char16_t>(ch - 0x50);
        }
    } else {
        // Any other letter takes Qt's full upper-casing under Russian locale rules.
        const QString upper = QLocale(QLocale::Russian, QLocale::Russia)
                                  .toUpper(QString::fromStdU16String(text));
        text.assign(Utf16View(upper));
    }
    return FilterNameLetters(text);
}


void AppendJsonString(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The unsigned cast keeps bytes ≥ 0x80, negative as signed char, from counting as
            // control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void AppendJsonInt(std::string& out, std::int64_t value) {
    // 24 bytes hold the longest int64, "-9223372036854775808" (20 characters).
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

int RunJsonBatch(std::FILE* in, std::FILE* out, const BatchLineConverter& convert) {
    // Output goes out in chunks once the buffer passes 1 MiB less 4 KiB.
    constexpr std::size_t kFlushAt = (1 << 20) - 4096;
    std::string buffer;
    buffer.reserve(1 << 20);
    bool anyFailed = false;
    std::int64_t lineNo = 0;
    char* raw = nullptr;
    std::size_t cap = 0;
    ssize_t len;
    // POSIX getline grows `raw` as needed; it is reused for every line and freed on both exit
    // paths.
    while ((len = getline(&raw, &cap, in)) >= 0) {
        ++lineNo;
        std::string_view line(raw, static_cast<std::size_t>(len));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        // A blank line (an empty last line, a gap between groups) asks for nothing.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        // The mark lets a failing conversion's partial output be cut off.
        const std::size_t mark = buffer.size();
        const std::string error = convert(line, buffer);
        if (!error.empty()) {
            anyFailed = true;
            buffer.resize(mark);  // drop whatever a failing line had begun to write
            buffer += "{\"line\":";
            AppendJsonInt(buffer, lineNo);
            buffer += ",\"error\":";
            AppendJsonString(buffer, error);
            buffer.push_back('}');
        }
        // Every non-blank line, converted or failed, ends with exactly one newline.
        buffer.push_back('\n');
        if (buffer.size() > kFlushAt) {
            // A failed write stops reading at once and returns 1.
            if (!WriteOutput(out, buffer)) {
                std::free(raw);
                return 1;
            }
            buffer.clear();
        }
    }
    std::free(raw);
    // Writes what remains; an empty buffer only checks the stream's error flag.
    if (!WriteOutput(out, buffer)) return 1;
    return anyFailed ? 1 : 0;
}

namespace {
// The reason of the first write to fail, kept for the message at the end.
int firstWriteError = 0;
}  // namespace

bool WriteOutput(std::FILE* out, std::string_view text) {
    if (text.empty()) return !std::ferror(out);
    // Cleared so a stale errno from earlier calls is not blamed for this write.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && !std::ferror(out)) return true;
    // Only the first failure is kept; EIO stands in when fwrite set no errno.
    if (firstWriteError == 0) firstWriteError = errno != 0 ? errno : EIO;
    return false;
}

bool OutputWriteFailed() { return firstWriteError != 0; }

bool FinishOutput(std::FILE* out, std::FILE* err) {
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    // A flush failure is recorded only if no earlier write failed, so the message names the first
    // cause.
    if (!flushed && firstWriteError == 0) firstWriteError = errno != 0 ? errno : EIO;
    if (flushed && !std::ferror(out)) return true;
    const std::string reason = RussianSystemError(firstWriteError != 0 ? firstWriteError : EIO);
    std::fprintf(err, "rovalesh-cli: результат не записан: %s\n", reason.c_str());
    return false;
}
