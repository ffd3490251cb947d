// SPDX-License-Identifier: GPL-3.0-or-later
// A JSON text written as it goes: objects, arrays, strings and numbers, with
// the commas put in for the writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sorvik::Manual {

class JsonWriter {
public:
    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }
    // The name of the next member of an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);

    const std::string& text() const { return out; }

private:
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    void separate();
    void quoted(std::string_view text);

    std::string out;
    std::vector<bool> firstInLevel{true};
    bool afterKey = false;
};

}  // namespace Sorvik::Manual
