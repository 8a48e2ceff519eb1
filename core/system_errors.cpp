/*
 * Turns errno values into Russian phrases by a linear search of a fixed table, falling back to the
 * number and the C library's strerror text. KnownSystemErrors lists the table's codes in table
 * order.
 */
#include "system_errors.h"

#include <cerrno>
#include <cstring>

namespace {

// One table row: an errno value and its phrase.
struct Reason {
    int code;
    const char* words;
};

constexpr Reason kReasons[] = {
    {ENOSPC, "на диске нет свободного места"},
    {EDQUOT, "исчерпана дисковая квота"},
    {EFBIG, "файл больше, чем разрешено системой"},
    {EROFS, "диск доступен только для чтения"},
    {EACCES, "нет прав на запись в это место"},
    {EPERM, "операция запрещена"},
    {ENOENT, "такой папки нет"},
    {ENOTDIR, "часть пути не является папкой"},
    {EISDIR, "по этому пути находится папка"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EIO, "ошибка ввода-вывода устройства"},
    {EBADF, "вывод закрыт"},
    {EPIPE, "получатель вывода закрыт"},
    {EMFILE, "открыто слишком много файлов"},
    {ETXTBSY, "файл занят другой программой"},
};

}  // namespace

// For an unlisted code such as 9999, the result is "системная ошибка 9999 (" followed by
// strerror's text and ")".
std::string RussianSystemError(int code) {
    for (const Reason& r : kReasons)
        if (r.code == code) return r.words;
    return "системная ошибка " + std::to_string(code) + " (" + std::strerror(code) + ")";
}

std::vector<int> KnownSystemErrors() {
    std::vector<int> codes;
    for (const Reason& r : kReasons) codes.push_back(r.code);
    return codes;
}
