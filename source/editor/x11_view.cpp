// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/x11_view.h"

#include "editor/view.h"
#include "editor/x11_keys.h"
#include "editor/xembed.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>

namespace Sorvik::Editor {

using namespace Steinberg;

namespace {

// X's pointer buttons: the wheel turns as presses of 4 (away from the user)
// and 5 (towards).
enum Button : xcb_button_t { left = 1, right = 3, wheelAway = 4, wheelTowards = 5 };

}  // namespace

IPlugView* makeView(Controller& controller) { return new X11View(&controller); }

X11View::X11View(Controller* owner) : PanelView(owner, Hardware::CairoCanvas::maker()) {}

X11View::~X11View()
{
    // A host that releases the view without removing it first.
    if (window)
        removed();
}

tresult PLUGIN_API X11View::isPlatformTypeSupported(FIDString type)
{
    return FIDStringsEqual(type, kPlatformTypeX11EmbedWindowID) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API X11View::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue || !parent || window)
        return kResultFalse;
    // Asked first, so a host without a run loop costs no connection.
    if (!FUnknownPtr<Linux::IRunLoop>(plugFrame))
        return kResultFalse;
    const ViewRect& size = getRect();
    window = X11Window::open(static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(parent)), size.getWidth(),
                             size.getHeight());
    if (!window)
        return kResultFalse;
    hooks = RunLoopHooks::attach(plugFrame, window->descriptor(), repaintPeriodMs, *this);
    if (!hooks) {
        window = nullptr;
        return kResultFalse;
    }
    accessibility.windowMade(*FUnknownPtr<Linux::IRunLoop>(plugFrame),
                             {[this] {
                                  return window ? window->screenOrigin() : Panel::Point{0, 0};
                              },
                              [this] {
                                  if (showing())
                                      askForFocus();
                              }});
    const tresult result = EditorView::attached(parent, type);
    // Events that arrived with the replies awaited while opening sit in the
    // connection's queue, where a watch on the socket would not see them.
    drainEvents();
    return result;
}

tresult PLUGIN_API X11View::removed()
{
    closeWindow();
    return EditorView::removed();
}

void X11View::closeWindow()
{
    if (hooks)
        hooks->detach();
    hooks = nullptr;
    accessibility.windowGone();
    // While the window is still there to let the pointer go.
    gestures.cancel();
    keyboard.cancel();
    window = nullptr;
    embedder = XCB_NONE;
}

// A context menu may run the host's loop, which may remove or release this
// view before the run loop's call returns: the view keeps itself until then.
void X11View::timerTick()
{
    const IPtr<IPlugView> keep(this);
    // Events queued while a reply was awaited elsewhere are handled here at
    // the latest.
    drainEvents();
    gestures.timer();
    accessibility.tick();
}

void X11View::eventsReady()
{
    const IPtr<IPlugView> keep(this);
    drainEvents();
}

void X11View::drainEvents()
{
    draining = true;
    while (window) {
        const X11Window::Event event = window->next();
        if (!event)
            break;
        handle(*event);
    }
    draining = false;
    if (window && !window->connected())
        windowGone();
    if (repaintDue) {
        repaintDue = false;
        requestRepaint();
    }
}

void X11View::handle(const xcb_generic_event_t& event)
{
    // The top bit marks events sent by another client; they count the same.
    switch (event.response_type & 0x7F) {
    case XCB_EXPOSE:
        exposed(reinterpret_cast<const xcb_expose_event_t&>(event));
        break;
    case XCB_BUTTON_PRESS:
        buttonPress(reinterpret_cast<const xcb_button_press_event_t&>(event));
        break;
    case XCB_BUTTON_RELEASE:
        buttonRelease(reinterpret_cast<const xcb_button_release_event_t&>(event));
        break;
    case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        gestures.move(panelY(motion.event_y), (motion.state & XCB_MOD_MASK_SHIFT) != 0);
        break;
    }
    case XCB_LEAVE_NOTIFY:
        pointerLeft();
        break;
    case XCB_KEY_PRESS:
        keyPress(reinterpret_cast<const xcb_key_press_event_t&>(event));
        break;
    case XCB_KEY_RELEASE:
        keyRelease(reinterpret_cast<const xcb_key_release_event_t&>(event));
        break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        // The server's focus, where the host speaks no XEmbed; the focus
        // passing through on the way to a child or lent to a grab is not
        // the panel's.
        const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
        if (focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB ||
            focus.detail == XCB_NOTIFY_DETAIL_POINTER || focus.detail == XCB_NOTIFY_DETAIL_INFERIOR)
            break;
        if ((event.response_type & 0x7F) == XCB_FOCUS_IN)
            keyboard.focusIn(FocusFrom::Current);
        else
            keyboard.focusOut();
        break;
    }
    case XCB_CLIENT_MESSAGE:
        clientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
        break;
    case XCB_DESTROY_NOTIFY:
        if (window && reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window->id())
            windowGone();
        break;
    default:
        break;  // errors of requests nobody waits for, and the rest
    }
}

