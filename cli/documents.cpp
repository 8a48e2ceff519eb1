// The report writers behind `rovalesh-cli report` and the output format names.
#include "documents.h"

#include <QFileInfo>
#include <QString>
#include <array>
#include <stdexcept>

#include "DateReport.h"
#include "PriestSquare.h"
#include "PagedEditor.h"
#include "ReferenceDocuments.h"

namespace {
// ReportKinds returns these entries in this order. ReportKindOf takes the first matching name, so
// each name must be unique.
constexpr std::array<ReportKindInfo, 10> kKinds{{
    {ReportKind::Date, "date", "отчёт о дате (команда «Печать»)"},
    {ReportKind::Krugolet, "krugolet", "таблица круголета"},
    {ReportKind::KrugoletSlav, "krugolet-slav", "таблица круголета со славянскими датами"},
    {ReportKind::Calendar, "calendar", "календарь Коляды дар на лето момента"},
    {ReportKind::Essences, "essences", "сущность годов"},
    {ReportKind::DigitsOfLife, "digits-of-life", "справка «Цифры жизни»"},
    {ReportKind::PriestSquareRef, "priest-square-ref", "справка «Жреческий квадрат»"},
    {ReportKind::ActivityRef, "activity-ref", "справка «Графики жизненной активности»"},
    {ReportKind::Compatibility, "compatibility", "совместимость пар"},
    {ReportKind::Square, "square", "жреческий квадрат момента"},
}};

// Only Date uses the entered date and time. Calendar and Square use the computed moment, and the
// other kinds write fixed content. The throw after the switch is reached only by a value that is
// not a named member of the enum.
void WriteReportBody(RichDocument& d, ReportKind kind, const MomentInput& input, const TSlavDateTime& moment) {
    switch (kind) {
        case ReportKind::Date: {
            // The header shows the date and time as entered, not as converted into the moment.
            const QDate date(input.date.year, input.date.month, input.date.day);
            WriteDateReport(DateReportDateText(date), QTime(input.time.hour, input.time.minute, input.time.second),
                            moment, d);
            return;
        }
        case ReportKind::Krugolet: WriteKrugoletTable(d, KrugoletVariant::Years); return;
        case ReportKind::KrugoletSlav: WriteKrugoletTable(d, KrugoletVariant::YearsAndSummers); return;
        case ReportKind::Calendar: WriteKolyadaDarCalendar(d, moment); return;
        case ReportKind::Essences: WriteSummerEssences(d); return;
        case ReportKind::DigitsOfLife: WriteLifeDigitsReference(d); return;
        case ReportKind::PriestSquareRef: WritePriestSquareReference(d); return;
        case ReportKind::ActivityRef: WriteLifeChartsReference(d); return;
        case ReportKind::Compatibility: WriteCoupleCompatibility(d); return;
        case ReportKind::Square: WriteKvadrat(d, moment); return;
    }
    throw std::invalid_argument("неизвестный вид документа");
}
}  // namespace

std::span<const ReportKindInfo> ReportKinds() { return kKinds; }

// The match is exact and case-sensitive.
std::optional<ReportKind> ReportKindOf(std::string_view name) {
    for (const ReportKindInfo& k : kKinds)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

// The moment is computed before the editor is cleared, so if MomentOf throws, the editor keeps its
// previous content. Styles are reset to the standard sheet each time so that no report inherits
// another's, and only afterwards does the square override them.
void WriteReportInto(PagedEditor& editor, ReportKind kind, const MomentInput& input) {
    const TSlavDateTime moment = MomentOf(input);
    editor.Clear();
    editor.Styles() = StyleSheet::Standard();
    // The priest's square keeps the looks of its own window.
    if (kind == ReportKind::Square) SetKvadratStyles(editor.Styles());
    // The krugolet table needs the width of a landscape page, as in the editor window.
    if (kind == ReportKind::Krugolet || kind == ReportKind::KrugoletSlav)
        editor.SetPageSetup(KrugoletPage(editor.Page()));
    editor.BeginWriting();
    WriteReportBody(editor.Doc(), kind, input, moment);
    // Lays out what BeginWriting and the body writer produced.
    editor.Format();
}

// The lookup is exact and case-sensitive. Both "htm" and "html" give Html.
std::optional<OutputFormat> OutputFormatOf(std::string_view name) {
    constexpr std::pair<std::string_view, OutputFormat> kNames[] = {
        {"pdf", OutputFormat::Pdf}, {"odt", OutputFormat::Odt}, {"html", OutputFormat::Html},
        {"htm", OutputFormat::Html}, {"txt", OutputFormat::Txt}, {"rvd", OutputFormat::Rvd}, {"rtf", OutputFormat::Rtf},
        {"ics", OutputFormat::Ics}};
    for (const auto& [n, f] : kNames)
        if (n == name) return f;
    return std::nullopt;
}

// The path is read as UTF-8 and its suffix lowercased. For example, "Лето.ICS" gives "ics" and so
// Ics.
std::optional<OutputFormat> OutputFormatOfPath(std::string_view path) {
    const QString suffix = QFileInfo(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())))
                               .suffix()
                               .toLower();
    return OutputFormatOf(suffix.toStdString());
}

// Ics has no editor writer: it reaches the throw, so callers must write the calendar another way.
DocumentFormat EditorFormatOf(OutputFormat format) {
    switch (format) {
        case OutputFormat::Pdf: return DocumentFormat::Pdf;
        case OutputFormat::Odt: return DocumentFormat::Odt;
        case OutputFormat::Html: return DocumentFormat::Html;
        case OutputFormat::Txt: return DocumentFormat::TextUnicode;
        case OutputFormat::Rvd: return DocumentFormat::Native;
        case OutputFormat::Rtf: return DocumentFormat::Rtf;
        case OutputFormat::Ics: break;
    }
    throw std::invalid_argument("формат не пишется редактором");
}
