// SPDX-License-Identifier: GPL-3.0-or-later
#include "wide_string.h"

#include "params/utf8.h"

namespace Sorvik::Render {
namespace {

constexpr bool utf16 = sizeof(wchar_t) == 2;

// The character at `i` of a wide string, which moves past it.
char32_t decodeWide(std::wstring_view text, std::size_t& i)
{
    if constexpr (utf16) {
        const char16_t units[2] = {static_cast<char16_t>(text[i]),
                                   i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : u'\0'};
        std::size_t length = 0;
        const char32_t c = decodeUtf16(units, i + 1 < text.size() ? 2 : 1, length);
        i += length;
        return c;
    } else {
        return static_cast<char32_t>(text[i++]);  // encodeUtf8 replaces what is no character
    }
}

}  // namespace

std::wstring widen(std::string_view utf8)
{
    std::wstring out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = decodeUtf8(utf8.data() + i, utf8.size() - i, length);
        i += length;
        if constexpr (utf16) {
            char16_t units[2];
            const std::size_t count = encodeUtf16(c, units);
            out.append(units, units + count);
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

std::string narrow(std::wstring_view wide)
{
    std::string out;
    for (std::size_t i = 0; i < wide.size();) {
        char bytes[4];
        out.append(bytes, encodeUtf8(decodeWide(wide, i), bytes));
    }
    return out;
}

}  // namespace Sorvik::Render
