// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/utf8.h"

#include <cstring>

namespace Sorvik {

namespace {

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isCharacter(char32_t c) { return c <= 0x10FFFF && !isSurrogate(c); }

// What a lead byte starts: how many bytes follow, and the range its first
// follower must lie in, which rules out overlong forms, surrogates and
// values beyond U+10FFFF before they are decoded. Every later follower is
// 80 to BF.
struct Lead {
    int more;
    unsigned char low, high;
};

Lead leadOf(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {1, 0x80, 0xBF};
    if (b == 0xE0)
        return {2, 0xA0, 0xBF};
    if (b == 0xED)
        return {2, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {2, 0x80, 0xBF};
    if (b == 0xF0)
        return {3, 0x90, 0xBF};
    if (b == 0xF4)
        return {3, 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3)
        return {3, 0x80, 0xBF};
    return {0, 0, 0};  // a follower, C0, C1 or F5 to FF: never a lead
}

}  // namespace

char32_t decodeUtf8(const char* text, std::size_t size, std::size_t& length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    length = 1;
    if (p[0] < 0x80)
        return p[0];
    const Lead lead = leadOf(p[0]);
    if (lead.more == 0)
        return replacementCharacter;
    char32_t c = p[0] & (0x3Fu >> lead.more);
    for (int i = 1; i <= lead.more; ++i) {
        const unsigned char low = i == 1 ? lead.low : 0x80;
        const unsigned char high = i == 1 ? lead.high : 0xBF;
        if (static_cast<std::size_t>(i) >= size || p[i] < low || p[i] > high)
            return replacementCharacter;  // what came before this byte is used up
        c = c << 6 | (p[i] & 0x3Fu);
        length = static_cast<std::size_t>(i) + 1;
    }
    return c;
}

char32_t decodeUtf16(const char16_t* text, std::size_t size, std::size_t& length)
{
    length = 1;
    const char32_t unit = text[0];
    if (!isSurrogate(unit))
        return unit;
    if (unit > 0xDBFF || size < 2 || text[1] < 0xDC00 || text[1] > 0xDFFF)
        return replacementCharacter;
    length = 2;
    return 0x10000 + ((unit - 0xD800) << 10) + (text[1] - 0xDC00u);
}

std::size_t encodeUtf8(char32_t c, char* out)
{
    if (!isCharacter(c))
        c = replacementCharacter;
    const std::size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    static constexpr unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out[0] = static_cast<char>(bytes == 1 ? c : leads[bytes] | (c >> (6 * (bytes - 1))));
    for (std::size_t k = 1; k < bytes; ++k)
        out[k] = static_cast<char>(0x80 | ((c >> (6 * (bytes - 1 - k))) & 0x3F));
    return bytes;
}

std::size_t encodeUtf16(char32_t c, char16_t* out)
{
    if (!isCharacter(c))
        c = replacementCharacter;
    if (c < 0x10000) {
        out[0] = static_cast<char16_t>(c);
        return 1;
    }
    out[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
}

std::size_t utf8ToUtf16(const char* utf8, char16_t* out, std::size_t capacity)
{
    if (capacity == 0)
        return 0;
    std::size_t left = std::strlen(utf8);
    std::size_t n = 0;
    while (left > 0) {
        std::size_t length = 0;
        char16_t units[2];
        const std::size_t count = encodeUtf16(decodeUtf8(utf8, left, length), units);
        if (n + count >= capacity)
            break;
        for (std::size_t k = 0; k < count; ++k)
            out[n++] = units[k];
        utf8 += length;
        left -= length;
    }
    out[n] = u'\0';
    return n;
}

std::size_t utf16ToUtf8(const char16_t* text, std::size_t maxUnits, char* out, std::size_t capacity)
{
    if (capacity == 0)
        return 0;
    std::size_t units = 0;
    while (units < maxUnits && text[units])
        ++units;
    std::size_t n = 0;
    for (std::size_t i = 0; i < units;) {
        std::size_t length = 0;
        char bytes[4];
        const std::size_t count = encodeUtf8(decodeUtf16(text + i, units - i, length), bytes);
        if (n + count >= capacity)
            break;
        std::memcpy(out + n, bytes, count);
        n += count;
        i += length;
    }
    out[n] = '\0';
    return n;
}

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        char16_t units[2];
        const char32_t c = decodeUtf8(utf8.data() + at, utf8.size() - at, length);
        out.append(units, encodeUtf16(c, units));
        at += length;
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16)
{
    std::string out;
    for (std::size_t at = 0; at < utf16.size();) {
        std::size_t length = 1;
        char bytes[4];
        const char32_t c = decodeUtf16(utf16.data() + at, utf16.size() - at, length);
        out.append(bytes, encodeUtf8(c, bytes));
        at += length;
    }
    return out;
}

}  // namespace Sorvik
