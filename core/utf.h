// UTF-8 and UTF-16 conversions of the plain C++ parts (the core, the numerals, the command line).
// Malformed input is skipped, never guessed at; a lone surrogate half is dropped.
#pragma once

#include <string>
#include <string_view>

// Appends the UTF-8 bytes of code point `cp` (up to U+10FFFF) to `out`.
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16 to UTF-8; surrogate pairs become one four-byte character.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; malformed, overlong and truncated sequences are skipped.
std::u16string Utf8ToUtf16(std::string_view text);
