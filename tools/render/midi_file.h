// SPDX-License-Identifier: GPL-3.0-or-later
// The note-ons of a Standard MIDI File as a DAW exports a clip or a song:
// format 0 or 1, time in ticks per quarter note, its tempo map placing each
// note in seconds from the file's start.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Sorvik::Render {

struct MidiNoteOns {
    std::vector<double> seconds;  // ascending; a chord's notes each
    std::string error;            // empty when read; else one line, without the file's name
};

// Every note-on with a velocity above 0, on any channel of any track. Set-tempo
// events of any track apply to all of them, 120 BPM until the first; running
// status is followed; meta and system exclusive events are skipped, and so are
// chunks other than the header and the tracks.
MidiNoteOns readMidiNoteOns(std::span<const std::uint8_t> file);

}  // namespace Sorvik::Render
