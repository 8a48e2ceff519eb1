// Between Qt strings and the standard strings of the plain C++ parts, without copying twice.
#pragma once

#include <QString>
#include <string>
#include <string_view>

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A view of the UTF-16 code units of `text`; valid while `text` lives unchanged.
inline std::u16string_view Utf16View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
