// `rovalesh-cli moment`: the Slavic moment of a Gregorian date and time, as the main window's
// panel lines or as JSON, one moment or a batch read from standard input.
#include <QDateTime>
#include <charconv>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "args.h"
#include "commands.h"
#include "panel.h"
#include "work.h"

namespace {

struct MomentInput {
    CliDate date;
    CliTime time;
    bool winter = false;
    std::u16string name;
};

struct MomentResult {
    TSlavDateTime m;
    std::int32_t chertog = 0;
    long double hall = -1;
    TSlavDateTime today;
};

MomentResult Compute(const MomentInput& in, const CliDate& todayDate) {
    MomentResult r;
    r.m = ComputeMoment(in.date.year, in.date.month, in.date.day, in.time.hour, in.time.minute, in.time.second,
                        in.winter, in.name);
    FindChertog(r.m, r.chertog, r.hall);
    // The reference day is computed at the same time, flag and name, as the main window does.
    r.today = ComputeMoment(todayDate.year, todayDate.month, todayDate.day, in.time.hour, in.time.minute,
                            in.time.second, in.winter, in.name);
    return r;
}

void AppendKey(std::string& out, const char* key) {
    out.push_back('"');
    out += key;
    out += "\":";
}

void AppendJson(std::string& out, const MomentResult& r) {
    const TSlavDateTime& m = r.m;
    const std::pair<const char*, std::int32_t> fields[] = {
        {"Year", m.Year}, {"Month", m.Month}, {"Day", m.Day}, {"Hour", m.Hour}, {"Minute", m.Minute},
        {"Second", m.Second}, {"SlavYear", m.SlavYear}, {"SlavMes", m.SlavMes}, {"SlavDen", m.SlavDen},
        {"SlavChas", m.SlavChas}, {"Chast", m.Chast}, {"Dolya", m.Dolya}, {"Krugolet", m.Krugolet},
        {"DenNedeli", m.DenNedeli}, {"OberegZhizni", m.OberegZhizni}, {"OberegVremeni", m.OberegVremeni},
        {"OberegBoga", m.OberegBoga}, {"CifraZhizni", m.CifraZhizni}, {"ChisloImeni", m.ChisloImeni},
        {"summerInCircle", SummerInCircle(m)}, {"elementIndex", ElementIndex(m)}, {"chertog", r.chertog}};
    out.push_back('{');
    for (const auto& [key, value] : fields) {
        AppendKey(out, key);
        AppendJsonInt(out, value);
        out.push_back(',');
    }
    AppendKey(out, "hall");
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(r.hall));
    out.append(buf, res.ptr);
    out.push_back(',');
    AppendKey(out, "hallIndex");
    AppendJsonInt(out, HallIndex(r.hall));
    out.push_back(',');
    AppendKey(out, "dayStructure");
    AppendJsonString(out, DayStructureText(m, r.today));
    out += ",\"names\":{";
    const std::pair<const char*, std::string_view> names[] = {
        {"slavMonth", SlavMonthNames[m.SlavMes]},  {"summer", SummerNames[SummerInCircle(m)]},
        {"tree", TreeNames[r.chertog]},            {"element", ElementNames[ElementIndex(m)]},
        {"weekday", SlavWeekdayNames[m.DenNedeli]}, {"patron", PatronNames[m.DenNedeli]},
        {"chertog", ChertogNames[r.chertog]},      {"hall", HallNames[HallIndex(r.hall)]}};
    bool first = true;
    for (const auto& [key, value] : names) {
        if (!first) out.push_back(',');
        first = false;
        AppendKey(out, key);
        AppendJsonString(out, value);
    }
    out += "}}";
}

void AppendPanel(std::string& out, const MomentResult& r) {
    for (int i = 1; i <= PanelLineCount; ++i) {
        const PanelLine line = ResultPanelLine(i, r.m, r.chertog, r.hall, r.today);
        out += line.label;
        out += line.value;
        out.push_back('\n');
    }
}

CliDate Today() {
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

// Reads "YYYY-MM-DD HH:MM:SS winter|summer [NAME ...]"; returns an error text or "".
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
    auto time = ParseCliTime(timeText);
    if (!time) return "неверно записанное время (нужно ЧЧ:ММ:СС)";
    if (flagText == "winter") in.winter = true;
    else if (flagText == "summer") in.winter = false;
    else return "третьим словом должно быть winter или summer";
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    in.date = *date;
    in.time = *time;
    in.name = FilterCliName(line);
    return {};
}

int RunBatch(const CliDate* todayOverride, std::FILE* in, std::FILE* out) {
    const CliDate today = todayOverride ? *todayOverride : Today();
    return RunJsonBatch(in, out, [&today](std::string_view line, std::string& json) -> std::string {
        MomentInput input;
        std::string error = ParseBatchLine(line, input);
        if (!error.empty()) return error;
        try {
            AppendJson(json, Compute(input, today));
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    });
}

const char* kUsage =
    "использование: rovalesh-cli moment [--date ГГГГ-ММ-ДД] [--time ЧЧ:ММ:СС] [--winter] [--name ИМЯ]\n"
    "                                   [--today ГГГГ-ММ-ДД] [--json] [--batch]\n";

}  // namespace

int RunMomentCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err) {
    const QDateTime now = QDateTime::currentDateTime();
    MomentInput input{{now.date().year(), now.date().month(), now.date().day()},
                      {now.time().hour(), now.time().minute(), now.time().second()}, false, {}};
    std::optional<CliDate> today;
    bool json = false, batch = false;
    auto fail = [err](const std::string& message) {
        std::fprintf(err, "rovalesh-cli moment: %s\n", message.c_str());
        return 2;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--json") { json = true; continue; }
        if (a == "--batch") { batch = true; continue; }
        if (a == "--winter") { input.winter = true; continue; }
        if (a == "--help" || a == "-h") { std::fputs(kUsage, out); return 0; }
        if (a == "--date" || a == "--today") {
            auto v = value();
            if (!v) return fail("после " + std::string(a) + " нужна дата ГГГГ-ММ-ДД");
            auto d = ParseCliDate(*v);
            if (!d) return fail("невозможная или неверно записанная дата: " + std::string(*v));
            (a == "--date" ? input.date : today.emplace()) = *d;
            continue;
        }
        if (a == "--time") {
            auto v = value();
            if (!v) return fail("после --time нужно время ЧЧ:ММ:СС");
            auto t = ParseCliTime(*v);
            if (!t) return fail("неверно записанное время: " + std::string(*v));
            input.time = *t;
            continue;
        }
        if (a == "--name") {
            auto v = value();
            if (!v) return fail("после --name нужно имя");
            input.name = FilterCliName(*v);
            continue;
        }
        return fail("неизвестный параметр: " + std::string(a));
    }
    if (batch) return RunBatch(today ? &*today : nullptr, in, out);
    try {
        const MomentResult r = Compute(input, today ? *today : Today());
        std::string text;
        if (json) {
            AppendJson(text, r);
            text.push_back('\n');
        } else {
            AppendPanel(text, r);
        }
        std::fwrite(text.data(), 1, text.size(), out);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(err, "rovalesh-cli moment: ошибка расчёта: %s\n", e.what());
        return 2;
    }
}
