// SPDX-License-Identifier: GPL-3.0-or-later
#include "xembed_site.h"

#include "editor/xembed.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Sorvik::Testing {

namespace XEmbed = Editor::XEmbed;

// Plays the embedder's side of the XEMBED protocol for one frame window. The constructor asks for
// the frame's child events and installs handle() as the display's otherEvents, so things move only
// while the test calls dispatch(). A window created in the frame goes to embed(), which either
// marks it refused or embeds, maps, sizes and focuses it. The display must outlive this object,
// and a second site on the same display would take over its events.
XEmbedSite::XEmbedSite(TestDisplay& display_, xcb_window_t frame_)
    : display(display_), connection(display_.handle()), frame(frame_)
{
    info = display.atom("_XEMBED_INFO");
    messages = display.atom("_XEMBED");
    // Told of the windows made in the frame.
    const std::uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, frame, XCB_CW_EVENT_MASK, events);
    // The event mask is in force once this returns, so a child made afterwards is not missed.
    display.sync();
    display.otherEvents = [this](const xcb_generic_event_t& event) { handle(event); };
}

XEmbedSite::~XEmbedSite() { display.otherEvents = nullptr; }

void XEmbedSite::handle(const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7F) {
    case XCB_CREATE_NOTIFY: {
        const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        if (created.parent == frame)
            embed(created.window);
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // As in send(), word 0 is the time and word 1 the message code; only format 32 makes these
        // words valid.
        if (message.window == frame && message.type == messages && message.format == 32)
            received.push_back(message.data.data32[1]);
        break;
    }
    default:
        break;
    }
}

// A newer window in the frame replaces the earlier client, along with what was read about it.
void XEmbedSite::embed(xcb_window_t window)
{
    client = Client{window};
    const Reply<xcb_get_property_reply_t> property{
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, info, info, 0, 2), nullptr)};
    if (property && property->type == info && property->format == 32 &&
        xcb_get_property_value_length(property.get()) == 8) {
        const auto* words = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
        client->info = true;
        client->version = words[0];
        client->flags = words[1];
    }
    // Mapping is left to the embedder here, so a client that already asks to be mapped is refused,
    // as is one without valid info. It stays in client, so send() still reaches it.
    if (!client->info || (client->flags & XEmbed::mapped)) {
        client->refused = true;
        return;
    }
    // Both sides speak the lower version: a client at 0 gets 0 even if this side knows 1.
    send(XEmbed::embeddedNotify, 0, frame, std::min(client->version, XEmbed::version));
    xcb_map_window(connection, window);
    const TestDisplay::Size size = display.size(frame);
    const std::uint32_t frameSize[] = {static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, frameSize);
    // The round trip in send() also carries out the map and resize queued above.
    send(XEmbed::windowActivate);
    send(XEmbed::focusIn, XEmbed::focusCurrent);
}

void XEmbedSite::send(std::uint32_t message, std::uint32_t detail, std::uint32_t data1, std::uint32_t data2)
{
    if (!client)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = client->window;
    event.type = messages;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    event.data.data32[3] = data1;
    event.data.data32[4] = data2;
    xcb_send_event(connection, 0, client->window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    display.sync();
}

// Sends the key straight to the client's window, whichever window has the server's focus.
// Modifiers come from state alone, not from keys held through the display.
void XEmbedSite::forwardKey(std::uint8_t keycode, bool down, std::uint16_t state)
{
    if (!client)
        return;
    xcb_key_press_event_t event{};
    event.response_type = down ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    event.detail = keycode;
    event.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    event.event = client->window;
    event.child = XCB_NONE;
    event.state = state;
    event.same_screen = 1;
    // A counter stands in for server time, so a press and its release get different times.
    event.time = ++keyTime;
    xcb_send_event(connection, 0, client->window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    display.sync();
}

}  // namespace Sorvik::Testing
