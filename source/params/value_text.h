// SPDX-License-Identifier: GPL-3.0-or-later
// The one formatter of value texts: the host's texts, the panel's readouts,
// what screen readers are told and the manual's tables all come from here.
// UTF-8 (the host boundary converts), and always a point as decimal
// separator, whatever locale the host process runs in.
#pragma once

#include <array>
#include <cstdint>

namespace Sorvik {

using ValueText = std::array<char, 64>;

// The text shown for a normalized value: "0.49 Hz", "-100.00 %", "Saw up",
// "On", "x10", "1/8T", "90.00 °", "7". The meter (and any tag without a row)
// shows its cleaned value with four decimals, "0.5000", as the SDK's
// parameter objects print their values.
ValueText formatValue(std::uint32_t tag, double normalized);

}  // namespace Sorvik
