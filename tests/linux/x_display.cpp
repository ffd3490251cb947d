// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_display.h"

#include <cairo.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace Sorvik::Testing {

// Runs the test host's own X client and writes captured pixels to PNG files. Setup negotiates the
// two extensions, then stores the damage event code and the Shift key code that dispatch and shift
// depend on, so usable has to be true before events or input are relied on. Methods that change
// something on the server end with a sync or a read reply, so the change has taken effect there
// when they return. Events that arrive meanwhile wait in xcb's queue until dispatch counts them or
// hands them on. Input goes through fake, and queries turn a failed reply into an empty or zero
// result.
TestDisplay::TestDisplay() : connection(xcb_connect(nullptr, nullptr))
{
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for; the destructor disconnects it either way.
    if (xcb_connection_has_error(connection))
        return;
    const Reply<xcb_test_get_version_reply_t> xtest{
        xcb_test_get_version_reply(connection, xcb_test_get_version(connection, 2, 2), nullptr)};
    // DAMAGE expects each client to negotiate a version before its other requests, so this has to
    // precede watchDamage.
    const Reply<xcb_damage_query_version_reply_t> damageVersion{
        xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr)};
    // This data belongs to the connection's cache and must not be freed, hence a plain pointer and
    // not a Reply.
    const xcb_query_extension_reply_t* damageInfo = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!xtest || !damageVersion || !damageInfo || !damageInfo->present)
        return;
    // The server assigns extension event codes at run time. With a first_event of 91 and a notify
    // offset of 0, damage notices arrive as type 91.
    damageEvent = static_cast<std::uint8_t>(damageInfo->first_event + XCB_DAMAGE_NOTIFY);
    // The first key the server counts as Shift.
    const Reply<xcb_get_modifier_mapping_reply_t> modifiers{
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr)};
    if (!modifiers || modifiers->keycodes_per_modifier == 0)
        return;
    // The mapping starts with the Shift row, so entry 0 is its first key. A 0 marks an empty slot
    // and leaves the display unusable.
    shiftKeycode = xcb_get_modifier_mapping_keycodes(modifiers.get())[0];
    usable_ = shiftKeycode != 0;
}

TestDisplay::~TestDisplay() { xcb_disconnect(connection); }

xcb_screen_t* TestDisplay::screen() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data; }

// Waiting on the descriptor alone can miss events: reading a reply may already have moved them
// into xcb's queue, where only dispatch finds them.
int TestDisplay::descriptor() const { return xcb_get_file_descriptor(connection); }

void TestDisplay::dispatch()
{
    // Polling never blocks and gives null once nothing is left. Each event is freed at the end of
    // its turn, so a handler must copy what it keeps.
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
        // The top bit marks events made by SendEvent; without it, 161 (0x80 + 33) reads as type
        // 33.
        if ((event->response_type & 0x7F) == damageEvent) {
            ++damage;
            lastDamage = std::chrono::steady_clock::now();
        } else if (otherEvents) {
            // Errors of requests without a reply come through here too, with response_type 0.
            otherEvents(*event);
        }
    }
}

// The server answers a client's requests in order, so any request with a reply will do. The answer
// itself is dropped, and freeing null after a lost connection is harmless.
void TestDisplay::sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

xcb_window_t TestDisplay::createFrame(int x, int y, int width, int height)
{
    const xcb_window_t frame = xcb_generate_id(connection);
    // Grey, so a pixel the editor leaves undrawn shows; no window manager
    // places or decorates it.
    const std::uint32_t values[] = {0x808080, 1};
    // The values must follow the order of their mask bits: background pixel first, then
    // override-redirect.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, frame, screen()->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, frame);
    sync();
    return frame;
}

void TestDisplay::destroy(xcb_window_t window)
{
    xcb_destroy_window(connection, window);
    sync();
}

void TestDisplay::resize(xcb_window_t window, int width, int height)
{
    const std::uint32_t size[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    sync();
}

void TestDisplay::map(xcb_window_t window, bool shown)
{
    if (shown)
        xcb_map_window(connection, window);
    else
        xcb_unmap_window(connection, window);
    sync();
}

std::vector<xcb_window_t> TestDisplay::children(xcb_window_t window)
{
    const Reply<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr)};
    if (!tree)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

TestDisplay::Size TestDisplay::size(xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> g{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
    // A real window is at least 1 by 1, so 0 by 0 can only mean that the query failed.
    return g ? Size{g->width, g->height} : Size{};
}

xcb_window_t TestDisplay::root() const { return screen()->root; }

xcb_atom_t TestDisplay::atom(const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr)};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string TestDisplay::name(xcb_window_t window)
{
    // The length counts 32-bit units, so at most 1024 bytes are read. A name stored under another
    // type than STRING comes back with no bytes.
    const Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr)};
    if (!reply || reply->format != 8)
        return {};
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return {text, text + xcb_get_property_value_length(reply.get())};
}

bool TestDisplay::viewable(xcb_window_t window)
{
    const Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr)};
    // Viewable needs every ancestor mapped as well: a mapped child of an unmapped frame gives
    // false.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

TestDisplay::Box TestDisplay::onScreen(xcb_window_t window)
{
    const Reply<xcb_translate_coordinates_reply_t> origin{xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen()->root, 0, 0), nullptr)};
    // Size is a second round trip, so a window destroyed in between gives its old position with a
    // zero size.
    const Size extent = size(window);
    return origin ? Box{origin->dst_x, origin->dst_y, extent.width, extent.height} : Box{};
}

