// SPDX-License-Identifier: GPL-3.0-or-later
// A CLAP host's transport as the process context a VST 3 host fills in, so
// that Sync at Tempo follows one set of rules (processor/transport.h) in
// both formats. Positions in beats and seconds come in CLAP's fixed point.
#pragma once

#include "clap/events.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cstdint>

namespace Sorvik::Clap {

// Fills `context` from `transport` (null: a host that tells no transport,
// which leaves every field invalid but the rate and the steady time).
// The song position in samples comes from the seconds timeline when the
// host has one, else from the beats at the tempo.
void toProcessContext(const clap_event_transport_t* transport, double sampleRate, std::int64_t steadyTime,
                      Steinberg::Vst::ProcessContext& context);

}  // namespace Sorvik::Clap
