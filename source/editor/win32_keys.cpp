// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/win32_keys.h"

#include <windows.h>

namespace Sorvik::Editor {

std::optional<Key> keyOfVirtualKey(unsigned virtualKey)
{
    switch (virtualKey) {
    case VK_TAB:
        return Key::Tab;
    case VK_ESCAPE:
        return Key::Escape;
    case VK_SPACE:
        return Key::Space;
    case VK_RETURN:
        return Key::Enter;
    case VK_UP:
        return Key::Up;
    case VK_DOWN:
        return Key::Down;
    case VK_LEFT:
        return Key::Left;
    case VK_RIGHT:
        return Key::Right;
    case VK_PRIOR:
        return Key::PageUp;
    case VK_NEXT:
        return Key::PageDown;
    case VK_HOME:
        return Key::Home;
    case VK_END:
        return Key::End;
    case VK_DELETE:
        return Key::Delete;
    case VK_BACK:
        return Key::Backspace;
    default:
        return std::nullopt;
    }
}

Modifiers heldModifiers()
{
    const auto held = [](int key) { return GetKeyState(key) < 0; };
    return {held(VK_SHIFT), held(VK_CONTROL) || held(VK_MENU) || held(VK_LWIN) || held(VK_RWIN)};
}

}  // namespace Sorvik::Editor
