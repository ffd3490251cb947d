// SPDX-License-Identifier: GPL-3.0-or-later
// A preset file's meta info as a host reads it: the chunk through the SDK's
// preset reader, the XML through a real parser (expat), which refuses a
// document that is not well-formed, bytes that are not UTF-8 among them.
#pragma once

#include "preset_file.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Sorvik::Presets::Testing {

// The meta info chunk's bytes; empty if the file has none.
std::string metaInfoOf(const Bytes& file);

// The values of the <Attr> elements by their ids, or nothing when `xml` is
// not a well-formed document.
std::optional<std::map<std::string, std::string>> metaInfoAttributes(std::string_view xml);

}  // namespace Sorvik::Presets::Testing
