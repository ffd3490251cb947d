// SPDX-License-Identifier: GPL-3.0-or-later
// The table's texts are UTF-8 (Phase's unit is the degree sign); hosts
// exchange UTF-16. Conversions both ways into fixed buffers, as the SDK's
// 128-unit strings are: cut at a whole character, always ended. What is not
// valid on the way in (a stray byte, a lone surrogate) becomes U+FFFD.
#pragma once

#include <cstddef>

namespace Sorvik {

// Writes at most `capacity` - 1 units and the end; returns the units written.
std::size_t utf8ToUtf16(const char* utf8, char16_t* out, std::size_t capacity);

// Reads up to the end or `maxUnits`; writes at most `capacity` - 1 bytes and
// the end; returns the bytes written.
std::size_t utf16ToUtf8(const char16_t* text, std::size_t maxUnits, char* out, std::size_t capacity);

}  // namespace Sorvik
