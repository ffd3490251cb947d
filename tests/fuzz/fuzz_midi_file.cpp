// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the MIDI file of sorvik-render --trigger-file: the reader
// says in one line what is wrong, or gives note-on times that a render can
// place on frames (finite, from 0 on, in order), never both.
#include "midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Sorvik::Render::MidiNoteOns read = Sorvik::Render::readMidiNoteOns({data, size});
    if (!read.error.empty()) {
        if (!read.seconds.empty() || read.error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    const auto placeable = [](double t) { return std::isfinite(t) && t >= 0.0; };
    if (!std::all_of(read.seconds.begin(), read.seconds.end(), placeable) ||
        !std::is_sorted(read.seconds.begin(), read.seconds.end()))
        std::abort();
    return 0;
}
