// Error messages and checked output of the sub-commands.
#include "output.h"

#include <QString>
#include <cerrno>
#include <cstring>

#include "DocumentFormats.h"
#include "system_errors.h"

namespace {
int Report(std::FILE* err, std::string_view command, const std::string& message, int status) {
    std::fprintf(err, "rovalesh-cli %.*s: %s\n", static_cast<int>(command.size()), command.data(), message.c_str());
    return status;
}
}  // namespace

std::string StdoutErrorText(int error) {
    return "не удалось записать в стандартный вывод: " + RussianSystemError(error != 0 ? error : EIO);
}

int CliFail(std::FILE* err, std::string_view command, const std::string& message) {
    return Report(err, command, message, kExitBadArguments);
}

int CliFileError(std::FILE* err, std::string_view command, const std::string& message) {
    return Report(err, command, message, kExitFileError);
}

std::string WriteOutput(const std::string& target, const QByteArray& bytes, std::FILE* out) {
    if (target == "-") {
        const auto size = static_cast<std::size_t>(bytes.size());
        if (std::fwrite(bytes.constData(), 1, size, out) != size || std::fflush(out) != 0)
            return StdoutErrorText(errno);
        return {};
    }
    try {
        SaveFileAtomically(QString::fromStdString(target), bytes);
    } catch (const DocumentError& e) {
        return e.what();
    }
    return {};
}
