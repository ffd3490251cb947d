// SPDX-License-Identifier: GPL-3.0-or-later
// Typed value texts of the table's parameters, read back into values. The
// texts are UTF-8 (the host boundary converts); a number is read the same
// whatever locale the host process runs in.
#pragma once

#include <cstdint>
#include <optional>

namespace Sorvik {

// The plain number a typed text gives a parameter without value names (or
// one of the first release's stepped parameters as a number). The text is
// a number, perhaps with white space around it and the parameter's own unit
// after it in any case ("1.5 hz", "-50%", "90 deg" for Phase), and nothing
// else: "1.5 kHz" and "0.5 Hz junk" give nothing. The number is decimal,
// with a point or a comma ("1,5"; no value has thousands), an optional sign
// and exponent, or hexadecimal ("0x1p-2"), or an infinity; "nan" gives
// nothing.
std::optional<double> readPlain(std::uint32_t tag, const char* text);

// Bypass accepts any text: "On" is on, a positive decimal number is on,
// everything else is off.
double parseBypass(const char* text);

// The index of the stepped parameter's value name that `text` names, if
// any. A list (isList) takes its names trimmed of white space and in any
// case, " 1/4t " for "1/4T"; the first release's stepped parameters take
// them only exactly as shown.
std::optional<int> matchValueName(std::uint32_t tag, const char* text);

}  // namespace Sorvik
