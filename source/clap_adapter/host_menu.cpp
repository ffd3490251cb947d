// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/host_menu.h"

namespace Sorvik::Clap {

using namespace Steinberg;

const clap_host_context_menu_t* HostMenu::of(const clap_host_t* host)
{
    if (!host || !host->get_extension)
        return nullptr;
    const auto* menu = static_cast<const clap_host_context_menu_t*>(host->get_extension(host, CLAP_EXT_CONTEXT_MENU));
    // The compat id covers hosts that know the extension only by its earlier name; both are read
    // as the same table type.
    if (!menu)
        menu = static_cast<const clap_host_context_menu_t*>(host->get_extension(host, CLAP_EXT_CONTEXT_MENU_COMPAT));
    // Whether it can pop up may change with the window: asked each time.
    if (!menu || !menu->can_popup || !menu->popup || !menu->can_popup(host))
        return nullptr;
    return menu;
}

// The menu is held by reference, so the host's table must outlive this object. The tag becomes the
// target's parameter id.
HostMenu::HostMenu(const clap_host_t* h, const clap_host_context_menu_t& m, std::uint32_t tag)
    : host(h), menu(m), target{CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, tag}
{
}

tresult PLUGIN_API HostMenu::popup(UCoord x, UCoord y)
{
    // The position is passed on unchanged, with 0 as the screen index.
    return menu.popup(host, &target, 0, x, y) ? kResultOk : kResultFalse;
}

}  // namespace Sorvik::Clap
