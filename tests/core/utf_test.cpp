// UTF-8 <-> UTF-16 of the plain C++ parts: every length of character both ways, and damaged input
// skipped rather than turned into characters that were never there.
#include <gtest/gtest.h>

#include "utf.h"

namespace {

TEST(Utf, EveryLengthOfCharacterBothWays) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Az09", u"Az09"},
        {"\xD0\x96\xD1\x91", u"Жё"},                     // two bytes
        {"\xD2\x80\xE2\x80\x94", u"\u0480\u2014"},       // koppa, em dash: two and three bytes
        {"\xF0\x9F\x8C\x9E!", u"\U0001F31E!"},           // four bytes, a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},             // the last code point
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf, DamagedInputIsSkipped) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\x80z", u"az"},                    // a continuation byte alone
        {"a\xC0\xAFz", u"az"},                // an overlong slash
        {"a\xE0\x80\xAFz", u"az"},            // an overlong slash in three bytes
        {"a\xED\xA0\x80z", u"az"},            // an encoded surrogate half
        {"a\xF4\x90\x80\x80z", u"az"},        // beyond U+10FFFF
        {"a\xD0", u"a"},                      // cut in the middle of a letter
        {"a\xFFz", u"az"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    // Lone surrogate halves on the UTF-16 side are dropped.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD83D), u'b', char16_t(0xDC00)}), "ab");
}

}  // namespace