void X11View::buttonPress(const xcb_button_press_event_t& event)
{
    const double x = panelX(event.event_x);
    const double y = panelY(event.event_y);
    switch (event.detail) {
    case left:
        // The second press of a double-click is that and nothing else, as
        // Windows sends WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
        keyboard.clicked(x, y);
        askForFocus();
        if (doubleClicks.press(x, y, event.time))
            gestures.doubleClick(x, y);
        else
            gestures.press(x, y);
        break;
    case wheelAway:
    case wheelTowards:
        gestures.wheel(x, y, event.detail == wheelAway ? wheelNotch : -wheelNotch);
        break;
    default:
        doubleClicks.reset();
        break;
    }
}

void X11View::buttonRelease(const xcb_button_release_event_t& event)
{
    if (event.detail == left)
        gestures.release();
    else if (event.detail == right)
        // Where the mouse is, in the view's device pixels, as hosts expect.
        contextMenu(event.event_x, event.event_y);
}

void X11View::pointerLeft()
{
    // The pointer leaves during a drag when it is moved off the window, and
    // when the grab is taken from us: by another client's grab, or with the
    // window when the host hides it. Only the server can tell which.
    if (gestures.dragging() && !window->keepsPointer())
        gestures.captureLost();
}

void X11View::clientMessage(const xcb_client_message_event_t& event)
{
    if (!window || event.type != window->xembedMessages() || event.format != 32)
        return;
    const std::uint32_t* words = event.data.data32;
    switch (words[1]) {
    case XEmbed::embeddedNotify:
        embedder = words[3];
        break;
    case XEmbed::focusIn:
    case XEmbed::focusOut:
        focusMessage(words[1], words[2]);
        break;
    default:
        // Activation changes nothing; nothing here waits for any of these
        // messages.
        break;
    }
}

void X11View::focusMessage(std::uint32_t message, std::uint32_t detail)
{
    if (message == XEmbed::focusOut) {
        keyboard.focusOut();
        return;
    }
    // Tab from before the panel lands on its first control, Shift+Tab from
    // after it on its last.
    keyboard.focusIn(detail == XEmbed::focusFirst  ? FocusFrom::First
                     : detail == XEmbed::focusLast ? FocusFrom::Last
                                                   : FocusFrom::Current);
}

void X11View::keyPress(const xcb_key_press_event_t& event)
{
    if (const std::optional<Key> key = keyOfSymbol(window->symbolOf(event.detail)))
        keyDown(*key, modifiersOfState(event.state));
}

void X11View::keyRelease(const xcb_key_release_event_t& event)
{
    // X repeats a held key as releases and presses; only the last release
    // lets go of it.
    if (window->repeatFollows(event))
        return;
    if (const std::optional<Key> key = keyOfSymbol(window->symbolOf(event.detail)))
        keyboard.keyUp(*key);
}

void X11View::askForFocus()
{
    if (embedder != XCB_NONE)
        window->sendXEmbed(embedder, XEmbed::requestFocus);
    else
        window->takeFocus();
}

void X11View::handFocusBack(KeyResult how)
{
    if (!showing())
        return;
    if (embedder == XCB_NONE) {
        window->focusParent();
        return;
    }
    // Escape has no message of its own: the embedder keeps the focus and
    // the panel leaves its keys alone until it is given the focus again.
    if (how == KeyResult::FocusToNext)
        window->sendXEmbed(embedder, XEmbed::focusNext);
    else if (how == KeyResult::FocusToPrevious)
        window->sendXEmbed(embedder, XEmbed::focusPrev);
}

void X11View::exposed(const xcb_expose_event_t& event) { showPicture({{event.x, event.y, event.width, event.height}}); }

void X11View::windowGone()
{
    // The host destroyed its window and ours with it, or the server went
    // away: nothing to draw into and no pointer to hold. The connection
    // stays until removed(), without its watch if it broke.
    if (!window->connected() && hooks)
        hooks->stopWatching();
    window->forget();
    gestures.cancel();
    keyboard.cancel();
}

// At once, or once the events at hand are handled: a drag's moves then cost
// one repaint, not one each.
void X11View::requestRepaint()
{
    if (!showing())
        return;
    if (draining)
        repaintDue = true;
    else
        refreshAndShow();
}

void X11View::showChanges(const Hardware::Region& region) { showPicture(region); }

void X11View::showPicture(const Hardware::Region& region)
{
    if (!showing())
        return;
    if (const auto* canvas = static_cast<const Hardware::CairoCanvas*>(picture()))
        window->copy(*canvas, region);
}

void X11View::resizeWindow(int width, int height)
{
    if (showing())
        window->resize(width, height);
}

void X11View::captureMouse()
{
    if (showing())
        window->grabPointer();
}

void X11View::releaseMouse()
{
    if (showing())
        window->ungrabPointer();
}

}  // namespace Sorvik::Editor
