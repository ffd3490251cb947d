// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/dbus_library.h"

#include <dlfcn.h>

namespace Sorvik::Editor {

namespace {

const DBusLibrary* load()
{
    // Never unloaded: a host's own use of the library, or a pending call's
    // cleanup, may still reach into it when the last editor has closed.
    void* handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static DBusLibrary library;
    bool complete = true;
#define SORVIK_DBUS_LOOKUP(name)                                                   \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
    complete = complete && library.name;
    SORVIK_DBUS_FUNCTIONS(SORVIK_DBUS_LOOKUP)
#undef SORVIK_DBUS_LOOKUP
    return complete ? &library : nullptr;
}

}  // namespace

const DBusLibrary* DBusLibrary::get()
{
    static const DBusLibrary* const library = load();
    return library;
}

}  // namespace Sorvik::Editor
