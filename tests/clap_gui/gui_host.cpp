// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_host.h"

#include "clap/ext/gui.h"
#include "clap/ext/state.h"
#include "clap/ext/timer-support.h"
#include "pluginterfaces/gui/iplugview.h"

#include <algorithm>
#include <cstring>

namespace Sorvik::ClapGui {

using namespace Steinberg;

// A CLAP timer as a timer of the host's run loop.
struct GuiHost::Timer final : Linux::ITimerHandler {
    explicit Timer(clap_id id_) : id(id_) {}
    void PLUGIN_API onTimer() override
    {
        const clap_plugin_t* p = guiHost().plugin;
        const auto* ext =
            p ? static_cast<const clap_plugin_timer_support_t*>(p->get_extension(p, CLAP_EXT_TIMER_SUPPORT)) : nullptr;
        if (ext)
            ext->on_timer(p, id);
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    clap_id id;
};

GuiHost& guiHost()
{
    static GuiHost host;
    return host;
}

void resetGuiHost()
{
    GuiHost& h = guiHost();
    for (const auto& t : h.registered)
        h.loop->unregisterTimer(t.get());
    h = GuiHost{};
}

namespace {

clap_id nextTimer = 1;

bool registerTimer(const clap_host_t*, std::uint32_t periodMs, clap_id* id)
{
    GuiHost& h = guiHost();
    if (!id || !h.loop)
        return false;
    auto timer = std::make_unique<GuiHost::Timer>(nextTimer++);
    if (h.loop->registerTimer(timer.get(), periodMs) != kResultTrue)
        return false;
    *id = timer->id;
    h.registered.push_back(std::move(timer));
    return true;
}

bool unregisterTimer(const clap_host_t*, clap_id id)
{
    GuiHost& h = guiHost();
    const auto found =
        std::find_if(h.registered.begin(), h.registered.end(), [id](const auto& t) { return t->id == id; });
    if (found == h.registered.end())
        return false;
    h.loop->unregisterTimer(found->get());
    h.registered.erase(found);
    return true;
}

bool requestResize(const clap_host_t*, std::uint32_t width, std::uint32_t height)
{
    GuiHost& h = guiHost();
    ++h.resizeRequests;
    if (h.frame != XCB_NONE)
        h.display->resize(h.frame, static_cast<int>(width), static_cast<int>(height));
    return true;
}

const clap_host_timer_support_t timerSupport{registerTimer, unregisterTimer};
const clap_host_gui_t gui{
    [](const clap_host_t*) {},
    requestResize,
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*, bool) {},
};
const clap_host_state_t state{[](const clap_host_t*) { ++guiHost().dirtyMarks; }};

}  // namespace

const void* guiHostExtension(const char* id)
{
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &timerSupport;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &gui;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0)
        return &state;
    return nullptr;
}

}  // namespace Sorvik::ClapGui
