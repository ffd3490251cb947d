// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/x11_keys.h"

#include <xcb/xproto.h>

#include <array>
#include <utility>

namespace Sorvik::Editor {

namespace {

// The key symbols of X11's keysymdef.h, the keypad's too (as they read with
// Num Lock off) and Tab's with Shift on most layouts.
constexpr std::array<std::pair<std::uint32_t, Key>, 26> symbols{{
    {0xff09, Key::Tab},    {0xfe20, Key::Tab},       {0xff1b, Key::Escape},   {0x0020, Key::Space},
    {0xff80, Key::Space},  {0xff0d, Key::Enter},     {0xff8d, Key::Enter},    {0xff52, Key::Up},
    {0xff97, Key::Up},     {0xff54, Key::Down},      {0xff99, Key::Down},     {0xff51, Key::Left},
    {0xff96, Key::Left},   {0xff53, Key::Right},     {0xff98, Key::Right},    {0xff55, Key::PageUp},
    {0xff9a, Key::PageUp}, {0xff56, Key::PageDown},  {0xff9b, Key::PageDown}, {0xff50, Key::Home},
    {0xff95, Key::Home},   {0xff57, Key::End},       {0xff9c, Key::End},      {0xffff, Key::Delete},
    {0xff9f, Key::Delete}, {0xff08, Key::Backspace},
}};

}  // namespace

std::optional<Key> keyOfSymbol(std::uint32_t keysym)
{
    for (const auto& [symbol, key] : symbols)
        if (symbol == keysym)
            return key;
    return std::nullopt;
}

Modifiers modifiersOfState(std::uint16_t state)
{
    // Mod1 is Alt and Mod4 the system key on every common layout.
    return {(state & XCB_MOD_MASK_SHIFT) != 0, (state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4)) != 0};
}

}  // namespace Sorvik::Editor
