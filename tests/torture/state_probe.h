// SPDX-License-Identifier: GPL-3.0-or-later
// What the host's main thread does while the audio thread processes: saves
// and loads the processor's state (good blobs, broken ones, null streams),
// hands it to the controller, round-trips the controller's own state, asks
// the controller for value texts both ways, and switches processing on
// again, as the SDK lets a host do from any thread, then saves.
//
// Without automation in the blocks, a save after a load must give back the
// loaded blob exactly (one of an earlier release, without the extension,
// with the extension's defaults), and a refused load must change nothing. With
// automation running the values may move under the host's feet, so a save
// must then only be a valid blob.
#pragma once

#include "torture/choices.h"
#include "torture/lifecycle.h"
#include "torture/plugin_module.h"

namespace Sorvik::Torture {

struct StateTotals {
    long loads = 0;
    long refusedLoads = 0;
    long saves = 0;
    long exactRoundTrips = 0;
    long controllerStates = 0;
    long textCalls = 0;
    long restarts = 0;
};

void probeState(Choices& choices, Instance& instance, bool quiet, StateTotals& totals, Faults& faults);

}  // namespace Sorvik::Torture
