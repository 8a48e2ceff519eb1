// The documents rovalesh-cli writes: every report the windows show, written by the same writers
// into a paged editor with the report document's styles and page setup, and the output formats.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "EditorFiles.h"
#include "moment_options.h"

class PagedEditor;

enum class ReportKind {
    Date,             // "Печать": the date report of the moment
    Krugolet,         // "Печать круголета"
    KrugoletSlav,     // "Печать круголета с сл. датами"
    Calendar,         // "Коляды дар на текущее лето": the calendar of the moment's summer
    Essences,         // "Сущность годов"
    DigitsOfLife,     // "ЦИФРЫ  ЖИЗНИ."
    PriestSquareRef,  // "Жреческий квадрат" (the reference)
    ActivityRef,      // "Графики жизненной активности"
    Compatibility,    // "Совместимость пар"
    Square,           // the priest's square of the moment, as its window shows it
};

struct ReportKindInfo {
    ReportKind kind;
    std::string_view name;     // on the command line
    std::string_view summary;  // for --help
};
std::span<const ReportKindInfo> ReportKinds();
std::optional<ReportKind> ReportKindOf(std::string_view name);

// Clears `editor`, writes report `kind` of the moment of `input` into it and lays it out, as the
// report commands do with the editor's report document. `input` also gives the entered date and
// time of the date report's header.
void WriteReportInto(PagedEditor& editor, ReportKind kind, const MomentInput& input);

// Output formats of the command line: the editor's formats and the iCalendar file of `calendar`.
enum class OutputFormat { Pdf, Odt, Html, Txt, Rvd, Rtf, Ics };
std::optional<OutputFormat> OutputFormatOf(std::string_view name);
// The format named by the extension of `path` (case does not matter); nullopt for another one.
std::optional<OutputFormat> OutputFormatOfPath(std::string_view path);
// The editor format that writes `format` (not for Ics).
DocumentFormat EditorFormatOf(OutputFormat format);
