// SPDX-License-Identifier: GPL-3.0-or-later
// What the oscillator takes from the host's process context when it follows
// the tempo: the tempo, and the song position while the transport plays.
// Whatever a host leaves out or sends broken falls back to a rule: no usable
// tempo is 120 BPM, no usable position runs free.
#pragma once

namespace Steinberg::Vst {
struct ProcessContext;
}

namespace Sorvik {

struct Transport {
    double tempoBpm = 120.0;  // finite and above 0
    bool locked = false;      // playing, with a finite song position
    double beat = 0.0;        // the song position at the block's first frame, in quarter notes
};

// The block's transport into `into`; a null context gives the fallbacks.
// Written in place, field by field: a returned copy, read back whole right
// after its fields were stored one by one, stalled every block by some 5 ns.
void readTransport(const Steinberg::Vst::ProcessContext* context, Transport& into);

}  // namespace Sorvik
