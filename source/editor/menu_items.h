// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik's own entries (panel/control_menu.h) added to a VST 3 host's
// context menu, each with a target that hands its action to the view when
// the host's menu chooses it. The host holds the targets as long as its
// menu lives.
#pragma once

#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <cstdint>
#include <functional>

namespace Sorvik::Editor {

// Adds the entries of `tag`'s menu at its normalized value; `perform` is
// called with an entry's action.
void addMenuItems(Steinberg::Vst::IContextMenu& menu, std::uint32_t tag, double normalized,
                  std::function<void(std::uint32_t action)> perform);

}  // namespace Sorvik::Editor
