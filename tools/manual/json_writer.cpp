// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_writer.h"

#include <cstdio>

namespace Sorvik::Manual {

void JsonWriter::separate()
{
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!firstInLevel.back())
        out += ',';
    firstInLevel.back() = false;
}

void JsonWriter::quoted(std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;  // UTF-8 passes as it is
        }
    }
    out += '"';
}

JsonWriter& JsonWriter::open(char bracket)
{
    separate();
    out += bracket;
    firstInLevel.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket)
{
    firstInLevel.pop_back();
    out += bracket;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    separate();
    quoted(name);
    out += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text)
{
    separate();
    quoted(text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    separate();
    out += flag ? "true" : "false";
    return *this;
}

}  // namespace Sorvik::Manual
