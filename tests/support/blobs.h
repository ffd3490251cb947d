// SPDX-License-Identifier: GPL-3.0-or-later
// The processor blob as documented, written byte by byte here rather than by
// the state writer under test: the 96 bytes of the first release (magic,
// version, tags 0 to 10) and the extension (its magic, its version, Sync,
// Note and Phase, from version 2 on Smooth, Retrigger and Mix, from version 3
// on Stereo, Width, Random and Seed).
#pragma once

#include "params/state.h"
#include "support/streams.h"

#include <algorithm>
#include <cstring>

namespace Sorvik::Testing {

inline Bytes valuesOf(const ParamValues& values, int first, int end)
{
    Bytes b;
    for (int tag = first; tag < end; ++tag)
        b = b + le64(values[static_cast<std::size_t>(tag)]);
    return b;
}

// What every release before the extension wrote: tags 0 to 10 only.
inline Bytes baseBlob(const ParamValues& values, std::int32_t magic = processorMagic, std::int32_t version = 1)
{
    return le32(magic) + le32(version) + valuesOf(values, 0, Range + 1);
}

// The tags after Sync's that an extension version holds: version 1, as the
// tempo release wrote it, ends after Phase, version 2, as the motion release
// wrote it, after Mix.
inline int extensionEndOf(std::int32_t version)
{
    return version == 1 ? Phase + 1 : version == 2 ? Mix + 1 : kNumParams;
}

inline Bytes extensionOf(const ParamValues& values, std::int32_t magic = extensionMagic, std::int32_t version = 3)
{
    return le32(magic) + le32(version) + valuesOf(values, Sync, extensionEndOf(version));
}

inline Bytes documentedBlob(const ParamValues& values) { return baseBlob(values) + extensionOf(values); }

// What the tempo release saved: the extension's version 1.
inline Bytes tempoReleaseBlob(const ParamValues& values)
{
    return baseBlob(values) + extensionOf(values, extensionMagic, 1);
}

// What the motion release saved: the extension's version 2.
inline Bytes motionReleaseBlob(const ParamValues& values)
{
    return baseBlob(values) + extensionOf(values, extensionMagic, 2);
}

// What the processor saves after loading an accepted blob: its first 96 bytes
// and the extension's values it had, the defaults for those it had not
// (bytes after the 96th without the extension's magic are not kept), as
// the extension's latest version.
inline Bytes savedAfterLoading(const Bytes& accepted)
{
    const Bytes first(accepted.begin(), accepted.begin() + 96);
    const Bytes magic = le32(extensionMagic);
    ParamValues later = Mini::defaults();
    if (accepted.size() >= 104 && std::equal(magic.begin(), magic.end(), accepted.begin() + 96)) {
        std::int32_t version = 0;
        std::memcpy(&version, accepted.data() + 100, 4);
        for (int tag = Sync; tag < extensionEndOf(version); ++tag)
            std::memcpy(&later[static_cast<std::size_t>(tag)], accepted.data() + 104 + 8 * (tag - Sync), 8);
    }
    return first + extensionOf(later);
}

}  // namespace Sorvik::Testing
