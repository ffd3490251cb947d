// SPDX-License-Identifier: GPL-3.0-or-later
// The panel under CLAP, on the main thread: made and dropped with the gui
// extension, and kept in step with the host on its timer. No VST 3 host
// sits between processor and controller here to carry the processor's
// values over, so the values the host automates (those get_value reports)
// and the meter are set on the controller each tick, where the panel reads
// them on its next repaint.
#include "clap_adapter/plugin.h"

#include <cassert>

namespace Sorvik::Clap {

using namespace Steinberg;

bool Plugin::createGui(const char* api, bool floating)
{
    assert(threads.main());
    if (panel || !Gui::supports(api, floating))
        return false;
    panel = Gui::create(host, *controller, fds, [this] { tickPanel(); });
    if (!panel)
        return false;
    followHost();
    return true;
}

void Plugin::destroyGui()
{
    assert(threads.main());
    panel = nullptr;
}

void Plugin::onTimer(clap_id id)
{
    assert(threads.main());
    if (panel && id == panel->timer())
        tickPanel();
}

void Plugin::tickPanel()
{
    followHost();
    panel->tick();
}

// A parameter the panel holds (in a gesture, or with an edit not yet taken
// by the audio side) keeps the panel's value until the host has it.
void Plugin::followHost()
{
    const std::uint64_t taken = handedOn.load(std::memory_order_acquire);
    const ParamValues values = base.current();
    for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
        if (panelEdits.followsHost(tag, taken) && controller->getParamNormalized(tag) != values[tag])
            controller->setParamNormalized(tag, values[tag]);
    controller->setParamNormalized(ControlMeter, meter.load(std::memory_order_relaxed));
}

}  // namespace Sorvik::Clap
