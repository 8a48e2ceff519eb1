// `rovalesh-cli picture KIND`: a window's picture of the moment as PNG or SVG.
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <exception>
#include <string>

#include "Titlo.h"
#include "commands.h"
#include "gui_app.h"
#include "moment_options.h"
#include "output.h"
#include "pictures.h"

namespace {

// Command name printed after "rovalesh-cli " in every error message and passed to
// StartDocumentCommand.
constexpr std::string_view kCommand = "picture";
// Upper bound of --scale, checked in ParseScale; the usage text states the same 20.
constexpr double kMaxScale = 20;

// Everything the arguments set; ParseArguments fills it and checks it before RunPictureCommand
// reads kind and format.
struct PictureOptions {
  MomentInput moment = MomentNow();
  std::optional<PictureKind> kind;
  // The day bio centres on; when absent, RunPictureCommand uses the today of the moment options.
  std::optional<CliDate> target;
  // Only titlo needs it; every other kind gets 1 in the request.
  std::optional<std::int64_t> number;
  std::string format;  // "png" or "svg"; empty: from the file name
  double scale = 1;
  std::string file;
};

const char* kUsage =
    "использование: rovalesh-cli picture ВИД [--date ГГГГ-ММ-ДД] [--time ЧЧ:ММ:СС] [--winter] [--name ИМЯ]\n"
    "                                        [--today ГГГГ-ММ-ДД] [--target ГГГГ-ММ-ДД] [--number N]\n"
    "                                        [--format png|svg] [--scale K] -o ФАЙЛ\n"
    "ВИД:\n"
    "  life     график жизненной активности по дате рождения\n"
    "  bio      биоритмы на дату --target (по умолчанию сегодня)\n"
    "  titlo    число --number буквами кириллицы с титлом\n"
    "  square   жреческий квадрат момента\n"
    "--scale K увеличивает PNG в K раз (до 20) для печати; «-o -» пишет в стандартный вывод\n"
    "(без --format — PNG).\n";

// Accepts only text that from_chars reads to its very end as a finite number in (0, 20]: "2.5"
// gives 2.5, but "2x" stops at x and is refused, and so are "0", "25", "inf" and "+2".
std::optional<double> ParseScale(std::string_view text) {
  double v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v) || v <= 0 || v > kMaxScale)
    return std::nullopt;
  return v;
}

// Handles one of the picture's own options at args[i] together with its value. The final branch
// serves both -o and --output, since the caller routes only these six names here. Returns "" or
// the message.
std::string ParseOwnOption(std::span<const std::string_view> args, std::size_t& i, PictureOptions& o) {
  const std::string_view a = args[i];
  const auto v = OptionValue(args, i);
  if (!v) return "после " + std::string(a) + " нужно значение";
  if (a == "--target") {
    o.target = ParseCliDate(*v);
    if (!o.target) return "невозможная или неверно записанная дата: " + std::string(*v);
    if (!InDateRange(o.target->year, o.target->month, o.target->day))
      return std::string(kDateRangeMessage) + ": " + std::string(*v);
  } else if (a == "--number") {
    // A throw from TitloNumber, a result below 1 and an empty value all give the same range
    // message.
    try {
      o.number = TitloNumber(*v);
    } catch (const std::exception&) {
      return "число должно быть целым от 1 до 999999999999: " + std::string(*v);
    }
    if (*o.number < 1 || v->empty()) return "число должно быть целым от 1 до 999999999999: " + std::string(*v);
  } else if (a == "--format") {
    if (*v != "png" && *v != "svg") return "формат рисунка: png или svg, а не " + std::string(*v);
    o.format = *v;
  } else if (a == "--scale") {
    const auto s = ParseScale(*v);
    if (!s) return "масштаб --scale должен быть числом больше 0 и не больше 20: " + std::string(*v);
    o.scale = *s;
  } else {
    if (v->empty()) return "после -o нужно имя файла или «-»";
    o.file = *v;
  }
  return {};
}

std::string ParseArguments(std::span<const std::string_view> args, PictureOptions& o, bool& help) {
  // The lambda takes each argument handed to it: one of the six own options, or else a single bare
  // word as the kind. A second bare word, or any other word starting with a dash, is unknown.
  const std::string error = ParseMomentArguments(args, o.moment, help, [&o](auto args, std::size_t& i) {
    const std::string_view a = args[i];
    if (a == "--target" || a == "--number" || a == "--format" || a == "--scale" || a == "-o" || a == "--output")
      return ParseOwnOption(args, i, o);
    if (a.starts_with("-") || o.kind) return "неизвестный параметр: " + std::string(a);
    o.kind = PictureKindOf(a);
    return o.kind ? std::string() : "неизвестный вид рисунка: " + std::string(a);
  });
  // Help or a parse error returns before the completeness checks, so "picture --help" needs
  // neither a kind nor a file.
  if (!error.empty() || help) return error;
  if (!o.kind) return "нужен вид рисунка: life, bio, titlo или square";
  if (o.file.empty()) return "нужен файл: -o ФАЙЛ (или «-o -» для стандартного вывода)";
  if (*o.kind == PictureKind::Titlo && !o.number) return "для titlo нужно --number N";
  // Without --format, the format comes from the file's last suffix, case ignored: "chart.SVG"
  // gives svg and "chart.jpg" is refused.
  if (o.format.empty()) {
    const QString suffix = QFileInfo(QString::fromStdString(o.file)).suffix().toLower();
    if (o.file == "-") {
      o.format = "png";  // standard output takes PNG unless told otherwise
    } else {
      if (suffix != u"png" && suffix != u"svg") return "формат не узнать по имени файла, укажите --format png или svg";
      o.format = suffix.toStdString();
    }
  }
  // Checked after the format is settled, so "-o x.svg --scale 2" is refused as well.
  if (o.format == "svg" && o.scale != 1) return "--scale есть только у PNG: SVG и так масштабируется";
  return {};
}

}  // namespace

// The input stream is not used. Parse errors and help end in StartDocumentCommand; drawing
// failures give kExitBadArguments and write failures give kExitFileError.
int RunPictureCommand(std::span<const std::string_view> args, std::FILE*, std::FILE* out, std::FILE* err) {
  PictureOptions o;
  bool help = false;
  const std::string error = ParseArguments(args, o, help);
  const auto printUsage = [](std::FILE* to) { std::fputs(kUsage, to); };
  if (const auto status = StartDocumentCommand(kCommand, help, error, printUsage, out, err)) return *status;
  QByteArray bytes;
  try {
    // The number defaults to 1 for kinds that ignore it; the request's target is set just below.
    PictureRequest request{*o.kind, {}, o.number.value_or(1), MomentOf(o.moment)};
    const CliDate target = o.target.value_or(TodayOf(o.moment));
    request.target = QDate(target.year, target.month, target.day);
    // The SVG title is the file name without any suffix, e.g. "chart" for "out/chart.svg"; the
    // scale reaches only the PNG path.
    bytes = o.format == "svg" ? RenderSvg(request, QFileInfo(QString::fromStdString(o.file)).completeBaseName())
                              : EncodePng(RenderPicture(request, o.scale));
  } catch (const std::exception& e) {
    return CliFail(err, kCommand, std::string("рисунок не составить: ") + e.what());
  }
  const std::string written = WriteOutput(o.file, bytes, out);
  return written.empty() ? 0 : CliFileError(err, kCommand, written);
}
