// SPDX-License-Identifier: GPL-3.0-or-later
// The processor blob as documented, written byte by byte here rather than by
// the state writer under test: the 96 bytes of the first release (magic,
// version, tags 0 to 10) and the extension (its magic, its version, Sync,
// Note and Phase).
#pragma once

#include "params/state.h"
#include "support/streams.h"

#include <algorithm>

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

inline Bytes extensionOf(const ParamValues& values, std::int32_t magic = extensionMagic, std::int32_t version = 1)
{
    return le32(magic) + le32(version) + valuesOf(values, Sync, kNumParams);
}

inline Bytes documentedBlob(const ParamValues& values) { return baseBlob(values) + extensionOf(values); }

// What the processor saves after loading an accepted blob: its first 96 bytes
// and its extension, or the defaults' extension when it had none (bytes after
// the 96th without the extension's magic are not kept).
inline Bytes savedAfterLoading(const Bytes& accepted)
{
    const Bytes first(accepted.begin(), accepted.begin() + 96);
    const Bytes magic = le32(extensionMagic);
    if (accepted.size() >= 100 && std::equal(magic.begin(), magic.end(), accepted.begin() + 96))
        return first + Bytes(accepted.begin() + 96, accepted.begin() + processorStateSize);
    return first + extensionOf(Mini::defaults());
}

}  // namespace Sorvik::Testing
