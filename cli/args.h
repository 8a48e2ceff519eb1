// Small parsers shared by the command-line sub-commands: dates, times, names and JSON output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include "utf.h"  // Utf16ToUtf8 for the commands

struct CliDate {
    std::int32_t year, month, day;
};
struct CliTime {
    std::int32_t hour, minute, second;
};

// "YYYY-MM-DD", a real date of the Gregorian calendar with years 1..9999; nullopt otherwise.
std::optional<CliDate> ParseCliDate(std::string_view text);
// "HH:MM:SS" or "HH:MM" within 00:00:00..23:59:59; nullopt otherwise.
std::optional<CliTime> ParseCliTime(std::string_view text);
// The name as the main window's name field keeps it: upper case (Russian rules), then only the
// letters of the name alphabet and spaces. Invalid UTF-8 bytes are dropped.
std::u16string FilterCliName(std::string_view utf8);
// Appends text as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view utf8);
// Appends a decimal integer.
void AppendJsonInt(std::string& out, std::int64_t value);

// Writes `text` to `out`; false when it was not written whole (a full disk, a closed output).
bool WriteOutput(std::FILE* out, std::string_view text);
// Flushes `out` and checks that everything written to it arrived; otherwise tells why on `err`
// ("rovalesh-cli: результат не записан: на диске нет свободного места") and returns false.
bool FinishOutput(std::FILE* out, std::FILE* err);
// Whether a write through WriteOutput has failed (its command leaves the message to FinishOutput).
bool OutputWriteFailed();

// Converts one batch line (without its line end) by appending its JSON object to `json`; returns
// "" on success or the error text for the line.
using BatchLineConverter = std::function<std::string(std::string_view line, std::string& json)>;
// Reads `in` line by line and writes one JSON object per line to `out`, in order (blank lines are
// skipped, their numbers still counted): the converted
// line, or {"line": N, "error": "..."}. Output is buffered. Returns 1 when any line failed or the
// output could not be written (reading stops then), else 0.
int RunJsonBatch(std::FILE* in, std::FILE* out, const BatchLineConverter& convert);
