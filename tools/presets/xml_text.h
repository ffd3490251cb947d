// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside (a preset's name from a file name, which may be in any
// encoding) made fit for an XML document declared UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace Sorvik::Presets {

// `text` as an attribute value: well-formed UTF-8 whatever the bytes given
// (each ill-formed sequence, and each character XML does not allow, becomes
// one U+FFFD), control characters as spaces, and markup characters escaped.
std::string xmlAttributeText(std::string_view text);

}  // namespace Sorvik::Presets
