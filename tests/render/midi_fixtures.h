// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI Files built byte by byte, as small as a case needs.
#pragma once

#include <cstdint>
#include <vector>

namespace Sorvik::Render::Testing {

using MidiBytes = std::vector<std::uint8_t>;

MidiBytes operator+(MidiBytes a, const MidiBytes& b);

// A chunk: its four-letter tag, its length, then `body`.
MidiBytes chunk(const char* tag, const MidiBytes& body);

// The header chunk, of six bytes.
MidiBytes header(int format, int tracks, int division);

// A track chunk of `events`, closed by its end event.
MidiBytes track(const MidiBytes& events);

// A set-tempo event in microseconds a quarter note, after the ticks of
// `delta` as the file writes them.
MidiBytes tempo(const MidiBytes& delta, std::uint32_t micros);

}  // namespace Sorvik::Render::Testing
