// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading the values of a D-Bus message through the loaded
// library: the few kinds the accessibility bus exchanges, containers opened
// and closed in pairs.
#pragma once

#include "editor/dbus_library.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Sorvik::Editor {

class DBusWriter {
public:
    DBusWriter(const DBusLibrary& library, DBusMessage* message);

    DBusWriter& string(const std::string& value);
    DBusWriter& objectPath(const std::string& value);
    DBusWriter& int32(std::int32_t value);
    DBusWriter& uint32(std::uint32_t value);
    DBusWriter& int16(std::int16_t value);
    DBusWriter& number(double value);
    DBusWriter& boolean(bool value);
    // An object of the accessibility bus: (so), its bus name and path.
    DBusWriter& reference(const std::string& bus, const std::string& path);

    // A container of this kind (DBUS_TYPE_ARRAY, _STRUCT, _VARIANT,
    // _DICT_ENTRY); arrays and variants name what they hold.
    DBusWriter open(int type, const char* contents = nullptr);
    void close();

private:
    DBusWriter(const DBusLibrary& library, DBusWriter& parent) : dbus(library), outer(&parent) {}
    void basic(int type, const void* value);

    const DBusLibrary& dbus;
    DBusMessageIter iter{};
    DBusWriter* outer = nullptr;
};

class DBusReader {
public:
    DBusReader(const DBusLibrary& library, DBusMessage* message);

    // The next value if it is of that kind (the reader moves past it);
    // nothing, and the reader stays, if it is another or there is none.
    std::optional<std::string> string();
    std::optional<std::int32_t> int32();
    std::optional<std::uint32_t> uint32();
    std::optional<double> number();
    // A container's contents; the reader moves past it.
    std::optional<DBusReader> enter(int type);

private:
    DBusReader(const DBusLibrary& library) : dbus(library) {}
    bool basic(int type, void* out);

    const DBusLibrary& dbus;
    DBusMessageIter iter{};
    bool any = false;
};

}  // namespace Sorvik::Editor
