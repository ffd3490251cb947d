// SPDX-License-Identifier: GPL-3.0-or-later
// X11's keys as the panel's: a key symbol (the first of its key code, the
// one without Shift) and the modifier bits of a key event.
#pragma once

#include "editor/keyboard.h"

#include <cstdint>
#include <optional>

namespace Sorvik::Editor {

std::optional<Key> keyOfSymbol(std::uint32_t keysym);
Modifiers modifiersOfState(std::uint16_t state);

}  // namespace Sorvik::Editor
