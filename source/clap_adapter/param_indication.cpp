// SPDX-License-Identifier: GPL-3.0-or-later
// The param-indication extension: what the host tells of a parameter's
// mapping and automation goes onto the controller, where the panel reads it
// on its next tick and marks the control (skin/indication_marks.cpp). Kept
// for the panel only, never saved.
#include "clap_adapter/clap_1_2.h"
#include "clap_adapter/plugin.h"

#include <cassert>
#include <cstring>

namespace Sorvik::Clap {

namespace {

// CLAP's colour as the panel's ARGB word; none (or a transparent one) is 0,
// the panel's own colour.
std::uint32_t argbOf(const clap_color_t* color)
{
    if (!color || color->alpha == 0)
        return 0;
    return static_cast<std::uint32_t>(color->alpha) << 24 | static_cast<std::uint32_t>(color->red) << 16 |
           static_cast<std::uint32_t>(color->green) << 8 | color->blue;
}

Automation automationOf(std::uint32_t state)
{
    switch (state) {
    case CLAP_PARAM_INDICATION_AUTOMATION_PRESENT:
        return Automation::Present;
    case CLAP_PARAM_INDICATION_AUTOMATION_PLAYING:
        return Automation::Playing;
    case CLAP_PARAM_INDICATION_AUTOMATION_RECORDING:
        return Automation::Recording;
    case CLAP_PARAM_INDICATION_AUTOMATION_OVERRIDING:
        return Automation::Overriding;
    default:
        return Automation::None;
    }
}

const clap_plugin_param_indication_t table{
    [](const clap_plugin_t* p, clap_id id, bool mapped, const clap_color_t* color, const char*, const char*) {
        Indication* i = Plugin::of(p).indication(id);
        if (!i)
            return;
        i->mapped = mapped;
        i->mapColor = mapped ? argbOf(color) : 0;
    },
    [](const clap_plugin_t* p, clap_id id, std::uint32_t state, const clap_color_t* color) {
        Indication* i = Plugin::of(p).indication(id);
        if (!i)
            return;
        i->automation = automationOf(state);
        i->automationColor = i->automation == Automation::None ? 0 : argbOf(color);
    },
};

}  // namespace

Indication* Plugin::indication(std::uint32_t tag)
{
    assert(threads.main());
    return isTableTag(tag) ? &controller->indications.of[tag] : nullptr;
}

// The draft id's interface is the same.
const void* paramIndicationExtension(const char* id)
{
    return std::strcmp(id, CLAP_EXT_PARAM_INDICATION) == 0 || std::strcmp(id, CLAP_EXT_PARAM_INDICATION_COMPAT) == 0
               ? &table
               : nullptr;
}

}  // namespace Sorvik::Clap
