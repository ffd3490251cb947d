// SPDX-License-Identifier: GPL-3.0-or-later
// The one stream a CLAP host keeps for an instance: a header of its own,
// then the processor blob and the controller blob exactly as a VST 3 project
// carries them (params/state.h), so a state moves between the formats as
// bytes. Little-endian whatever the machine:
//   "SORC" (0x534F5243 as an int32), version 1 (int32), the processor blob's
//   length and the controller blob's length (uint32 each), then the blobs.
#pragma once

#include "clap/stream.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Sorvik::Clap {

inline constexpr std::int32_t streamMagic = 0x534F5243;  // "SORC"
inline constexpr std::int32_t streamVersion = 1;
inline constexpr std::size_t streamHeaderSize = 16;
// Far above either blob (152 and 12 bytes today): a length beyond it is not
// a state of ours, and is refused before anything is read into memory.
inline constexpr std::uint32_t maxBlobSize = 1u << 16;

using Bytes = std::vector<std::uint8_t>;

struct StateBlobs {
    Bytes processor;
    Bytes controller;
};

// The whole stream of two blobs.
Bytes packState(const StateBlobs& blobs);

// The blobs of a stream, or nothing when it is not one of ours whole: too
// short for the header, another magic or version, a length beyond
// maxBlobSize or past the end of what the host hands out. Bytes after the
// blobs are not read.
std::optional<StateBlobs> readStateStream(const clap_istream_t* stream);

// The bytes to the host's stream, however it splits the writes; false when
// it takes no more.
bool writeAll(const clap_ostream_t* stream, const Bytes& bytes);

}  // namespace Sorvik::Clap
