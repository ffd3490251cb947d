// SPDX-License-Identifier: GPL-3.0-or-later
// When sorvik-render sends its note-ons: the times of --trigger and the
// note-ons of --trigger-file's MIDI file, together.
#pragma once

#include "options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sorvik::Render {

// A MIDI file of a whole album stays far below this.
inline constexpr std::size_t maxMidiFileSize = std::size_t{16} << 20;

// Seconds from the input's first frame, ascending. The MIDI file is read
// before anything else happens; throws RenderError naming it and what is
// wrong with it, or that it holds no note-on.
std::vector<double> triggerTimes(const Options& options);

// What of the note-ons and of --play-from cannot act, one line each without
// the tool's name: a time at or past the input's end (nothing is sent then),
// and note-ons while Retrigger stays at another value than Note.
std::vector<std::string> triggerWarnings(const Options& options, const std::vector<double>& times,
                                         std::int64_t inputFrames, double sampleRate, bool retriggerOnNotes);

}  // namespace Sorvik::Render
