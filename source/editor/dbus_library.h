// SPDX-License-Identifier: GPL-3.0-or-later
// The system's libdbus-1, loaded when an editor first joins the
// accessibility bus rather than linked: the plug-in loads, and its editor
// opens without screen readers, where the library is missing. Its headers
// give the functions' types; the library gives their addresses.
#pragma once

#include <dbus/dbus.h>

namespace Sorvik::Editor {

struct DBusLibrary {
#define SORVIK_DBUS_FUNCTIONS(X)              \
    X(dbus_error_init)                        \
    X(dbus_error_free)                        \
    X(dbus_connection_open_private)           \
    X(dbus_connection_close)                  \
    X(dbus_connection_unref)                  \
    X(dbus_connection_get_unix_fd)            \
    X(dbus_connection_get_is_connected)       \
    X(dbus_connection_read_write)             \
    X(dbus_connection_dispatch)               \
    X(dbus_connection_send)                   \
    X(dbus_connection_send_with_reply)        \
    X(dbus_connection_register_fallback)      \
    X(dbus_connection_set_exit_on_disconnect) \
    X(dbus_bus_set_unique_name)               \
    X(dbus_bus_get_unique_name)               \
    X(dbus_pending_call_set_notify)           \
    X(dbus_pending_call_steal_reply)          \
    X(dbus_pending_call_cancel)               \
    X(dbus_pending_call_unref)                \
    X(dbus_message_new_method_call)           \
    X(dbus_message_new_method_return)         \
    X(dbus_message_new_error)                 \
    X(dbus_message_new_signal)                \
    X(dbus_message_unref)                     \
    X(dbus_message_get_type)                  \
    X(dbus_message_get_path)                  \
    X(dbus_message_get_interface)             \
    X(dbus_message_get_member)                \
    X(dbus_message_get_no_reply)              \
    X(dbus_message_iter_init)                 \
    X(dbus_message_iter_init_append)          \
    X(dbus_message_iter_append_basic)         \
    X(dbus_message_iter_open_container)       \
    X(dbus_message_iter_close_container)      \
    X(dbus_message_iter_get_arg_type)         \
    X(dbus_message_iter_get_basic)            \
    X(dbus_message_iter_next)                 \
    X(dbus_message_iter_recurse)

#define SORVIK_DBUS_POINTER(name) decltype(&::name) name = nullptr;
    SORVIK_DBUS_FUNCTIONS(SORVIK_DBUS_POINTER)
#undef SORVIK_DBUS_POINTER

    // The library with every function found, loaded on the first call and
    // kept for the process's life; null where it is missing or too old.
    static const DBusLibrary* get();
};

}  // namespace Sorvik::Editor
