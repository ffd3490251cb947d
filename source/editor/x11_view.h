// SPDX-License-Identifier: GPL-3.0-or-later
// X11View: the Linux editor. The faceplate in an X11 child window of the
// host's (kPlatformTypeX11EmbedWindowID), drawn through Cairo at the scale
// the host asks for, with the mouse handed to the gesture logic as the
// Windows editor hands it. Its timer and its connection's events run on the
// host's run loop (Linux::IRunLoop from the IPlugFrame); without one it does
// not attach. Screen readers read it on the accessibility bus
// (accessible_linux.h). It speaks XEmbed's client side to hosts that embed that way
// and needs none of it from hosts that do not.
#pragma once

#include "editor/accessible_linux.h"
#include "editor/double_click.h"
#include "editor/panel_view.h"
#include "editor/run_loop_hooks.h"
#include "editor/x11_window.h"

#include <memory>

namespace Sorvik::Editor {

class X11View : public PanelView, private RunLoopClient {
public:
    explicit X11View(Controller* controller);
    ~X11View() override;

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    // parent: the host's X window, its id passed as the pointer's value.
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;

private:
    void timerTick() override;
    void eventsReady() override;

    // Every event the connection holds, then one repaint for all of them.
    void drainEvents();
    void handle(const xcb_generic_event_t& event);
    void buttonPress(const xcb_button_press_event_t& event);
    void buttonRelease(const xcb_button_release_event_t& event);
    void pointerLeft();
    void clientMessage(const xcb_client_message_event_t& event);
    void focusMessage(std::uint32_t message, std::uint32_t detail);
    void keyPress(const xcb_key_press_event_t& event);
    void keyRelease(const xcb_key_release_event_t& event);
    // A click asks for the keyboard focus: of the embedder, or of the server
    // where the host speaks no XEmbed.
    void askForFocus();
    void exposed(const xcb_expose_event_t& event);
    // Copies these device rectangles of the picture to the window.
    void showPicture(const Hardware::Region& region);
    // The window or the whole connection went away under us.
    void windowGone();
    void closeWindow();
    bool showing() const { return window && window->exists(); }

    void requestRepaint() override;
    void handFocusBack(KeyResult how) override;
    void captureMouse() override;
    void releaseMouse() override;
    void resizeWindow(int width, int height) override;
    void showChanges(const Hardware::Region& region) override;
    void focusMoved(std::optional<std::size_t> place) override { accessibility.setFocus(place); }

    std::unique_ptr<X11Window> window;
    Steinberg::IPtr<RunLoopHooks> hooks;
    DoubleClicks doubleClicks;
    Accessibility accessibility{*static_cast<Controller*>(getController()), gestures, keyboard, *this};
    xcb_window_t embedder = XCB_NONE;  // told by XEmbed's embedded notice, if the host speaks it
    bool draining = false;             // inside drainEvents
    bool repaintDue = false;           // asked for while draining
};

}  // namespace Sorvik::Editor
