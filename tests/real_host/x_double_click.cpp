// SPDX-License-Identifier: GPL-3.0-or-later
// A double click of the first mouse button at a point of the screen, played
// through the XTEST extension as a user's hand would, on the display DISPLAY
// names.
//   x_double_click X Y
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

void fake(xcb_connection_t* connection, xcb_window_t root, std::uint8_t type, std::uint8_t detail, int x, int y)
{
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    xcb_flush(connection);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_double_click X Y\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x_double_click: no display\n");
        xcb_disconnect(connection);
        return 1;
    }
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        std::fprintf(stderr, "x_double_click: the display has no XTEST\n");
        xcb_disconnect(connection);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    using namespace std::chrono_literals;
    fake(connection, root, XCB_MOTION_NOTIFY, 0, x, y);
    std::this_thread::sleep_for(50ms);
    for (int click = 0; click < 2; ++click) {
        fake(connection, root, XCB_BUTTON_PRESS, 1, x, y);
        std::this_thread::sleep_for(20ms);
        fake(connection, root, XCB_BUTTON_RELEASE, 1, x, y);
        std::this_thread::sleep_for(60ms);  // well inside a toolkit's double-click interval
    }
    // Waits until the server has taken every request.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return 0;
}
