// SPDX-License-Identifier: GPL-3.0-or-later
// The values the host automates (the base) and the offsets its modulators
// add to them, on the audio side. What the processor takes is the base
// plus the offset, held to 0...1; only the base is ever saved or shown as
// the parameter's value, and an offset lasts until the host sends 0.
#pragma once

#include "params/params.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Sorvik::Clap {

class Modulation {
public:
    explicit Modulation(const ParamValues& initial) : base(initial) {}

    const ParamValues& values() const { return base; }

    // A new base (normalized, snapped as the processor snaps it); returns
    // what the processor should take.
    double setBase(std::uint32_t tag, double normalized)
    {
        base[tag] = snapToStep(tag, normalized);
        return target(tag);
    }
    // A new offset; returns what the processor should take.
    double setOffset(std::uint32_t tag, double amount)
    {
        offsets[tag] = std::isfinite(amount) ? amount : 0.0;
        return target(tag);
    }
    // A loaded set replaces the base; the offsets stay.
    void load(const ParamValues& loaded) { base = loaded; }
    bool modulated(std::uint32_t tag) const { return offsets[tag] != 0.0; }

    // Without an offset the base as it stands, so that an unmodulated
    // parameter reaches the processor exactly as from a VST 3 host.
    double target(std::uint32_t tag) const
    {
        return offsets[tag] == 0.0 ? base[tag] : clamp01(base[tag] + offsets[tag]);
    }

private:
    ParamValues base;
    ParamValues offsets{};
};

}  // namespace Sorvik::Clap
