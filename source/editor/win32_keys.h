// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' keys as the panel's: a virtual-key code of WM_KEYDOWN and the
// modifiers held as it went down. Windows only.
#pragma once

#include "editor/keyboard.h"

#include <optional>

namespace Sorvik::Editor {

std::optional<Key> keyOfVirtualKey(unsigned virtualKey);
// Asked of the keyboard state that goes with the message being handled.
Modifiers heldModifiers();

}  // namespace Sorvik::Editor
