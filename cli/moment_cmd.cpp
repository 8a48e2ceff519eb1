// `rovalesh-cli moment`: the Slavic moment of a Gregorian date and time, as the main window's
// panel lines or as JSON, one moment or a batch read from standard input.
#include <charconv>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "args.h"
#include "commands.h"
#include "moment_options.h"
#include "output.h"
#include "result_panel.h"
#include "work.h"

namespace {

// Holds everything both outputs need. `hall` and `chertog` start at -1 and 0 until FindChertog
// fills them, and `today` is the reference day behind the day-structure text.
struct MomentResult {
    TSlavDateTime m;
    std::int32_t chertog = 0;
    long double hall = -1;
    TSlavDateTime today;
};

// Goes through ComputeInput, so without --today the clock is read here.
MomentResult Compute(const MomentInput& in) {
    const ComputedMoment computed = ComputeInput(in);
    MomentResult r;
    r.m = computed.moment;
    r.today = computed.today;
    FindChertog(r.m, r.chertog, r.hall);
    return r;
}

// Writes `"key":` with no escaping; the only keys passed here are literals.
void AppendKey(std::string& out, const char* key) {
    out.push_back('"');
    out += key;
    out += "\":";
}

// Writes one JSON object. Every integer field is followed by a comma because hall always comes
// next; then come hallIndex, dayStructure and the nested "names" object. The final "}}" closes
// both the names object and the outer object.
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
    // The long double is narrowed to double and written in the shortest form that reads back the
    // same; the unset value -1 prints as "-1". 40 bytes exceed the longest such text.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(r.hall));
    out.append(buf, res.ptr);
    out.push_back(',');
    AppendKey(out, "hallIndex");
    AppendJsonInt(out, HallIndex(r.hall));
    out.push_back(',');
    AppendKey(out, "dayStructure");
    AppendJsonString(out, DayStructureText(m, r.today));
    out += ",\"names\":{";
    // The same indices as the numeric fields pick the names from the tables.
    const std::pair<const char*, std::string_view> names[] = {
        {"slavMonth", SlavMonthNames[m.SlavMes]},  {"summer", SummerNames[SummerInCircle(m)]},
        {"tree", TreeNames[r.chertog]},            {"element", ElementNames[ElementIndex(m)]},
        {"weekday", SlavWeekdayNames[m.DenNedeli]}, {"patron", PatronNames[m.DenNedeli]},
        {"chertog", ChertogNames[r.chertog]},      {"hall", HallNames[HallIndex(r.hall)]}};
    // `first` puts commas between entries and none after the last, unlike the integer loop above.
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

// `options` is a copy, so FixNow does not touch the caller's input. Each line starts from it and
// keeps --today, while its own date, time, flag and name replace the rest. Batch output is
// therefore always JSON, and --date, --time, --winter and --name have no effect.
int RunBatch(MomentInput options, std::FILE* in, std::FILE* out) {
    // The clock, the time zone and the reference day are the same for every line.
    FixNow(options);
    const TSlavDateTime today = ReferenceDayOf(options);
    return RunJsonBatch(in, out, [&options, &today](std::string_view line, std::string& json) -> std::string {
        MomentInput input = options;
        std::string error = ParseBatchLine(line, input);
        if (!error.empty()) return error;
        try {
            // Computed as Compute does, except that the reference day is the one shared by every
            // line rather than recomputed per line.
            MomentResult r;
            r.m = ComputeMoment(input.date.year, input.date.month, input.date.day, input.time.hour,
                                input.time.minute, input.time.second, input.winter, input.name);
            r.today = today;
            FindChertog(r.m, r.chertog, r.hall);
            AppendJson(json, r);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    });
}

const char* kUsage =
    "использование: rovalesh-cli moment [--date ГГГГ-ММ-ДД] [--time ЧЧ:ММ:СС] [--winter] [--name ИМЯ]\n"
    "                                   [--today ГГГГ-ММ-ДД[TЧЧ:ММ:СС]] [--json] [--batch]\n";

}  // namespace

int RunMomentCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err) {
    // With no options, the moment is the clock's current date and time.
    MomentInput input = MomentNow();
    bool json = false, batch = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        std::string error;
        // Moment options are tried first; only words they decline reach the command's own checks.
        // Arguments are handled in order, so an error before --help wins over the help.
        const OptionParse parsed = ParseMomentOption(args, i, input, error);
        if (parsed == OptionParse::Taken) continue;
        if (parsed == OptionParse::Bad) return CliFail(err, "moment", error);
        if (a == "--json") { json = true; continue; }
        if (a == "--batch") { batch = true; continue; }
        if (a == "--help" || a == "-h") { std::fputs(kUsage, out); return 0; }
        return CliFail(err, "moment", "неизвестный параметр: " + std::string(a));
    }
    // Batch mode is chosen only after every argument has been read, so --batch may come anywhere.
    if (batch) return RunBatch(input, in, out);
    try {
        const MomentResult r = Compute(input);
        std::string text;
        if (json) {
            AppendJson(text, r);
            text.push_back('\n');
        } else {
            AppendPanel(text, r);
        }
        // A failed write gives status 1.
        return WriteOutput(out, text) ? 0 : 1;
    } catch (const std::exception& e) {
        return CliFail(err, "moment", std::string("ошибка расчёта: ") + e.what());
    }
}
