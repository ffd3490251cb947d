// SPDX-License-Identifier: GPL-3.0-or-later
// The files a render writes must be files of their own: an output that is
// one of the files it reads would destroy the recording it came from, and
// two outputs that are one file would leave only the last.
#pragma once

#include "options.h"

namespace Sorvik::Render {

// Throws RenderError, one line that names both, when the output, the plot
// or the saved preset is the input, the side-chain, the MIDI file or the
// preset file, or one of the others. Saving over --preset-file is no
// clash: that file is read whole before anything is written, and a user
// who names it twice means to update it. Call it once the files read exist.
void refuseOutputClashes(const Options& options);

}  // namespace Sorvik::Render
