// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/dbus_values.h"

namespace Sorvik::Editor {

DBusWriter::DBusWriter(const DBusLibrary& library, DBusMessage* message) : dbus(library)
{
    dbus.dbus_message_iter_init_append(message, &iter);
}

void DBusWriter::basic(int type, const void* value) { dbus.dbus_message_iter_append_basic(&iter, type, value); }

DBusWriter& DBusWriter::string(const std::string& value)
{
    const char* text = value.c_str();
    basic(DBUS_TYPE_STRING, &text);
    return *this;
}

DBusWriter& DBusWriter::objectPath(const std::string& value)
{
    const char* text = value.c_str();
    basic(DBUS_TYPE_OBJECT_PATH, &text);
    return *this;
}

DBusWriter& DBusWriter::int32(std::int32_t value)
{
    const dbus_int32_t v = value;
    basic(DBUS_TYPE_INT32, &v);
    return *this;
}

DBusWriter& DBusWriter::uint32(std::uint32_t value)
{
    const dbus_uint32_t v = value;
    basic(DBUS_TYPE_UINT32, &v);
    return *this;
}

DBusWriter& DBusWriter::int16(std::int16_t value)
{
    const dbus_int16_t v = value;
    basic(DBUS_TYPE_INT16, &v);
    return *this;
}

DBusWriter& DBusWriter::number(double value)
{
    basic(DBUS_TYPE_DOUBLE, &value);
    return *this;
}

DBusWriter& DBusWriter::boolean(bool value)
{
    const dbus_bool_t v = value ? TRUE : FALSE;
    basic(DBUS_TYPE_BOOLEAN, &v);
    return *this;
}

DBusWriter& DBusWriter::reference(const std::string& bus, const std::string& path)
{
    DBusWriter pair = open(DBUS_TYPE_STRUCT);
    pair.string(bus).objectPath(path);
    pair.close();
    return *this;
}

DBusWriter DBusWriter::open(int type, const char* contents)
{
    DBusWriter inner(dbus, *this);
    dbus.dbus_message_iter_open_container(&iter, type, contents, &inner.iter);
    return inner;
}

void DBusWriter::close()
{
    if (outer)
        dbus.dbus_message_iter_close_container(&outer->iter, &iter);
    outer = nullptr;
}

DBusReader::DBusReader(const DBusLibrary& library, DBusMessage* message) : dbus(library)
{
    any = dbus.dbus_message_iter_init(message, &iter) == TRUE;
}

bool DBusReader::basic(int type, void* out)
{
    if (!any || dbus.dbus_message_iter_get_arg_type(&iter) != type)
        return false;
    dbus.dbus_message_iter_get_basic(&iter, out);
    any = dbus.dbus_message_iter_next(&iter) == TRUE;
    return true;
}

std::optional<std::string> DBusReader::string()
{
    const char* text = nullptr;
    if (!basic(DBUS_TYPE_STRING, &text) && !basic(DBUS_TYPE_OBJECT_PATH, &text))
        return std::nullopt;
    return std::string(text ? text : "");
}

std::optional<std::int32_t> DBusReader::int32()
{
    dbus_int32_t v = 0;
    return basic(DBUS_TYPE_INT32, &v) ? std::optional<std::int32_t>(v) : std::nullopt;
}

std::optional<std::uint32_t> DBusReader::uint32()
{
    dbus_uint32_t v = 0;
    return basic(DBUS_TYPE_UINT32, &v) ? std::optional<std::uint32_t>(v) : std::nullopt;
}

std::optional<double> DBusReader::number()
{
    double v = 0;
    return basic(DBUS_TYPE_DOUBLE, &v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<DBusReader> DBusReader::enter(int type)
{
    if (!any || dbus.dbus_message_iter_get_arg_type(&iter) != type)
        return std::nullopt;
    DBusReader inner(dbus);
    dbus.dbus_message_iter_recurse(&iter, &inner.iter);
    inner.any = dbus.dbus_message_iter_get_arg_type(&inner.iter) != DBUS_TYPE_INVALID;
    any = dbus.dbus_message_iter_next(&iter) == TRUE;
    return inner;
}

}  // namespace Sorvik::Editor
