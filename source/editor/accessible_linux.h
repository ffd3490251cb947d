// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux editor on the AT-SPI2 accessibility bus, which Orca reads: the
// panel as an application named "Sorvik" (one per open editor) holding a
// frame with one child per control in reading order, as
// control_description.h describes them, and the announcements of focus and
// value changes. The host's toolkit knows nothing of it: the editor joins
// the bus itself, through libdbus loaded at run time, on the host's run
// loop, and never waits for the bus. X11View owns one.
#pragma once

#include "controller/controller.h"
#include "editor/bus_link.h"
#include "editor/control_description.h"
#include "editor/gestures.h"
#include "editor/keyboard.h"
#include "panel/geometry.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Editor {

class PanelView;
class AtspiObjects;

class Accessibility {
public:
    // What the objects need of the window: where it is on the screen, and
    // the keyboard focus asked for it (of its embedder or the server).
    struct Window {
        std::function<Panel::Point()> screenOrigin;
        std::function<void()> askForFocus;
    };

    Accessibility(Controller& controller, Gestures& gestures, Keyboard& keyboard, const PanelView& view);
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // The window exists: the editor starts joining the accessibility bus,
    // found through the session bus, its connections watched on `loop`.
    // Nothing happens where there is no bus or no libdbus.
    void windowMade(Steinberg::Linux::IRunLoop& loop, Window window);

    // The editor's timer: the connections served, then a value change for
    // each control whose value text changed since the last tick and a state
    // change for each key lit or put out.
    void tick();

    // The control that has the keyboard focus, by its place in
    // Panel::readingOrder; nothing while the panel does not have it. A move
    // is announced at once.
    void setFocus(std::optional<std::size_t> index);
    std::optional<std::size_t> focus() const { return focused; }

    // The window is going away: the application leaves the bus.
    void windowGone();

    // For the objects: what they read and act on.
    Controller& controller;
    Gestures& gestures;
    Keyboard& keyboard;
    const PanelView& view;
    const Window& window() const { return window_; }
    bool panelHasFocus() const { return keyboard.hasFocus(); }
    // A reader's edit or focus move, made on the next tick: there the view
    // keeps itself alive through whatever the host does on hearing it,
    // which a bus's callback could not.
    void later(std::function<void()> request) { requests.push_back(std::move(request)); }

private:
    void askForAddress(Steinberg::Linux::IRunLoop& loop);
    void joinAccessibilityBus(Steinberg::Linux::IRunLoop& loop, const std::string& address);
    void embed();

    Window window_;
    std::unique_ptr<BusLink> session;
    std::unique_ptr<BusLink> bus;
    std::unique_ptr<AtspiObjects> objects;
    ChangeWatch watch;
    std::optional<std::size_t> focused;
    std::vector<std::function<void()>> requests;
};

}  // namespace Sorvik::Editor
