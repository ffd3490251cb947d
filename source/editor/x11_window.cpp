// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/x11_window.h"

#include "editor/xembed.h"

#include <cairo-xcb.h>

#include <algorithm>
#include <cstring>

namespace Sorvik::Editor {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, X11Window::Free>;

// What the window hears: its exposures, the mouse buttons and drags, the
// pointer leaving (when a grab may have been taken away), its own
// destruction, the keys and the focus coming and going.
constexpr std::uint32_t windowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_BUTTON_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;
constexpr std::uint16_t grabEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                     XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW;

// The part of a rectangle inside a picture of that size; empty if none.
Panel::Rect within(const Panel::Rect& r, int width, int height)
{
    const int left = std::max(r.x, 0), top = std::max(r.y, 0);
    return {left, top, std::min(r.right(), width) - left, std::min(r.bottom(), height) - top};
}

xcb_atom_t internAtom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(connection, cookie, nullptr)};
    return reply ? reply->atom : XCB_NONE;
}

xcb_intern_atom_cookie_t askForAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_visualtype_t* findVisual(xcb_connection_t* connection, xcb_visualid_t id)
{
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
                if (visual.data->visual_id == id)
                    return visual.data;
    return nullptr;
}

}  // namespace

std::unique_ptr<X11Window> X11Window::open(xcb_window_t host, int width, int height)
{
    // xcb_connect hands back an object even when it fails, to be
    // disconnected all the same: the window owns it from here.
    std::unique_ptr<X11Window> made(new X11Window(xcb_connect(nullptr, nullptr)));
    if (!made->connected() || !made->create(host, width, height))
        return nullptr;
    return made;
}

bool X11Window::create(xcb_window_t parent_, int width, int height)
{
    const xcb_intern_atom_cookie_t infoCookie = askForAtom(connection, "_XEMBED_INFO");
    const xcb_intern_atom_cookie_t messagesCookie = askForAtom(connection, "_XEMBED");
    const xcb_atom_t info = internAtom(connection, infoCookie);
    xembed = internAtom(connection, messagesCookie);
    // No background: the picture covers every pixel, and X would otherwise
    // clear the window before each exposure.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, windowEvents};
    const xcb_window_t made = xcb_generate_id(connection);
    const xcb_void_cookie_t created = xcb_create_window_checked(
        connection, XCB_COPY_FROM_PARENT, made, parent_, 0, 0, static_cast<std::uint16_t>(width),
        static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    // An embedder that speaks XEmbed reads this as soon as it learns of the
    // window, so it goes out with the creation. The flags leave out
    // XEMBED_MAPPED: such an embedder maps the window itself, and the SDK's
    // editor host refuses a window that says it is mapped already.
    const std::uint32_t embedInfo[] = {XEmbed::version, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, made, info, info, 32, 2, embedInfo);
    if (Reply<xcb_generic_error_t> error{xcb_request_check(connection, created)})
        return false;  // no such parent
    window = made;
    parent = parent_;
    // The parent's visual, which the window shares.
    const Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr)};
    xcb_visualtype_t* visual = attributes ? findVisual(connection, attributes->visual) : nullptr;
    if (!visual)
        return false;
    surface = cairo_xcb_surface_create(connection, window, visual, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    // Mapped here all the same, for the hosts that speak no XEmbed.
    xcb_map_window(connection, window);
    flush();
    return true;
}

X11Window::~X11Window()
{
    dropSurface();
    if (exists()) {
        xcb_destroy_window(connection, window);
        // The window is gone when the host next looks.
        sync();
    }
    xcb_disconnect(connection);
}

void X11Window::dropSurface()
{
    if (!surface)
        return;
    // Cairo keeps a device for each connection it has drawn through, which
    // must be finished before the connection closes: a later connection at
    // the same address would otherwise find the stale one.
    cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface));
    cairo_surface_destroy(surface);
    surface = nullptr;
    cairo_device_finish(device);
    cairo_device_destroy(device);
}

int X11Window::descriptor() const { return xcb_get_file_descriptor(connection); }

X11Window::Event X11Window::next()
{
    if (pending)
        return std::move(pending);
    return Event(xcb_poll_for_event(connection));
}

