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
        {"overlong", "\xC0\xAF", 128, u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", 128, u"\uFFFD"},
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

}  // namespace
}  // namespace Sorvik
