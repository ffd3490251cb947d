// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/param_text.h"

#include "params/params.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace Sorvik {

namespace {

ValueText copyText(const char* s)
{
    ValueText text{};
    std::strncpy(text.data(), s, text.size() - 1);
    return text;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(const char* text)
{
    std::string_view s(text);
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The names are ASCII, so folding ASCII letters is all it takes.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Splits off white space and a sign; returns the rest.
const char* skipSign(const char* p, bool& negative)
{
    while (isSpace(*p))
        ++p;
    negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    return p;
}

std::optional<double> fromChars(const char* p, std::chars_format format, bool negative)
{
    if (*p == '+' || *p == '-')
        return std::nullopt;  // one sign only
    double value = 0.0;
    const char* end = p + std::strlen(p);
    const auto [ptr, ec] = std::from_chars(p, end, value, format);
    if (ptr == p)
        return std::nullopt;
    // Out of range: what strtod gives, an infinity or a zero of the right sign.
    if (ec == std::errc::result_out_of_range) {
        bool hugeExponent = false;
        for (const char* q = p; q < ptr; ++q)
            if ((*q == 'e' || *q == 'E' || *q == 'p' || *q == 'P') && q[1] != '-')
                hugeExponent = true;
        value = hugeExponent ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

ValueText formatValue(std::uint32_t tag, double normalized)
{
    // A switch or a list shows its value name: a switch's second from 0.5
    // (NaN is off), a list's by its step index.
    if (isTableTag(tag) && !Mini::specs[tag].names.empty()) {
        const ParamSpec& row = Mini::specs[tag];
        const int index = row.kind == ParamKind::Switch ? (isOn(normalized) ? 1 : 0) : stepIndex(tag, normalized);
        return copyText(row.names[static_cast<std::size_t>(index)]);
    }
    ValueText text{};
    const double plain = normalizedToPlain(tag, normalized);
    char* const end = text.data() + text.size() - 1;
    auto [ptr, ec] = std::to_chars(text.data(), end, plain, std::chars_format::fixed, 2);
    if (ec != std::errc{})
        return copyText("?");
    const char* unit = Mini::specs[tag].unit;
    if (ptr < end)
        *ptr++ = ' ';
    while (*unit && ptr < end)
        *ptr++ = *unit++;
    *ptr = '\0';
    return text;
}

std::optional<double> readNumber(const char* text)
{
    bool negative = false;
    const char* p = skipSign(text, negative);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        if (auto hex = fromChars(p + 2, std::chars_format::hex, negative))
            return hex;
        return negative ? -0.0 : 0.0;  // "0x" with no hex digits reads as the 0 before it
    }
    return fromChars(p, std::chars_format::general, negative);
}

double parseBypass(const char* text)
{
    if (std::strcmp(text, "On") == 0)
        return 1.0;
    bool negative = false;
    const char* p = skipSign(text, negative);
    if (!isDigit(*p) && !(*p == '.' && isDigit(p[1])))
        return 0.0;
    const auto number = fromChars(p, std::chars_format::general, negative);
    return number && *number > 0.0 ? 1.0 : 0.0;
}

std::optional<int> matchValueName(std::uint32_t tag, const char* text)
{
    const bool loose = isList(tag);
    const std::string_view typed = loose ? trimmed(text) : std::string_view(text);
    const int steps = Mini::specs[tag].stepCount;
    for (int i = 0; i <= steps; ++i) {
        const ValueText name = formatValue(tag, static_cast<double>(i) / steps);
        if (loose ? sameIgnoringCase(name.data(), typed) : name.data() == typed)
            return i;
    }
    return std::nullopt;
}

}  // namespace Sorvik
