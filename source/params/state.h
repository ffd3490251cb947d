// SPDX-License-Identifier: GPL-3.0-or-later
// The two persistent blobs, little-endian whatever the machine:
//   processor  "SOR1", version 1, the normalized doubles of tags 0 to 10 in
//              tag order (96 bytes, all the first release wrote), then the
//              extension: "SORT", version 3, the doubles of Sync, Note,
//              Phase, Smooth, Retrigger, Mix, Stereo, Width, Random and
//              Seed (88 bytes);
//              version 2, as the motion release wrote it, ends after Mix
//              (56 bytes), version 1, as the tempo release wrote it, after
//              Phase (32 bytes)
//   controller "SORI", version 1, the faceplate appearance (12 bytes)
// Releases that know no extension ignore it, and a blob without one (saved
// by them) loads with the later parameters at their defaults, as do the
// ones an earlier extension version does not hold.
#pragma once

#include "params/appearance.h"
#include "params/params.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <optional>

namespace Sorvik {

inline constexpr std::int32_t processorMagic = 0x534F5231;   // "SOR1"
inline constexpr std::int32_t extensionMagic = 0x534F5254;   // "SORT"
inline constexpr std::int32_t controllerMagic = 0x534F5249;  // "SORI"
inline constexpr std::int32_t stateVersion = 1;
inline constexpr std::int32_t extensionVersion = 3;
// The tags of the first 96 bytes; the rest are the extension's.
inline constexpr int baseParamCount = Range + 1;
// The tags each extension version holds, from baseParamCount on: up to
// Phase in version 1, up to Mix in version 2, all of them in version 3.
inline constexpr int extensionEnd[4] = {0, Phase + 1, Mix + 1, kNumParams};
static_assert(extensionEnd[extensionVersion] == kNumParams, "a new parameter needs a new extension version");
inline constexpr std::int32_t baseStateSize = 8 + 8 * baseParamCount;
// What this release writes: the 96 bytes and the extension.
inline constexpr std::int32_t processorStateSize = baseStateSize + 8 + 8 * (kNumParams - baseParamCount);
inline constexpr std::int32_t controllerStateSize = 12;

// Why a processor blob is refused.
struct StateFault {
    enum Kind {
        NotOurs,                // it does not begin with "SOR1" (or is empty)
        OtherVersion,           // `version` is the one it has
        CutShort,               // it ends inside the 96 bytes
        NotNormalized,          // a value is not finite or outside 0...1
        ExtensionCutShort,      // it ends inside the extension, its magic included
        ExtensionOtherVersion,  // `version` is the extension's
        ReadFailed,             // the stream failed a read before the blob was through
    } kind;
    std::int32_t version = 0;
};

// Reads a processor blob into `values` as it goes; nothing when it loads,
// else why not, and the caller throws `values` away. After the 96 bytes
// comes the extension when they are followed by its magic, or by the start
// of it where the stream ends; it must then be whole, of a known version and
// hold normalized values. Without an extension the later parameters get
// their defaults, and the stream is left after the 96th byte. Whatever
// follows is not read. Reads are taken however the stream splits them, and
// a failed one refuses the blob.
std::optional<StateFault> readStateFault(Steinberg::IBStream* stream, ParamValues& values);

// The same, for the processor and the controller: true when it loads.
bool readState(Steinberg::IBStream* stream, ParamValues& values);

// Writes a processor blob with its extension; false at the first write that
// fails.
bool writeState(Steinberg::IBStream* stream, const ParamValues& values);

// Controller blob: the appearance as stored, or the reason it was not taken.
// A stream that ends before four bytes is empty; one that fails a read is
// refused.
enum class AppearanceRead { Loaded, Empty, Rejected };
AppearanceRead readAppearance(Steinberg::IBStream* stream, std::int32_t& appearance);
bool writeAppearance(Steinberg::IBStream* stream, std::int32_t appearance);

}  // namespace Sorvik
