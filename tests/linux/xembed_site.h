// SPDX-License-Identifier: GPL-3.0-or-later
// XEmbed's embedder side on the test host's connection, played as the SDK's
// editor host plays it: a window made in the frame is looked at when the
// server reports its creation (its _XEMBED_INFO read there and then, and the
// window refused without one or with one that says it is mapped), then told
// it is embedded, mapped, sized to the frame, activated and given the focus.
// The XEmbed messages the client sends back are written down.
#pragma once

#include "x_display.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Sorvik::Testing {

class XEmbedSite {
public:
    // Embeds the windows made in `frame` from now on, while the display
    // dispatches.
    XEmbedSite(TestDisplay& display, xcb_window_t frame);
    ~XEmbedSite();
    XEmbedSite(const XEmbedSite&) = delete;
    XEmbedSite& operator=(const XEmbedSite&) = delete;

    struct Client {
        xcb_window_t window = XCB_NONE;
        bool info = false;  // _XEMBED_INFO was there when the creation was reported
        std::uint32_t version = 0;
        std::uint32_t flags = 0;
        bool refused = false;  // as the SDK's editor host, which then quits
    };
    // The window last made in the frame.
    std::optional<Client> client;
    // The XEmbed messages the client sent the frame, in order.
    std::vector<std::uint32_t> received;

    // An XEmbed message to the client.
    void send(std::uint32_t message, std::uint32_t detail = 0, std::uint32_t data1 = 0, std::uint32_t data2 = 0);
    // A key event forwarded to the client, as an embedder holding the focus
    // forwards the keys its client is to have.
    void forwardKey(std::uint8_t keycode, bool down, std::uint16_t state = 0);

private:
    void handle(const xcb_generic_event_t& event);
    void embed(xcb_window_t window);

    TestDisplay& display;
    xcb_connection_t* connection;
    xcb_window_t frame;
    xcb_atom_t info = XCB_NONE;
    xcb_atom_t messages = XCB_NONE;
    xcb_timestamp_t keyTime = 0;  // each forwarded key a time of its own, so none reads as a repeat
};

}  // namespace Sorvik::Testing
