// `rovalesh-cli convert IN OUT`: a document from one of the editor's formats into another, read
// by the editor's own readers and written by its writers, the target replaced atomically.
#include <QFileInfo>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "EditorFiles.h"
#include "PagedEditor.h"
#include "commands.h"
#include "gui_app.h"
#include "output.h"

namespace {

// The command name given to StartDocumentCommand and to every CliFileError call in
// RunConvertCommand.
constexpr std::string_view kCommand = "convert";

// Pairs a name from the command line or a file extension with the editor format it selects.
// Several names can share one format, as "html" and "htm" do.
struct NamedFormat {
  std::string_view name;
  DocumentFormat format;
};
// The names of --from and --to; a file's extension picks the first entry with its name.
constexpr NamedFormat kFormats[] = {
    {"rvd", DocumentFormat::Native}, {"txt", DocumentFormat::TextUnicode}, {"txt-1251", DocumentFormat::TextAnsi},
    {"html", DocumentFormat::Html},  {"htm", DocumentFormat::Html},        {"pdf", DocumentFormat::Pdf},
    {"odt", DocumentFormat::Odt},    {"rtf", DocumentFormat::Rtf},
};

// Takes the first entry whose name matches exactly, with case counting. So "--to PDF" is unknown,
// while FormatOfPath lowercases an extension before it gets here.
std::optional<DocumentFormat> FormatNamed(std::string_view name) {
  for (const NamedFormat& f : kFormats)
    if (f.name == name) return f.format;
  return std::nullopt;
}

// The suffix is the text after the last dot, so "Отчёт.v2.RTF" gives "rtf". A name with no dot
// gives an empty suffix, which matches no entry and returns nullopt.
std::optional<DocumentFormat> FormatOfPath(const std::string& path) {
  return FormatNamed(QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString());
}

// These four are the formats this command will read. Html, Pdf and Odt can only be written, and
// ParseArguments rejects them as an input format.
bool Readable(DocumentFormat f) {
  return f == DocumentFormat::Native || f == DocumentFormat::Rtf || f == DocumentFormat::TextUnicode ||
         f == DocumentFormat::TextAnsi;
}

const char* kUsage =
    "использование: rovalesh-cli convert ВХОД ВЫХОД [--from ФОРМАТ] [--to ФОРМАТ]\n"
    "Читает: rvd (документ Ровалеш), rtf, txt (текст в UTF-8, UTF-16 или Windows-1251 — кодировка\n"
    "определяется сама), txt-1251 (текст, который без отметки кодировки читается как Windows-1251).\n"
    "Пишет: rvd, rtf, txt (UTF-8), txt-1251, html, pdf, odt.\n"
    "Без --from и --to форматы берутся по расширениям файлов; документ Ровалеш и RTF узнаются по\n"
    "содержимому. «-» вместо ВЫХОДА пишет в стандартный вывод. Прежний ВЫХОД заменяется, только\n"
    "когда новый записан целиком.\n";

// Once ParseArguments returns an empty message without setting help, `from` and `to` are both set.
struct ConvertOptions {
  std::string in, out;
  std::optional<DocumentFormat> from, to;
};

// Returns the first Russian error message, or an empty string. After --help it returns empty at
// once with `help` set and the rest unread, so `o` may be incomplete and the caller must test
// `help` first.
std::string ParseArguments(std::span<const std::string_view> args, ConvertOptions& o, bool& help) {
  std::vector<std::string_view> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return {};
    }
    if (a == "--from" || a == "--to") {
      // "--from" or "--to" as the last argument has no value to take.
      if (i + 1 >= args.size()) return "после " + std::string(a) + " нужен формат";
      const std::string_view v = args[++i];
      (a == "--from" ? o.from : o.to) = FormatNamed(v);
      if (!(a == "--from" ? o.from : o.to)) return "неизвестный формат: " + std::string(v);
    } else if (a.starts_with("-") && a != "-") {
      return "неизвестный параметр: " + std::string(a);
    } else {
      files.push_back(a);
    }
  }
  // Positional words are taken in order, the first as IN and the second as OUT. One word or three
  // words both fail here.
  if (files.size() != 2) return "нужны два файла: ВХОД и ВЫХОД";
  if (files[0].empty() || files[1].empty()) return "пустое имя файла";
  o.in = files[0];
  o.out = files[1];
  // The input is loaded from a path by LoadIntoEditor, so "-" cannot stand for standard input.
  if (o.in == "-") return "входной документ читается только из файла";
  // An input extension that names no format falls back to Unicode text. For example, "notes.log"
  // is read as txt.
  if (!o.from) o.from = FormatOfPath(o.in).value_or(DocumentFormat::TextUnicode);
  if (!Readable(*o.from)) return "этот формат программа только пишет, но не читает: " + o.in;
  // For "-" or an unknown extension this yields nullopt, so writing to standard output always
  // needs --to.
  if (!o.to) o.to = FormatOfPath(o.out);
  if (!o.to) return "формат выхода не узнать по имени файла, укажите --to";
  return {};
}

}  // namespace

// The input stream is unused. The whole document is encoded into memory before anything is
// written, so a failed read or encode leaves an existing OUT as it was.
int RunConvertCommand(std::span<const std::string_view> args, std::FILE*, std::FILE* out, std::FILE* err) {
  ConvertOptions o;
  bool help = false;
  const std::string error = ParseArguments(args, o, help);
  const auto printUsage = [](std::FILE* to) { std::fputs(kUsage, to); };
  if (const auto status = StartDocumentCommand(kCommand, help, error, printUsage, out, err)) return *status;
  PagedEditor editor;
  QByteArray bytes;
  bool lossy = false;
  try {
    LoadIntoEditor(&editor, QString::fromStdString(o.in), *o.from);
    // completeBaseName drops only the last extension: "a.b.html" gives the title "a.b". When
    // writing to "-", the input's name supplies the title.
    const QString title = QFileInfo(QString::fromStdString(o.out == "-" ? o.in : o.out)).completeBaseName();
    // The encoder may set `lossy`. It is reported only after the output has been written.
    bytes = EncodeFromEditor(&editor, *o.to, title, &lossy);
  } catch (const DocumentError& e) {
    return CliFileError(err, kCommand, e.what());
  } catch (const std::bad_alloc&) {
    return CliFileError(err, kCommand, "документ не прочитать: для него не хватает памяти");
  } catch (const std::exception& e) {
    return CliFileError(err, kCommand, std::string("документ не прочитать: ") + e.what());
  }
  // An empty string means the bytes were written; anything else is the message to report.
  const std::string written = WriteOutput(o.out, bytes, out);
  if (!written.empty()) return CliFileError(err, kCommand, written);
  // This is only a warning: the exit status stays 0.
  if (lossy) std::fprintf(err, "rovalesh-cli convert: у некоторых знаков нет вида в Windows-1251, они заменены\n");
  return 0;
}
