// `rovalesh-cli report KIND`: every document the windows show, written without a display into a
// file or standard output, for one moment or for a batch of moments read from standard input.
#include <QDateTime>
#include <QFileInfo>
#include <exception>
#include <string>

#include "PagedEditor.h"
#include "args.h"
#include "commands.h"
#include "documents.h"
#include "gui_app.h"
#include "SummerIcs.h"
#include "moment_options.h"
#include "output.h"

namespace {

constexpr std::string_view kCommand = "report";

struct ReportOptions {
  MomentInput moment = MomentNow();
  std::optional<ReportKind> kind;
  std::optional<OutputFormat> format;
  std::string target;  // "-": standard output
  bool batch = false;
};

void PrintUsage(std::FILE* to) {
  std::fputs(
      "использование: rovalesh-cli report ВИД [--date ГГГГ-ММ-ДД] [--time ЧЧ:ММ:СС] [--winter] [--name ИМЯ]\n"
      "                                       [--today ГГГГ-ММ-ДД] [--format ФОРМАТ] -o ФАЙЛ\n"
      "       rovalesh-cli report date --batch [--format ФОРМАТ] -o ШАБЛОН < МОМЕНТЫ\n"
      "ФОРМАТ: pdf, odt, rtf, html, txt (UTF-8), rvd (документ Ровалеш), ics (только calendar);\n"
      "без --format формат берётся по расширению файла; «-o -» пишет в стандартный вывод\n"
      "(без --format — текстом).\n"
      "--batch читает моменты по строкам «ГГГГ-ММ-ДД ЧЧ:ММ:СС winter|summer [ИМЯ]» и пишет\n"
      "по файлу на строку; %n в шаблоне заменяется номером строки.\n"
      "ВИД:\n",
      to);
  for (const ReportKindInfo& k : ReportKinds())
    std::fprintf(to, "  %-18.*s %.*s\n", static_cast<int>(k.name.size()), k.name.data(),
                 static_cast<int>(k.summary.size()), k.summary.data());
}

// Reads the arguments into `o`; returns "" or the message of the first bad one.
std::string ParseArguments(std::span<const std::string_view> args, ReportOptions& o, bool& help) {
  return ParseMomentArguments(args, o.moment, help, [&o](auto args, std::size_t& i) -> std::string {
    const std::string_view a = args[i];
    if (a == "--batch") {
      o.batch = true;
    } else if (a == "--format") {
      const auto v = OptionValue(args, i);
      if (!v) return "после --format нужен формат: pdf, odt, rtf, html, txt, rvd или ics";
      o.format = OutputFormatOf(*v);
      if (!o.format) return "неизвестный формат: " + std::string(*v);
    } else if (a == "-o" || a == "--output") {
      const auto v = OptionValue(args, i);
      if (!v || v->empty()) return "после -o нужно имя файла или «-»";
      o.target = *v;
    } else if (!a.starts_with("-") && !o.kind) {
      o.kind = ReportKindOf(a);
      if (!o.kind) return "неизвестный вид документа: " + std::string(a);
    } else {
      return "неизвестный параметр: " + std::string(a);
    }
    return {};
  });
}

// Checks what the arguments left open and fills in the format; "" or the message.
std::string Complete(ReportOptions& o) {
  if (!o.kind) return "нужен вид документа, например: rovalesh-cli report calendar -o лето.pdf";
  if (o.target.empty()) return "нужен файл: -o ФАЙЛ (или «-o -» для стандартного вывода)";
  if (!o.format) {
    // Standard output takes plain text unless told otherwise.
    o.format = o.target == "-" ? std::optional(OutputFormat::Txt) : OutputFormatOfPath(o.target);
    if (!o.format) return "формат не узнать по имени файла, укажите --format";
  }
  if (*o.format == OutputFormat::Ics && *o.kind != ReportKind::Calendar)
    return "формат ics есть только у документа calendar";
  if (o.batch) {
    if (*o.kind != ReportKind::Date) return "--batch есть только у документа date";
    if (o.target.find("%n") == std::string::npos) return "в шаблоне файла для --batch нужен %n";
  }
  return {};
}

// The document of the moment of o.moment in the chosen format.
QByteArray MakeDocument(PagedEditor& editor, const ReportOptions& o, const QString& title) {
  if (*o.format == OutputFormat::Ics) return WriteSummerIcs(MomentOf(o.moment), QDateTime::currentDateTimeUtc());
  WriteReportInto(editor, *o.kind, o.moment);
  QByteArray bytes = EncodeFromEditor(&editor, EditorFormatOf(*o.format), title);
  // The editor writes text files with Windows line ends; here the text is for this system's tools.
  if (*o.format == OutputFormat::Txt) bytes.replace("\r\n", "\n");
  return bytes;
}

QString TitleOf(const std::string& target, ReportKind kind) {
  if (target != "-") return QFileInfo(QString::fromStdString(target)).completeBaseName();
  for (const ReportKindInfo& k : ReportKinds())
    if (k.kind == kind) return QString::fromUtf8(k.name.data(), static_cast<qsizetype>(k.name.size()));
  return {};
}

// One document for o.moment; the exit status.
int RunOne(const ReportOptions& o, std::FILE* out, std::FILE* err) {
  QByteArray bytes;
  try {
    PagedEditor editor;
    bytes = MakeDocument(editor, o, TitleOf(o.target, *o.kind));
  } catch (const std::exception& e) {
    return CliFail(err, kCommand, std::string("документ не составить: ") + e.what());
  }
  const std::string error = WriteOutput(o.target, bytes, out);
  return error.empty() ? 0 : CliFileError(err, kCommand, error);
}

std::string BatchTarget(const std::string& pattern, std::int64_t lineNo) {
  std::string target = pattern;
  const std::string number = std::to_string(lineNo);
  for (std::size_t at = target.find("%n"); at != std::string::npos; at = target.find("%n", at + number.size()))
    target.replace(at, 2, number);
  return target;
}

// One document per line of `in`; a bad line is reported on `err` and the rest go on.
int RunBatch(const ReportOptions& options, std::FILE* in, std::FILE* err) {
  PagedEditor editor;
  bool anyFailed = false;
  std::int64_t lineNo = 0;
  char* raw = nullptr;
  std::size_t cap = 0;
  for (ssize_t len; (len = getline(&raw, &cap, in)) >= 0;) {
    ++lineNo;
    std::string_view line(raw, static_cast<std::size_t>(len));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // a blank line asks for nothing
    ReportOptions o = options;
    o.target = BatchTarget(options.target, lineNo);
    std::string error = ParseBatchLine(line, o.moment);
    if (error.empty()) {
      try {
        error = WriteOutput(o.target, MakeDocument(editor, o, TitleOf(o.target, *o.kind)), nullptr);
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    if (!error.empty()) {
      anyFailed = true;
      std::fprintf(err, "rovalesh-cli report: строка %lld: %s\n", static_cast<long long>(lineNo),
                   Lowered(error).c_str());
    }
  }
  std::free(raw);
  return anyFailed ? kExitFileError : 0;
}

}  // namespace

int RunReportCommand(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err) {
  ReportOptions o;
  bool help = false;
  std::string error = ParseArguments(args, o, help);
  if (error.empty() && !help) error = Complete(o);
  if (const auto status = StartDocumentCommand(kCommand, help, error, PrintUsage, out, err)) return *status;
  return o.batch ? RunBatch(o, in, err) : RunOne(o, out, err);
}
