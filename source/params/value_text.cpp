// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/value_text.h"

#include "params/params.h"

#include <charconv>
#include <cstring>

namespace Sorvik {

namespace {

ValueText copyText(const char* s)
{
    ValueText text{};
    std::strncpy(text.data(), s, text.size() - 1);
    return text;
}

// `value` with `decimals` digits after the point, then a space and `unit`
// unless it is empty. std::to_chars reads no locale, unlike printf, and
// rounds the exact binary value, ties to even, as "%.2f" does in the C
// locale, so the texts are those of the first release on both platforms.
ValueText fixed(double value, int decimals, const char* unit)
{
    ValueText text{};
    char* const end = text.data() + text.size() - 1;
    auto [ptr, ec] = std::to_chars(text.data(), end, value, std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return copyText("?");
    if (*unit && ptr < end)
        *ptr++ = ' ';
    while (*unit && ptr < end)
        *ptr++ = *unit++;
    *ptr = '\0';
    return text;
}

}  // namespace

ValueText formatValue(std::uint32_t tag, double normalized)
{
    if (!isTableTag(tag))
        return fixed(clamp01(normalized), 4, "");
    // A switch or a list shows its value name: a switch's second from 0.5
    // (NaN is off), a list's by its step index.
    const ParamSpec& row = Mini::specs[tag];
    if (!row.names.empty()) {
        const int index = row.kind == ParamKind::Switch ? (isOn(normalized) ? 1 : 0) : stepIndex(tag, normalized);
        return copyText(row.names[static_cast<std::size_t>(index)]);
    }
    // A number shows the whole number of its step, "7", with no unit.
    if (row.kind == ParamKind::Number)
        return fixed(row.min + stepIndex(tag, normalized), 0, "");
    return fixed(normalizedToPlain(tag, normalized), 2, row.unit);
}

}  // namespace Sorvik
