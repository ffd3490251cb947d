// SPDX-License-Identifier: GPL-3.0-or-later
// What a host tells of a parameter for the panel to show beside its control:
// that a controller of the host's is mapped to it, and how far the host's
// automation of it has got, each in a colour of the host's. None of it is
// saved: a host sends it again after loading. All empty unless a host has
// sent some.
#pragma once

#include "params/params.h"

#include <array>
#include <cstdint>

namespace Sorvik {

enum class Automation : std::uint8_t { None, Present, Playing, Recording, Overriding };

struct Indication {
    bool mapped = false;
    // ARGB; 0 where the host named no colour (the panel's own then).
    std::uint32_t mapColor = 0;
    Automation automation = Automation::None;
    std::uint32_t automationColor = 0;

    bool shows() const { return mapped || automation != Automation::None; }
    friend bool operator==(const Indication&, const Indication&) = default;
};

struct Indications {
    std::array<Indication, kNumParams> of{};

    bool any() const
    {
        for (const Indication& i : of)
            if (i.shows())
                return true;
        return false;
    }
};

}  // namespace Sorvik
