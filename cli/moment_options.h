// The moment options every sub-command shares (--date, --time, --winter, --name, --today) and the
// batch line format "YYYY-MM-DD HH:MM:SS winter|summer [NAME ...]".
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "args.h"
#include "work.h"

struct MomentInput {
  CliDate date{};
  CliTime time{};
  bool winter = false;
  std::u16string name;
  std::optional<CliDate> today;      // the day the program treats as today; the clock's when unset
  std::optional<CliTime> todayTime;  // the time of day of "now"; the clock's when unset
};

// The current date and time of the clock, no name, summer time.
MomentInput MomentNow();
// The day the input treats as today.
CliDate TodayOf(const MomentInput& input);
// Fixes "now" for the rest of the run: an unset today and time of day of `input` take the clock's,
// read once (a batch reads the clock and the time zone once, not for every line).
void FixNow(MomentInput& input);

enum class OptionParse { NotMine, Taken, Bad };
// Looks at args[i]: when it is a moment option, takes it (and its value, advancing i) into
// `input`. Bad sets `error` to the Russian message.
OptionParse ParseMomentOption(std::span<const std::string_view> args, std::size_t& i, MomentInput& input,
                              std::string& error);

// Reads the arguments of a command that takes the moment options: those go into `input`, --help
// (or -h) sets `help` and ends the reading, and every other argument goes to `own`, which may take
// a value after it (advancing i) and returns "" or the Russian message. Returns "" or the first
// message.
using OwnOption = std::function<std::string(std::span<const std::string_view> args, std::size_t& i)>;
std::string ParseMomentArguments(std::span<const std::string_view> args, MomentInput& input, bool& help,
                                 const OwnOption& own);

// Reads one batch line into `input` (date, time, flag and name; `today` is kept); returns an error
// text or "".
std::string ParseBatchLine(std::string_view line, MomentInput& input);

// Takes the value after option args[i] (advancing i); nullopt at the end of the arguments.
std::optional<std::string_view> OptionValue(std::span<const std::string_view> args, std::size_t& i);

// The moment of the input.
TSlavDateTime MomentOf(const MomentInput& input);
// The moment of the input and the reference day: today at the time of day of "now" (summer time, no
// name), as the main window takes it.
struct ComputedMoment {
  TSlavDateTime moment;
  TSlavDateTime today;
};
ComputedMoment ComputeInput(const MomentInput& input);
// The reference day alone.
TSlavDateTime ReferenceDayOf(const MomentInput& input);
