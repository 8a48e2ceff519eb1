// Entry of rovalesh-cli: picks the sub-command by its name.
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "args.h"
#include "commands.h"
#include "gui_app.h"
#include "output.h"

namespace {
struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string_view>, std::FILE*, std::FILE*, std::FILE*);
    std::string_view summary;
};

const Command kCommands[] = {
    {"moment", RunMomentCommand, "славянский момент григорианской даты и времени"},
    {"titlo", RunTitloCommand, "число буквами кириллицы с титлом и расшифровкой"},
    {"report", RunReportCommand, "документ в файл: отчёт о дате, календарь лета, справки"},
    {"picture", RunPictureCommand, "рисунок окна в PNG или SVG: графики, титло, квадрат"},
    {"convert", RunConvertCommand, "документ из одного формата редактора в другой"},
};

// Standard output is buffered: a full disk shows only when the last of it is flushed. A command
// that failed has said why already, unless only its writing failed, which it leaves to us.
int FinishOutput(int status) {
    ReleaseGuiApplication();
    if (status != 0 && !OutputWriteFailed()) {
        std::fflush(stdout);
        return status;
    }
    return FinishOutput(stdout, stderr) ? status : kExitFileError;
}

int Usage(std::FILE* to) {
    std::fputs("использование: rovalesh-cli КОМАНДА [ПАРАМЕТРЫ]\n"
               "              rovalesh-cli --version\nкоманды:\n",
               to);
    for (const Command& c : kCommands)
        std::fprintf(to, "  %-8.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.summary.size()), c.summary.data());
    return 2;
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage(stderr);
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        Usage(stdout);
        return FinishOutput(0);
    }
    if (name == "--version" || name == "-V") {
        std::fputs("rovalesh-cli " ROVALESH_VERSION "\n", stdout);
        return FinishOutput(0);
    }
    std::vector<std::string_view> args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (c.name == name) return FinishOutput(c.run(args, stdin, stdout, stderr));
    std::fprintf(stderr, "rovalesh-cli: неизвестная команда: %s\n", argv[1]);
    return Usage(stderr);
}
}  // namespace

// A result that did not reach its output (a full disk, a closed output) is a failure.
int main(int argc, char** argv) { return Run(argc, argv); }
