// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/utf8.h"

namespace Sorvik {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point at `p`, and how many bytes it takes. Overlong forms,
// surrogates and values beyond U+10FFFF are not UTF-8.
char32_t decodeUtf8(const unsigned char* p, std::size_t& length)
{
    length = 1;
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, c = lead & 0x1Fu, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, c = lead & 0x0Fu, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, c = lead & 0x07u, lowest = 0x10000;
    } else {
        return replacement;
    }
    for (int i = 1; i <= more; ++i) {
        if (!continuation(p[i]))
            return replacement;  // the end or a new character: only the lead is used up
        c = c << 6 | (p[i] & 0x3Fu);
    }
    length = static_cast<std::size_t>(more) + 1;
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return replacement;
    return c;
}

}  // namespace

std::size_t utf8ToUtf16(const char* utf8, char16_t* out, std::size_t capacity)
{
    if (capacity == 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t n = 0;
    while (*p) {
        std::size_t length = 0;
        const char32_t c = decodeUtf8(p, length);
        const std::size_t units = c > 0xFFFF ? 2 : 1;
        if (n + units >= capacity)
            break;
        if (units == 2) {
            out[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(c);
        }
        p += length;
    }
    out[n] = u'\0';
    return n;
}

std::size_t utf16ToUtf8(const char16_t* text, std::size_t maxUnits, char* out, std::size_t capacity)
{
    if (capacity == 0)
        return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < maxUnits && text[i]; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < maxUnits && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = replacement;
        const std::size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (n + bytes >= capacity)
            break;
        if (bytes == 1) {
            out[n++] = static_cast<char>(c);
            continue;
        }
        static constexpr unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
        out[n] = static_cast<char>(leads[bytes] | (c >> (6 * (bytes - 1))));
        for (std::size_t k = 1; k < bytes; ++k)
            out[n + k] = static_cast<char>(0x80 | ((c >> (6 * (bytes - 1 - k))) & 0x3F));
        n += bytes;
    }
    out[n] = '\0';
    return n;
}

}  // namespace Sorvik