void TestDisplay::askToClose(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    sync();
}

void TestDisplay::fake(std::uint8_t type, std::uint8_t detail, int x, int y)
{
    // Only motion uses the coordinates, where detail 0 means absolute; for keys and buttons the
    // default 0, 0 leaves the pointer where it is.
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, screen()->root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    // Once the server has answered a later request, it has dispatched the
    // input to the windows' clients.
    sync();
}

void TestDisplay::moveTo(xcb_window_t window, int x, int y)
{
    const Reply<xcb_translate_coordinates_reply_t> onScreen{xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, window, screen()->root, static_cast<std::int16_t>(x),
                                  static_cast<std::int16_t>(y)),
        nullptr)};
    // For a window whose inside starts at (100, 50), the point (10, 20) becomes (110, 70). If the
    // window is gone, the pointer stays put.
    if (onScreen)
        moveOnScreen(onScreen->dst_x, onScreen->dst_y);
}

void TestDisplay::moveOnScreen(int x, int y) { fake(XCB_MOTION_NOTIFY, 0, x, y); }

void TestDisplay::button(int button, bool down)
{
    fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
}

// The server keeps the key down until the matching release, so keys played in between are shifted.
void TestDisplay::shift(bool down) { fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, shiftKeycode); }

bool TestDisplay::key(std::uint32_t keysym, bool down)
{
    const std::uint8_t code = keycode(keysym);
    if (code != 0)
        fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
    return code != 0;
}

std::uint8_t TestDisplay::keycode(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Key codes start at 8 or above, so the count is at most 248 and fits the byte.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const Reply<xcb_get_keyboard_mapping_reply_t> mapping{xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr)};
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // Each key code has a run of keysyms_per_keycode symbols, and only the first is compared. With
    // 7 per code and a lowest code of 8, i = 30 looks at symbol 210 and stands for code 38.
    for (int i = 0; i < count; ++i)
        if (symbols[i * mapping->keysyms_per_keycode] == keysym)
            return static_cast<std::uint8_t>(setup->min_keycode + i);
    return 0;
}

void TestDisplay::giveFocus(xcb_window_t window)
{
    // The window must be viewable, or the server refuses and the focus stays where it was. If it
    // later stops being viewable, the focus reverts to the pointer root.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

xcb_window_t TestDisplay::focus()
{
    const Reply<xcb_get_input_focus_reply_t> reply{
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)};
    return reply ? reply->focus : XCB_NONE;
}

bool TestDisplay::pointerFree()
{
    // The only way to learn whether the pointer is held is to try to grab it.
    const Reply<xcb_grab_pointer_reply_t> grab{
        xcb_grab_pointer_reply(connection,
                               xcb_grab_pointer(connection, 0, screen()->root, 0, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               nullptr)};
    const bool taken = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
    // Released at once, since a grab left in place would keep pointer input from the windows under
    // test.
    if (taken)
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    sync();
    return taken;
}

// The damage object's id is not kept, so the watch lasts as long as the window or the connection;
// watching a window twice counts its drawing twice.
void TestDisplay::watchDamage(xcb_window_t window)
{
    // A notice for every drawing operation, not just the first one.
    xcb_damage_create(connection, xcb_generate_id(connection), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    sync();
}

void TestDisplay::expose(xcb_window_t window)
{
    // A width and height of 0 reach to the window's edges, and the 1 asks for Expose events.
    xcb_clear_area(connection, 1, window, 0, 0, 0, 0);
    sync();
}

std::vector<std::uint32_t> TestDisplay::pixels(xcb_window_t window, int width, int height)
{
    return pixels(window, Box{0, 0, width, height});
}

std::vector<std::uint32_t> TestDisplay::pixels(xcb_window_t window, const Box& area)
{
    const Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(area.x),
                      static_cast<std::int16_t>(area.y), static_cast<std::uint16_t>(area.width),
                      static_cast<std::uint16_t>(area.height), ~0u),
        nullptr)};
    const auto count = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
    // A null image covers a window that is not viewable or an area outside it. The length check
    // demands 4 bytes a pixel without row padding: 10 by 4 must give 160 bytes.
    if (!image || image->depth != 24 || xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        static_cast<std::size_t>(xcb_get_image_data_length(image.get())) != count * 4)
        return {};
    std::vector<std::uint32_t> out(count);
    std::memcpy(out.data(), xcb_get_image_data(image.get()), count * 4);
    // The top byte is padding with no defined value; clearing it lets pixels be compared as plain
    // numbers.
    for (std::uint32_t& p : out)
        p &= 0xFFFFFF;
    return out;
}

// The vector must hold at least width * height pixels, as the row copies do not check its size.
bool writePng(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path)
{
    // A folder that cannot be made shows up as a failed write below.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(image);
    auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Cairo decides the stride, so rows are copied one at a time. At width 100 and stride 400, row
    // 2 goes from pixel 200 to byte 800.
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                    pixels.data() + static_cast<std::ptrdiff_t>(y) * width, static_cast<std::size_t>(width) * 4);
    // Cairo has to be told that the memory was changed behind its back before it reads the surface
    // again.
    cairo_surface_mark_dirty(image);
    const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return written;
}

}  // namespace Sorvik::Testing
