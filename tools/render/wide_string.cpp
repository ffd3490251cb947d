// SPDX-License-Identifier: GPL-3.0-or-later
#include "wide_string.h"

#include <cstdint>

namespace Sorvik::Render {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr bool utf16 = sizeof(wchar_t) == 2;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point at `i`, which moves past it; overlong forms, surrogates
// and values beyond U+10FFFF are refused one byte at a time.
char32_t decodeUtf8(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length - 1) > text.size())
        return replacement;
    char32_t c = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k - 1)]);
        if (!continuation(next))
            return replacement;
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return replacement;
    i += static_cast<std::size_t>(length - 1);
    return c;
}

// The code point at `i` of a wide string, which moves past it.
char32_t decodeWide(std::wstring_view text, std::size_t& i)
{
    const auto unit = static_cast<char32_t>(text[i++]);
    if (!utf16)
        return unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF) ? replacement : unit;
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    if (unit > 0xDBFF || i >= text.size())
        return replacement;
    const auto low = static_cast<char32_t>(text[i]);
    if (low < 0xDC00 || low > 0xDFFF)
        return replacement;
    ++i;
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

void appendUtf8(std::string& out, char32_t c)
{
    const auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::wstring widen(std::string_view utf8)
{
    std::wstring out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (utf16 && c >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

std::string narrow(std::wstring_view wide)
{
    std::string out;
    for (std::size_t i = 0; i < wide.size();)
        appendUtf8(out, decodeWide(wide, i));
    return out;
}

}  // namespace Sorvik::Render
