// SPDX-License-Identifier: GPL-3.0-or-later
// Value texts of the table's parameters in both directions, in UTF-8 (the
// host boundary converts). Always a point as decimal separator, whatever
// locale the host process runs in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Sorvik {

using ValueText = std::array<char, 64>;

// The text shown for a normalized value of a table tag: "0.49 Hz",
// "-100.00 %", "Saw up", "On", "x10", "1/8T", "90.00 °".
ValueText formatValue(std::uint32_t tag, double normalized);

// A number at the start of `text`, after white space: optional sign, then a
// decimal, hexadecimal ("0x1p-2"), "inf" or "nan" form. Whatever follows the
// number (a unit) is ignored. Nothing when the text does not begin with one.
std::optional<double> readNumber(const char* text);

// Bypass accepts any text: "On" is on, a positive decimal number is on,
// everything else is off.
double parseBypass(const char* text);

// The index of the stepped parameter's value name that `text` names, if
// any. A list (isList) takes its names trimmed of white space and in any
// case, " 1/4t " for "1/4T"; the first release's stepped parameters take
// them only exactly as shown.
std::optional<int> matchValueName(std::uint32_t tag, const char* text);

}  // namespace Sorvik
