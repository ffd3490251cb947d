// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_fixtures.h"

namespace Sorvik::Render::Testing {

MidiBytes operator+(MidiBytes a, const MidiBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

MidiBytes chunk(const char* tag, const MidiBytes& body)
{
    MidiBytes bytes(tag, tag + 4);
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(n >> shift));
    return bytes + body;
}

MidiBytes header(int format, int tracks, int division)
{
    const auto hi = [](int v) { return static_cast<std::uint8_t>(v >> 8); };
    const auto lo = [](int v) { return static_cast<std::uint8_t>(v); };
    return chunk("MThd", {hi(format), lo(format), hi(tracks), lo(tracks), hi(division), lo(division)});
}

MidiBytes track(const MidiBytes& events) { return chunk("MTrk", events + MidiBytes{0x00, 0xFF, 0x2F, 0x00}); }

MidiBytes tempo(const MidiBytes& delta, std::uint32_t micros)
{
    return delta + MidiBytes{0xFF,
                             0x51,
                             0x03,
                             static_cast<std::uint8_t>(micros >> 16),
                             static_cast<std::uint8_t>(micros >> 8),
                             static_cast<std::uint8_t>(micros)};
}

}  // namespace Sorvik::Render::Testing
