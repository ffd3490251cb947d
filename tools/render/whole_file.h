// SPDX-License-Identifier: GPL-3.0-or-later
// A small file the tools take whole (a preset, a MIDI file), read at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Render {

// The bytes of the file at `path` (UTF-8), at most `maxSize` of them; on
// failure `error` says why in a few words, without the file's name, calling
// the file what `kind` names ("preset": "is a folder, not a preset file").
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxSize,
                                                       const std::string& kind, std::string& error);

}  // namespace Sorvik::Render
