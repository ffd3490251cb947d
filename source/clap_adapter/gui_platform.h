// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel's window needs of the platform under CLAP, chosen by file:
// the window API hosts name (X11 embedded on Linux, Win32 on Windows), how
// the host's window reaches the view, and the loop the view runs on. On
// Linux that is the run loop a VST 3 host hands over, here made of the
// host's descriptors (fd_service.h) and the panel's ticks; Windows' own
// message loop needs nothing of the host.
#pragma once

#include "clap_adapter/fd_service.h"

#include "clap/ext/gui.h"
#include "pluginterfaces/base/funknown.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Sorvik::Clap {

class GuiLoop {
public:
    virtual ~GuiLoop() = default;
    // Each tick of the panel's timer, on the main thread.
    virtual void tick() = 0;
    // The interface asked of the view's frame, if this loop is it.
    virtual bool offer(const Steinberg::TUID wanted, void** obj) = 0;
    // Timers and watches the view has registered and not unregistered.
    virtual int handlers() const = 0;
};

namespace Platform {

// CLAP's name of the window API the panel embeds into.
extern const char* const windowApi;
// The VST 3 platform type the view takes that window as.
Steinberg::FIDString viewType();
// The host's window as the view's attached() takes it.
void* parentOf(const clap_window_t& window);
// Shows or hides the panel's window inside the host's `parent`, which stays
// as it is.
void showIn(void* parent, bool shown);
// The view's descriptors are watched through `fds`.
std::unique_ptr<GuiLoop> makeLoop(FdService& fds);

// A periodic tick of its own, alive as long as the object.
class Ticker {
public:
    virtual ~Ticker() = default;
};
// Ticks every `ms` through a descriptor the host's loop serves, for a host
// that gives no timers; null where the platform has no such descriptor or
// the host does not serve them.
std::unique_ptr<Ticker> tickThrough(FdService& fds, std::uint32_t ms, std::function<void()> tick);

}  // namespace Platform

}  // namespace Sorvik::Clap
