// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of eight controls a host's controller shows, in one table:
// each page's controls in the order a controller's knobs take them, named
// as the panel names them. A slot without a parameter stays empty on the
// controller.
#pragma once

#include "params/params.h"

#include <array>
#include <cstdint>

namespace Sorvik::Clap {

inline constexpr std::size_t controlsOnAPage = 8;
// An empty slot.
inline constexpr std::uint32_t noControl = 0xFFFFFFFFu;

struct RemotePage {
    const char* name;
    std::array<std::uint32_t, controlsOnAPage> tags;
};

// Ids are for good: a host keeps the page it showed last by its id, so a
// page keeps its place in the table.
inline constexpr std::array<RemotePage, 3> remotePages{{
    {"Motion", {Rate, Depth, Smooth, Random, Phase, Pan, Mix, Width}},
    {"Shape", {Mode, Waveform, Sync, Note, Retrigger, Stereo, Contour, Slew}},
    {"Levels", {Input, Output, Range, Bypass, Seed, noControl, noControl, noControl}},
}};

// The section the pages are listed under.
inline constexpr const char* remoteSection = "Sorvik";

namespace Detail {

// Each slot is empty or an automatable parameter, and a parameter is on one
// page at most.
constexpr bool pagesAreWhole()
{
    std::array<int, kNumParams> seen{};
    for (const RemotePage& page : remotePages)
        for (const std::uint32_t tag : page.tags) {
            if (tag == noControl)
                continue;
            if (tag >= static_cast<std::uint32_t>(kNumParams) || seen[tag]++ > 0)
                return false;
        }
    return true;
}

}  // namespace Detail

static_assert(Detail::pagesAreWhole());

}  // namespace Sorvik::Clap
