// SPDX-License-Identifier: GPL-3.0-or-later
#include "wide_string.h"

#include <gtest/gtest.h>

namespace Sorvik::Render {
namespace {

TEST(WideString, RoundTripsEveryPlaneAndReplacesWhatIsNotText)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::wstring wide;
        std::string back;  // what narrow(widen(utf8)) gives
    } cases[] = {
        {"ASCII", "take 1.wav", L"take 1.wav", "take 1.wav"},
        {"Latin", "\xC3\x9Cn\xC3\xAF", L"\u00DCn\u00EF", "\xC3\x9Cn\xC3\xAF"},
        {"CJK", "\xE9\x9F\xB3", L"\u97F3", "\xE9\x9F\xB3"},
        {"beyond the first plane", "\xF0\x9F\x8E\xB5", L"\U0001F3B5", "\xF0\x9F\x8E\xB5"},
        {"a stray continuation byte", "a\x80z", L"a\uFFFDz", "a\xEF\xBF\xBDz"},
        {"cut short", "a\xE9\x9F", L"a\uFFFD", "a\xEF\xBF\xBD"},
        {"overlong", "\xC0\xAF", L"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a five-byte lead", "\xF9\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a NUL inside", std::string("a\0b", 3), std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widen(c.utf8), c.wide) << c.what;
        EXPECT_EQ(narrow(widen(c.utf8)), c.back) << c.what;
    }
    // A wide string from the system that holds no character.
    EXPECT_EQ(narrow(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD") << "a lone surrogate";
    if constexpr (sizeof(wchar_t) == 2) {
        const wchar_t lowFirst[] = {static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800), 0};
        EXPECT_EQ(narrow(lowFirst), "\xEF\xBF\xBD\xEF\xBF\xBD") << "a pair the wrong way round";
    } else {
        EXPECT_EQ(narrow(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD") << "beyond U+10FFFF";
    }
}

}  // namespace
}  // namespace Sorvik::Render
