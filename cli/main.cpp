// Entry of rovalesh-cli: picks the sub-command by its name.
#include <cstdio>
#include <string_view>
#include <vector>

#include "commands.h"

namespace {
struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string_view>, std::FILE*, std::FILE*, std::FILE*);
    std::string_view summary;
};

const Command kCommands[] = {
    {"moment", RunMomentCommand, "славянский момент григорианской даты и времени"},
    {"titlo", RunTitloCommand, "число буквами кириллицы с титлом и расшифровкой"},
};

int Usage(std::FILE* to) {
    std::fputs("использование: rovalesh-cli КОМАНДА [ПАРАМЕТРЫ]\nкоманды:\n", to);
    for (const Command& c : kCommands)
        std::fprintf(to, "  %-8.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.summary.size()), c.summary.data());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(stderr);
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        Usage(stdout);
        return 0;
    }
    std::vector<std::string_view> args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (c.name == name) return c.run(args, stdin, stdout, stderr);
    std::fprintf(stderr, "rovalesh-cli: неизвестная команда: %s\n", argv[1]);
    return Usage(stderr);
}
