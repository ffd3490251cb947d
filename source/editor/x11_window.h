// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux editor's window: a connection of its own to the X server, a
// child window inside the host's, and the picture copied into it through
// Cairo. No event is interpreted here; X11View does that.
#pragma once

#include "skin/cairo_canvas.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

using cairo_surface_t = struct _cairo_surface;

namespace Sorvik::Editor {

class X11Window {
public:
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    using Event = std::unique_ptr<xcb_generic_event_t, Free>;

    // Connects to the display that DISPLAY names and makes a mapped child
    // window of `host`, width x height device pixels, ready to be embedded
    // through XEmbed (its _XEMBED_INFO set from the start); null, with
    // nothing left open, when there is no display or no such parent.
    static std::unique_ptr<X11Window> open(xcb_window_t host, int width, int height);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // The connection's socket, readable when events arrive.
    int descriptor() const;
    // The next event, received already or waiting in the socket; null when
    // there is none.
    Event next();
    // Whether the key release is one of auto-repeat's, with the press it
    // pairs with next in the queue (the same key at the same time); that
    // press stays for next().
    bool repeatFollows(const xcb_key_release_event_t& release);
    // The key symbol of a key code, without Shift; 0 for none.
    std::uint32_t symbolOf(xcb_keycode_t code);
    // The keyboard focus to this window, or back to the host's window it was
    // made in.
    void takeFocus();
    void focusParent();
    // False once the connection has failed (the server went away).
    bool connected() const;
    // Sends what is buffered.
    void flush();

    // The type of XEmbed's client messages, both ways.
    xcb_atom_t xembedMessages() const { return xembed; }
    // An XEmbed message to the embedder's window.
    void sendXEmbed(xcb_window_t embedder, std::uint32_t message);

    xcb_window_t id() const { return window; }
    // Until the window is destroyed under us (its DestroyNotify).
    bool exists() const { return window != XCB_NONE; }
    void forget();

    // Copies the device rectangles of the picture into the window.
    void copy(const Hardware::CairoCanvas& picture, const Hardware::Region& region);
    void resize(int width, int height);
    // All pointer events to this window until ungrabbed.
    void grabPointer();
    void ungrabPointer();
    // Whether this window still holds the pointer, asked of the server: the
    // grab is taken again, which changes nothing while it holds it and fails
    // once another client holds the pointer or the window no longer shows,
    // the two ways X takes a grab away.
    bool keepsPointer();

    // The window's top left corner on the screen, asked of the server (the
    // host may have moved it since); (0, 0) where it cannot tell.
    Panel::Point screenOrigin() const;

private:
    explicit X11Window(xcb_connection_t* connection_) : connection(connection_) {}
    bool create(xcb_window_t parent, int width, int height);
    void dropSurface();
    xcb_grab_pointer_cookie_t askForPointer();
    // Returns once the server has handled every request sent so far.
    void sync();

    xcb_connection_t* connection;
    xcb_window_t parent = XCB_NONE;
    xcb_window_t window = XCB_NONE;
    Event pending;  // taken from the queue to look at, not yet handed out
    // The server's key codes to key symbols, asked for once.
    Event mapping;
    xcb_atom_t xembed = XCB_NONE;
    cairo_surface_t* surface = nullptr;
};

}  // namespace Sorvik::Editor
