// SPDX-License-Identifier: GPL-3.0-or-later
// What the oscillator takes from the host's process context when it follows
// the tempo: the tempo, and the song position while the transport plays.
// Whatever a host leaves out or sends broken falls back to a rule: no usable
// tempo is 120 BPM, no usable position runs free.
#pragma once

#include <cmath>
#include <cstdint>

namespace Steinberg::Vst {
struct ProcessContext;
}

namespace Sorvik {

struct Transport {
    double tempoBpm = 120.0;  // finite and above 0
    bool tempoValid = false;  // the host's own, not the fallback
    bool playing = false;     // the host's transport plays
    bool locked = false;      // playing, with a finite song position
    double beat = 0.0;        // the song position at the block's first frame, in quarter notes
    std::int64_t sample = 0;  // the same place in samples, as the host counts them
    // The host's loop, where it is on and usable (finite, start before end).
    bool cycle = false;
    double cycleStart = 0.0;  // beats
    double cycleEnd = 0.0;
};

// The block's transport into `into`; a null context gives the fallbacks.
// Written in place, field by field: a returned copy, read back whole right
// after its fields were stored one by one, stalled every block by some 5 ns.
void readTransport(const Steinberg::Vst::ProcessContext* context, Transport& into);

// The sample a song position in beats falls on at a tempo, rounded to the
// nearest: how a host that counts samples places a beat (a start, a loop's
// ends). The plug-in and sorvik-render both place beats by it.
inline std::int64_t sampleOfBeat(double beat, double tempoBpm, double sampleRate)
{
    return std::llround(beat * 60.0 * sampleRate / tempoBpm);
}

}  // namespace Sorvik
