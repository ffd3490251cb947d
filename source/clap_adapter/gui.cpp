// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/gui.h"

#include "panel/geometry.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstring>

namespace Sorvik::Clap {

using namespace Steinberg;

GuiFrame::GuiFrame(const clap_host_t* h, GuiLoop& l) : host(h), loop(l)
{
    if (host && host->get_extension)
        hostGui = static_cast<const clap_host_gui_t*>(host->get_extension(host, CLAP_EXT_GUI));
}

// The view asks for its size at a new scale. A host that agrees has resized
// its window (it need not call set_size), so the view takes the size at once.
tresult PLUGIN_API GuiFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize || !hostGui || !hostGui->request_resize)
        return kResultFalse;
    const auto width = static_cast<std::uint32_t>(newSize->getWidth());
    const auto height = static_cast<std::uint32_t>(newSize->getHeight());
    if (!hostGui->request_resize(host, width, height))
        return kResultFalse;
    view->onSize(newSize);
    return kResultTrue;
}

tresult PLUGIN_API GuiFrame::queryInterface(const TUID wanted, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(wanted, FUnknown::iid) || FUnknownPrivate::iidEqual(wanted, IPlugFrame::iid)) {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    if (loop.offer(wanted, obj))
        return kResultOk;
    *obj = nullptr;
    return kNoInterface;
}

bool Gui::supports(const char* api, bool floating)
{
    // Embedded only: the panel is a child of the host's window.
    return api && !floating && std::strcmp(api, Platform::windowApi) == 0;
}

Gui::Gui(const clap_host_t* h, IPlugView* v, FdService& fds)
    : host(h), loop(Platform::makeLoop(fds)), frame(h, *loop), view(owned(v))
{
}

// The host's timers where it has them, else a descriptor its loop serves.
bool Gui::startTicking(std::function<void()> tick, FdService& fds)
{
    const auto* t =
        host && host->get_extension
            ? static_cast<const clap_host_timer_support_t*>(host->get_extension(host, CLAP_EXT_TIMER_SUPPORT))
            : nullptr;
    if (t && t->register_timer && t->unregister_timer) {
        if (!t->register_timer(host, tickMs, &timerId))
            return false;
        timers = t;
        return true;
    }
    ticker = Platform::tickThrough(fds, tickMs, std::move(tick));
    return ticker != nullptr;
}

std::unique_ptr<Gui> Gui::create(const clap_host_t* host, Controller& controller, FdService& fds,
                                 std::function<void()> tick)
{
    IPlugView* view = controller.createView(Vst::ViewType::kEditor);
    if (!view)
        return nullptr;
    std::unique_ptr<Gui> gui(new Gui(host, view, fds));
    if (gui->view->isPlatformTypeSupported(Platform::viewType()) != kResultTrue ||
        !gui->startTicking(std::move(tick), fds))
        return nullptr;
    gui->view->setFrame(&gui->frame);
    return gui;
}

// The window goes first, while the loop it unregisters from is still here.
Gui::~Gui()
{
    if (attached)
        view->removed();
    view->setFrame(nullptr);
    view = nullptr;
    ticker = nullptr;
    if (timers)
        timers->unregister_timer(host, timerId);
}

bool Gui::setScale(double scale)
{
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
    return scaling &&
           scaling->setContentScaleFactor(static_cast<IPlugViewContentScaleSupport::ScaleFactor>(scale)) == kResultTrue;
}

bool Gui::size(std::uint32_t& width, std::uint32_t& height)
{
    ViewRect rect;
    if (view->getSize(&rect) != kResultTrue)
        return false;
    width = static_cast<std::uint32_t>(rect.getWidth());
    height = static_cast<std::uint32_t>(rect.getHeight());
    return true;
}

// Neither way, keeping the panel's proportions at every scale.
bool Gui::hints(clap_gui_resize_hints_t& out)
{
    out = clap_gui_resize_hints_t{};
    out.preserve_aspect_ratio = true;
    out.aspect_ratio_width = static_cast<std::uint32_t>(Panel::width);
    out.aspect_ratio_height = static_cast<std::uint32_t>(Panel::height);
    return true;
}

// Whatever the host offers, the size at this scale.
bool Gui::adjust(std::uint32_t& width, std::uint32_t& height) { return size(width, height); }

bool Gui::setSize(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t w = 0, h = 0;
    if (!size(w, h) || w != width || h != height)
        return false;
    ViewRect rect(0, 0, static_cast<int32>(w), static_cast<int32>(h));
    return view->onSize(&rect) == kResultTrue;
}

bool Gui::setParent(const clap_window_t& window)
{
    if (attached || !window.api || std::strcmp(window.api, Platform::windowApi) != 0)
        return false;
    parent = Platform::parentOf(window);
    attached = view->attached(parent, Platform::viewType()) == kResultOk;
    return attached;
}

// The host may hide the panel and keep its own window up (and show the
// panel again later), so the panel's window goes out of sight itself; its
// resources and timers stay.
bool Gui::show()
{
    if (attached)
        Platform::showIn(parent, true);
    return attached;
}

bool Gui::hide()
{
    if (attached)
        Platform::showIn(parent, false);
    return attached;
}

}  // namespace Sorvik::Clap