bool X11Window::repeatFollows(const xcb_key_release_event_t& release)
{
    // The server sends the two together, so the press is read by now.
    if (!pending)
        pending.reset(xcb_poll_for_queued_event(connection));
    if (!pending || (pending->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(*pending);
    return press.detail == release.detail && press.time == release.time;
}

std::uint32_t X11Window::symbolOf(xcb_keycode_t code)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (!mapping) {
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        mapping.reset(reinterpret_cast<xcb_generic_event_t*>(xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr)));
    }
    if (!mapping || code < setup->min_keycode || code > setup->max_keycode)
        return 0;
    const auto* reply = reinterpret_cast<const xcb_get_keyboard_mapping_reply_t*>(mapping.get());
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    return symbols[(code - setup->min_keycode) * reply->keysyms_per_keycode];
}

void X11Window::takeFocus()
{
    if (!exists())
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    flush();
}

void X11Window::focusParent()
{
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, parent, XCB_CURRENT_TIME);
    flush();
}

bool X11Window::connected() const { return xcb_connection_has_error(connection) == 0; }

void X11Window::flush() { xcb_flush(connection); }

void X11Window::sync()
{
    // Any request with a reply: its answer comes after the server has
    // handled everything sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

Panel::Point X11Window::screenOrigin() const
{
    if (window == XCB_NONE)
        return {0, 0};
    const Reply<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
    if (!geometry)
        return {0, 0};
    const Reply<xcb_translate_coordinates_reply_t> place{xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr)};
    return place ? Panel::Point{place->dst_x, place->dst_y} : Panel::Point{0, 0};
}

void X11Window::sendXEmbed(xcb_window_t embedder, std::uint32_t message)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = embedder;
    event.type = xembed;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = message;
    // No event mask: the event goes to the client that made the embedder's
    // window.
    xcb_send_event(connection, 0, embedder, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    flush();
}

void X11Window::forget()
{
    dropSurface();
    window = XCB_NONE;
}

void X11Window::copy(const Hardware::CairoCanvas& picture, const Hardware::Region& region)
{
    if (!surface || region.empty())
        return;
    cairo_surface_t* image = picture.image();
    cairo_surface_flush(image);
    unsigned char* pixels = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Panel::Rect& r : region) {
        const Panel::Rect part = within(r, picture.width(), picture.height());
        if (part.empty())
            continue;
        // Cairo sends a whole image source to the server, so each rectangle
        // goes as an image of its own over the picture's pixels: a move
        // sends a readout and a pointer, not the panel.
        cairo_surface_t* piece = cairo_image_surface_create_for_data(
            pixels + static_cast<std::ptrdiff_t>(part.y) * stride + static_cast<std::ptrdiff_t>(part.x) * 4,
            CAIRO_FORMAT_ARGB32, part.width, part.height, stride);
        cairo_set_source_surface(cr, piece, part.x, part.y);
        cairo_rectangle(cr, part.x, part.y, part.width, part.height);
        cairo_fill(cr);
        cairo_surface_destroy(piece);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    flush();
}

void X11Window::resize(int width, int height)
{
    if (!exists())
        return;
    const std::uint32_t size[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    cairo_xcb_surface_set_size(surface, width, height);
    flush();
}

xcb_grab_pointer_cookie_t X11Window::askForPointer()
{
    // Reported to this window in its own coordinates, wherever the pointer
    // goes.
    return xcb_grab_pointer(connection, 0, window, grabEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                            XCB_NONE, XCB_CURRENT_TIME);
}

void X11Window::grabPointer()
{
    if (!exists())
        return;
    // Whether it took shows when it is lost (keepsPointer), so nothing waits
    // for the reply here.
    xcb_discard_reply(connection, askForPointer().sequence);
    flush();
}

bool X11Window::keepsPointer()
{
    if (!exists())
        return false;
    const Reply<xcb_grab_pointer_reply_t> grab{xcb_grab_pointer_reply(connection, askForPointer(), nullptr)};
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

void X11Window::ungrabPointer()
{
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Let go for certain before anything follows: a grab the host takes next
    // (its context menu's) must find the pointer free.
    sync();
}

}  // namespace Sorvik::Editor
