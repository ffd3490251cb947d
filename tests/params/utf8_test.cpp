// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace Sorvik {
namespace {

TEST(Utf8, ToUtf16)
{
    struct Case {
        const char* what;
        const char* in;
        std::size_t capacity;
        std::u16string out;
    } cases[] = {
        {"ascii", "90.00 Hz", 128, u"90.00 Hz"},
        {"degree sign", "90.00 \xC2\xB0", 128, u"90.00 \u00B0"},
        {"outside the basic plane", "\xF0\x9D\x84\x9E", 128, u"\U0001D11E"},
        {"stray continuation", "a\x80z", 128, u"a\uFFFDz"},
        {"lead without its tail", "a\xC2", 128, u"a\uFFFD"},
        {"the last of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", 128, u"\x7F\u07FF\uFFFF\U0010FFFF"},
        {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", 128, u"\uD7FF\uE000"},
        // Each longest start of a sequence that could have been valid is
        // one U+FFFD, as the Unicode standard recommends (and Python's and
        // the browsers' decoders give).
        {"lead without its tail", "a\xE9\x9Fz", 128, u"a\uFFFDz"},
        {"four bytes cut short", "\xF0\x9F\x8E", 128, u"\uFFFD"},
        {"overlong", "\xC0\xAF", 128, u"\uFFFD\uFFFD"},
        {"overlong in three bytes", "\xE0\x80\x80", 128, u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", 128, u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 128, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead byte F5", "\xF5\x80", 128, u"\uFFFD\uFFFD"},
        {"five-byte lead F9", "\xF9\x80\x80\x80", 128, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"six-byte lead FC", "\xFC\x84\x80\x80\x80\x80", 128, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"FF", "a\xFF", 128, u"a\uFFFD"},
        {"cut to fit", "abcdef", 4, u"abc"},
        {"cut before a pair", "ab\xF0\x9D\x84\x9E", 4, u"ab"},
    };
    for (const Case& c : cases) {
        char16_t out[128];
        const std::size_t n = utf8ToUtf16(c.in, out, c.capacity);
        EXPECT_EQ(std::u16string(out), c.out) << c.what;
        EXPECT_EQ(n, c.out.size()) << c.what;
    }
}

TEST(Utf8, FromUtf16)
{
    struct Case {
        const char* what;
        std::u16string in;
        std::size_t maxUnits, capacity;
        std::string out;
    } cases[] = {
        {"ascii", u"On", 128, 64, "On"},
        {"degree sign", u"90\u00B0", 128, 64, "90\xC2\xB0"},
        {"pair", u"\U0001D11E!", 128, 64, "\xF0\x9D\x84\x9E!"},
        {"lone high surrogate", u"a\xD834z", 128, 64, "a\xEF\xBF\xBDz"},
        {"lone low surrogate", u"\xDD1E", 128, 64, "\xEF\xBF\xBD"},
        {"pair split by the unit limit", u"\U0001D11E", 1, 64, "\xEF\xBF\xBD"},
        {"unit limit", u"abcdef", 3, 64, "abc"},
        {"cut at a whole character", u"a\u00B0", 128, 3, "a"},
    };
    for (const Case& c : cases) {
        char out[64];
        const std::size_t n = utf16ToUtf8(c.in.c_str(), c.maxUnits, out, c.capacity);
        EXPECT_EQ(std::string(out), c.out) << c.what;
        EXPECT_EQ(n, c.out.size()) << c.what;
    }
}

TEST(Utf8, EncodesOnlyCharacters)
{
    struct Case {
        const char* what;
        char32_t c;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ASCII", U'A', "A", u"A"},
        {"two bytes", 0x7FF, "\xDF\xBF", u"\u07FF"},
        {"a pair", 0x10000, "\xF0\x90\x80\x80", u"\U00010000"},
        {"the last", 0x10FFFF, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"a surrogate", 0xDC00, "\xEF\xBF\xBD", u"\uFFFD"},
        {"beyond U+10FFFF", 0x110000, "\xEF\xBF\xBD", u"\uFFFD"},
        {"far beyond", 0xFFFFFFFF, "\xEF\xBF\xBD", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        char bytes[4];
        EXPECT_EQ(std::string(bytes, encodeUtf8(c.c, bytes)), c.utf8) << c.what;
        char16_t units[2];
        EXPECT_EQ(std::u16string(units, encodeUtf16(c.c, units)), c.utf16) << c.what;
    }
}

}  // namespace
}  // namespace Sorvik
