// Parsing of the shared moment options and of batch lines.
#include "moment_options.h"

#include <QDateTime>

// The other fields keep their defaults: summer time, no name and no fixed "today".
MomentInput MomentNow() {
  const QDateTime now = QDateTime::currentDateTime();
  MomentInput input;
  input.date = {now.date().year(), now.date().month(), now.date().day()};
  input.time = {now.time().hour(), now.time().minute(), now.time().second()};
  return input;
}

// Reads the clock at each call when --today is unset.
CliDate TodayOf(const MomentInput& input) {
  if (input.today) return *input.today;
  const QDate d = QDate::currentDate();
  return {d.year(), d.month(), d.day()};
}

// Reads the clock only when a part is missing, and reads it once for both parts, so the day and
// time come from the same instant. A part already set keeps its value; with "--today 2026-03-01"
// alone, only todayTime is taken from the clock.
void FixNow(MomentInput& input) {
  if (input.today && input.todayTime) return;
  const QDateTime now = QDateTime::currentDateTime();
  if (!input.today) input.today = CliDate{now.date().year(), now.date().month(), now.date().day()};
  if (!input.todayTime) input.todayTime = CliTime{now.time().hour(), now.time().minute(), now.time().second()};
}

// Advances i only when a value exists. The value is taken as it stands, even when it begins with
// "--".
std::optional<std::string_view> OptionValue(std::span<const std::string_view> args, std::size_t& i) {
  if (i + 1 >= args.size()) return std::nullopt;
  return args[++i];
}

OptionParse ParseMomentOption(std::span<const std::string_view> args, std::size_t& i, MomentInput& input,
                              std::string& error) {
  const std::string_view a = args[i];
  auto bad = [&error](std::string message) {
    error = std::move(message);
    return OptionParse::Bad;
  };
  // --winter takes no value.
  if (a == "--winter") {
    input.winter = true;
    return OptionParse::Taken;
  }
  if (a == "--date" || a == "--today") {
    auto v = OptionValue(args, i);
    if (!v) return bad("после " + std::string(a) + " нужна дата ГГГГ-ММ-ДД");
    // For "2026-03-01T21:30:00", index 10 is 'T', the time is "21:30:00" and the date becomes the
    // first 10 characters. With --date, a 'T' is not split off, so the whole text goes to
    // ParseCliDate.
    if (a == "--today" && v->size() > 10 && (*v)[10] == 'T') {
      // "--today 2026-03-01T21:30:00": the time of day of "now" as well.
      const auto t = ParseCliTime(v->substr(11));
      if (!t) return bad("неверно записанное время: " + std::string(*v));
      input.todayTime = *t;
      v = v->substr(0, 10);
    }
    const auto d = ParseCliDate(*v);
    if (!d) return bad("невозможная или неверно записанная дата: " + std::string(*v));
    if (!InDateRange(d->year, d->month, d->day)) return bad(std::string(kDateRangeMessage) + ": " + std::string(*v));
    (a == "--date" ? input.date : input.today.emplace()) = *d;
    return OptionParse::Taken;
  }
  if (a == "--time") {
    const auto v = OptionValue(args, i);
    if (!v) return bad("после --time нужно время ЧЧ:ММ:СС");
    const auto t = ParseCliTime(*v);
    if (!t) return bad("неверно записанное время: " + std::string(*v));
    input.time = *t;
    return OptionParse::Taken;
  }
  if (a == "--name") {
    const auto v = OptionValue(args, i);
    if (!v) return bad("после --name нужно имя");
    // A later --name replaces an earlier one.
    input.name = FilterCliName(*v);
    return OptionParse::Taken;
  }
  return OptionParse::NotMine;
}

// Stops at the first error. --help ends the reading, so errors before it are reported and words
// after it are not read.
std::string ParseMomentArguments(std::span<const std::string_view> args, MomentInput& input, bool& help,
                                 const OwnOption& own) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    const OptionParse parsed = ParseMomentOption(args, i, input, error);
    if (parsed == OptionParse::Bad) return error;
    if (parsed == OptionParse::Taken) continue;
    if (args[i] == "--help" || args[i] == "-h") {
      help = true;
      return {};
    }
    error = own(args, i);
    if (!error.empty()) return error;
  }
  return {};
}

// nextWord skips spaces (only ' ') and takes the word up to the next space. "2026-03-01  12:00:00
// winter Иван Петров" yields the date, the time and "winter", and leaves " Иван Петров".
std::string ParseBatchLine(std::string_view line, MomentInput& in) {
  auto nextWord = [&line]() {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
      line = {};
      return std::string_view{};
    }
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    std::string_view word = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return word;
  };
  const std::string_view dateText = nextWord(), timeText = nextWord(), flagText = nextWord();
  if (dateText.empty()) return "пустая строка";
  auto date = ParseCliDate(dateText);
  if (!date) return "невозможная или неверно записанная дата (нужно ГГГГ-ММ-ДД)";
  if (!InDateRange(date->year, date->month, date->day)) return std::string(kDateRangeMessage);
  auto time = ParseCliTime(timeText);
  if (!time) return "неверно записанное время (нужно ЧЧ:ММ:СС)";
  // The flag is required and must be lowercase; nothing else is accepted.
  if (flagText == "winter")
    in.winter = true;
  else if (flagText == "summer")
    in.winter = false;
  else
    return "третьим словом должно быть winter или summer";
  // Only one separating space is removed; any further spaces reach FilterCliName.
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  // `in` is written only after every check has passed, so a rejected line leaves the input
  // unchanged.
  in.date = *date;
  in.time = *time;
  in.name = FilterCliName(line);
  return {};
}

// Fixes "now" on a copy, so the caller's unset fields stay unset and each call without --today
// reads the clock again. This is why RunBatch calls FixNow first.
TSlavDateTime ReferenceDayOf(const MomentInput& in) {
  MomentInput fixed = in;
  FixNow(fixed);
  const CliDate& d = *fixed.today;
  const CliTime& t = *fixed.todayTime;
  return ReferenceDay(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

TSlavDateTime MomentOf(const MomentInput& in) {
  return ComputeMoment(in.date.year, in.date.month, in.date.day, in.time.hour, in.time.minute, in.time.second,
                       in.winter, in.name);
}

// The moment and the reference day are two separate computations; the second reads the clock when
// --today or its time is unset.
ComputedMoment ComputeInput(const MomentInput& in) {
  ComputedMoment r;
  r.moment = MomentOf(in);
  r.today = ReferenceDayOf(in);
  return r;
}
