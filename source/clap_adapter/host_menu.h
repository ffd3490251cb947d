// SPDX-License-Identifier: GPL-3.0-or-later
// The host's context menu as the panel's right-click asks for it (the VST 3
// view asks its component handler for an IContextMenu): popped up through
// CLAP's host context-menu for the parameter, where the host builds its own
// entries and asks the plug-in's context-menu extension for Sorvik's. The
// entries the view adds to this menu are those same ones, so they are not
// kept twice.
#pragma once

#include "clap_adapter/clap_1_2.h"

#include "pluginterfaces/base/funknownimpl.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <cstdint>

namespace Sorvik::Clap {

class HostMenu final : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Vst::IContextMenu>> {
public:
    // The host's context-menu, if it offers one that can pop up; null
    // otherwise (the panel then shows no menu).
    static const clap_host_context_menu_t* of(const clap_host_t* host);

    HostMenu(const clap_host_t* host, const clap_host_context_menu_t& menu, std::uint32_t tag);

    Steinberg::int32 PLUGIN_API getItemCount() override { return 0; }
    Steinberg::tresult PLUGIN_API getItem(Steinberg::int32, Item&, Steinberg::Vst::IContextMenuTarget**) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API addItem(const Item&, Steinberg::Vst::IContextMenuTarget*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API removeItem(const Item&, Steinberg::Vst::IContextMenuTarget*) override
    {
        return Steinberg::kResultOk;
    }
    // At the view's position: CLAP's embedded windows take it so.
    Steinberg::tresult PLUGIN_API popup(Steinberg::UCoord x, Steinberg::UCoord y) override;

private:
    const clap_host_t* host;
    const clap_host_context_menu_t& menu;
    clap_context_menu_target_t target;
};

}  // namespace Sorvik::Clap
