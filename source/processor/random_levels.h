// SPDX-License-Identifier: GPL-3.0-or-later
// The level of each oscillator cycle under Random: a published function of
// the seed and the cycle's number, so that a song plays the same random path
// on every machine, build and release. SplitMix64's output for the state
// Seed x 2^32 + k (mod 2^64), its top 53 bits as u in [0, 1), h = 2u - 1.
// Nothing here may change: users reproduce their paths from it.
#pragma once

#include <cstdint>

namespace Sorvik {

inline constexpr std::uint64_t splitMix64(std::uint64_t state)
{
    std::uint64_t z = state + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// h(k) in [-1, 1) for a seed from 1 to 1000 and any cycle number; the
// wrap-around of the state is unsigned arithmetic's own.
inline constexpr double randomLevel(int seed, std::int64_t k)
{
    const std::uint64_t state = (static_cast<std::uint64_t>(seed) << 32) + static_cast<std::uint64_t>(k);
    const double u = static_cast<double>(splitMix64(state) >> 11) * 0x1p-53;
    return 2.0 * u - 1.0;
}

}  // namespace Sorvik
