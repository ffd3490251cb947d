// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/param_text.h"

#include "params/params.h"
#include "params/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace Sorvik {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Names and units are ASCII but Phase's degree sign, which has no case, so
// folding ASCII letters is all it takes.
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

struct Number {
    double value;
    const char* end;  // just after the number
};

std::optional<Number> fromChars(const char* p, std::chars_format format, bool negative)
{
    if (*p == '+' || *p == '-')
        return std::nullopt;  // one sign only
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(p, p + std::strlen(p), value, format);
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
    return Number{negative ? -value : value, ptr};
}

// The number at the start of `text` and where it ends; nothing when the
// text does not begin with one.
std::optional<Number> leadingNumber(const char* text)
{
    bool negative = false;
    const char* p = skipSign(text, negative);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        if (auto hex = fromChars(p + 2, std::chars_format::hex, negative))
            return hex;
    return fromChars(p, std::chars_format::general, negative);
}

// What may follow a parameter's number: nothing, or its unit in any case.
bool isUnitOf(std::uint32_t tag, std::string_view rest)
{
    rest = trimmed(rest);
    return rest.empty() || sameIgnoringCase(rest, Mini::specs[tag].unit) ||
           (tag == Phase && sameIgnoringCase(rest, "deg"));
}

}  // namespace

std::optional<double> readPlain(std::uint32_t tag, const char* text)
{
    // A decimal comma is a point: no value has a thousands separator, and a
    // comma anywhere else is as wrong as the point it becomes.
    std::string typed(text);
    std::replace(typed.begin(), typed.end(), ',', '.');
    const auto number = leadingNumber(typed.c_str());
    if (!number || std::isnan(number->value) || !isUnitOf(tag, number->end))
        return std::nullopt;
    return number->value;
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
    return number && number->value > 0.0 ? 1.0 : 0.0;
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
