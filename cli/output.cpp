// Error messages and checked output of the sub-commands.
#include "output.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>

#include "DocumentFormats.h"
#include "system_errors.h"

namespace {
// After "rovalesh-cli COMMAND: " a message goes on in lower case, whoever wrote it (the file
// formats' messages stand alone in the windows and begin with a capital); an abbreviation such as
// "PNG" or "JSON" keeps its capitals.
}  // namespace

std::string Lowered(const std::string& message) {
    QString text = QString::fromStdString(message);
    if (text.size() >= 2 && text.at(0).isUpper() && !text.at(1).isUpper()) text[0] = text.at(0).toLower();
    return text.toStdString();
}

namespace {
int Report(std::FILE* err, std::string_view command, const std::string& message, int status) {
    std::fprintf(err, "rovalesh-cli %.*s: %s\n", static_cast<int>(command.size()), command.data(),
                 Lowered(message).c_str());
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
    const QFileInfo file(QString::fromStdString(target));
    if (!file.absoluteDir().exists())
        return QStringLiteral("нет папки «%1», файл «%2» не записан")
            .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName())
            .toStdString();
    try {
        SaveFileAtomically(QString::fromStdString(target), bytes);
    } catch (const DocumentError& e) {
        return e.what();
    }
    return {};
}
