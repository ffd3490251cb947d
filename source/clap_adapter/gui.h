// SPDX-License-Identifier: GPL-3.0-or-later
// The panel under CLAP's gui extension: the plug-in's own editor view (the
// controller's createView), so the panel, its cached paint, gestures,
// keyboard and focus ring are the VST 3 editor's. Its frame answers the
// view's size requests through the host's gui extension and hands it the
// platform's loop (gui_platform.h), which a tick of 15 ms drives: the
// host's timer-support, or where the host has none, a descriptor its loop
// serves.
// The panel has one size a scale, as in VST 3: the host cannot resize it.
#pragma once

#include "clap_adapter/gui_platform.h"
#include "controller/controller.h"

#include "clap/ext/gui.h"
#include "clap/ext/timer-support.h"
#include "clap/host.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Sorvik::Clap {

// The host's side of the view: resizeView becomes gui->request_resize.
class GuiFrame final : public Steinberg::IPlugFrame {
public:
    GuiFrame(const clap_host_t* host, GuiLoop& loop);

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** obj) override;
    // Owned by the Gui, which takes the frame from the view before it goes.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    const clap_host_t* host;
    const clap_host_gui_t* hostGui = nullptr;
    GuiLoop& loop;
};

class Gui {
public:
    // How often the timer ticks: X events, the view's repaint timer and
    // the host's values on the panel all wait at most this long.
    static constexpr std::uint32_t tickMs = 15;

    static bool supports(const char* api, bool floating);

    // Null when the host has neither timers nor descriptors to give, or
    // the controller no view. `tick` is called on each tick of a
    // descriptor's; the host's timer calls are handed on by the plug-in.
    static std::unique_ptr<Gui> create(const clap_host_t* host, Controller& controller, FdService& fds,
                                       std::function<void()> tick);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    clap_id timer() const { return timerId; }
    void tick() { loop->tick(); }

    bool setScale(double scale);
    bool size(std::uint32_t& width, std::uint32_t& height);
    bool hints(clap_gui_resize_hints_t& hints);
    bool adjust(std::uint32_t& width, std::uint32_t& height);
    bool setSize(std::uint32_t width, std::uint32_t height);
    bool setParent(const clap_window_t& window);
    bool show();
    bool hide();

private:
    Gui(const clap_host_t* host, Steinberg::IPlugView* view, FdService& fds);
    bool startTicking(std::function<void()> tick, FdService& fds);

    const clap_host_t* host;
    const clap_host_timer_support_t* timers = nullptr;
    clap_id timerId = CLAP_INVALID_ID;
    std::unique_ptr<Platform::Ticker> ticker;
    std::unique_ptr<GuiLoop> loop;
    GuiFrame frame;
    Steinberg::IPtr<Steinberg::IPlugView> view;
    // The host's window, as the view took it.
    void* parent = nullptr;
    bool attached = false;
};

}  // namespace Sorvik::Clap
