// SPDX-License-Identifier: GPL-3.0-or-later
// The test host's own connection to the X server: the frame windows it gives
// editors, what it can see of their windows from outside (children, size,
// pixels, every drawing into them through the DAMAGE extension) and real
// input played through the XTEST extension.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Sorvik::Testing {

// A reply from the server, which xcb leaves the caller to free.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

class TestDisplay {
public:
    // Connects to the display DISPLAY names.
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // Connected, with XTEST and DAMAGE.
    bool usable() const { return usable_; }
    int descriptor() const;
    xcb_connection_t* handle() const { return connection; }
    // Handles what has arrived: counts damage notices, and passes every
    // other event to `otherEvents`, if set.
    void dispatch();
    std::function<void(const xcb_generic_event_t&)> otherEvents;
    // Returns once the server has handled every request sent so far.
    void sync();

    // A borderless top-level window at (x, y) of the screen, mapped.
    xcb_window_t createFrame(int x, int y, int width, int height);
    void destroy(xcb_window_t window);
    void resize(xcb_window_t window, int width, int height);
    void map(xcb_window_t window, bool shown);
    std::vector<xcb_window_t> children(xcb_window_t window);
    struct Size {
        int width = 0, height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };
    Size size(xcb_window_t window);

    // The screen's root window, parent of every top-level window.
    xcb_window_t root() const;
    // The window's WM_NAME; empty if it has none.
    std::string name(xcb_window_t window);
    bool viewable(xcb_window_t window);
    // Where the inside of the window is on the screen, and its size.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Box onScreen(xcb_window_t window);
    // The atom of that name, made if the server has none yet.
    xcb_atom_t atom(const char* name);
    // Asks the window's client to close it, as a window manager's close
    // button does (WM_DELETE_WINDOW).
    void askToClose(xcb_window_t window);

    // Real input, at a window's coordinates.
    void moveTo(xcb_window_t window, int x, int y);
    void moveOnScreen(int x, int y);
    void button(int button, bool down);
    void shift(bool down);
    // A key by its key symbol (the first of its key code); false if the
    // keyboard has no such key.
    bool key(std::uint32_t keysym, bool down);
    // The key code of a key symbol, 0 for none.
    std::uint8_t keycode(std::uint32_t keysym);
    // The window that has the keyboard focus.
    xcb_window_t focus();
    // Gives a window the keyboard focus, as a window manager does.
    void giveFocus(xcb_window_t window);
    // Whether another client could take the pointer now (nobody holds it).
    bool pointerFree();

    // From now on every drawing into the window counts in `damage`.
    void watchDamage(xcb_window_t window);
    int damage = 0;
    std::chrono::steady_clock::time_point lastDamage{};
    // An Expose of the whole window, as when it is uncovered.
    void expose(xcb_window_t window);

    // The window's pixels as 0x00RRGGBB, rows from the top; empty unless the
    // window is 24-bit colour at 32 bits a pixel.
    std::vector<std::uint32_t> pixels(xcb_window_t window, int width, int height);
    // The same of a rectangle of the window (of the screen, for the root).
    std::vector<std::uint32_t> pixels(xcb_window_t window, const Box& area);

private:
    xcb_screen_t* screen() const;
    void fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);

    xcb_connection_t* connection;
    bool usable_ = false;
    std::uint8_t damageEvent = 0;
    std::uint8_t shiftKeycode = 0;
};

// Writes 0x00RRGGBB pixels as a PNG, making the folder if needed.
bool writePng(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path);

}  // namespace Sorvik::Testing
