// SPDX-License-Identifier: GPL-3.0-or-later
// Text from the parameter and preset tables (UTF-8: Phase's unit is the
// degree sign) as the wide string the drawing operations take, in a fixed
// buffer (cut at a whole character, always ended). wchar_t is UTF-16 on
// Windows and a whole code point elsewhere.
#pragma once

#include "params/utf8.h"

#include <cstddef>

namespace Sorvik::Hardware {

template <std::size_t N>
void widen(const char* utf8, wchar_t (&out)[N])
{
    char16_t units[N];
    const std::size_t count = utf8ToUtf16(utf8, units, N);
    std::size_t n = 0;
    if constexpr (sizeof(wchar_t) == 2) {
        for (; n < count; ++n)
            out[n] = static_cast<wchar_t>(units[n]);
    } else {
        for (std::size_t i = 0; i < count;) {
            std::size_t length = 0;
            out[n++] = static_cast<wchar_t>(decodeUtf16(units + i, count - i, length));
            i += length;
        }
    }
    out[n] = L'\0';
}

}  // namespace Sorvik::Hardware
