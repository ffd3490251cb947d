// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_file.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace Sorvik::Render {
namespace {

// What is wrong with the file, thrown from wherever the reading finds it.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::uint32_t defaultTempo = 500000;  // microseconds a quarter note: 120 BPM

struct TempoChange {
    std::uint64_t tick = 0;
    std::uint32_t microsPerQuarter = defaultTempo;
};

// What the tracks hold that places the note-ons in time.
struct Events {
    std::vector<std::uint64_t> noteTicks;
    std::vector<TempoChange> tempos;
};

struct Header {
    unsigned format = 0;
    unsigned tracks = 0;
    unsigned division = 0;  // ticks a quarter note
    std::size_t end = 0;    // where the chunks after it begin
};

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool tagIs(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag)
{
    return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
}

std::string hex(std::uint8_t byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Reads forward through one track's bytes; every failure names the track,
// counted from 1 as DAWs list them.
class TrackReader {
public:
    TrackReader(std::span<const std::uint8_t> trackBytes, unsigned trackNumber) : bytes(trackBytes), track(trackNumber)
    {
    }

    bool atEnd() const { return at == bytes.size(); }
    std::uint8_t peek() const
    {
        need(1);
        return bytes[at];
    }
    std::uint8_t byte()
    {
        need(1);
        return bytes[at++];
    }
    void skip(std::uint32_t count)
    {
        need(count);
        at += count;
    }

    // A variable-length number: seven bits a byte, high bit set on all but
    // the last, four bytes at most.
    std::uint32_t number()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0)
                return value;
        }
        fail("has a variable-length number longer than 4 bytes");
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw BadFile("track " + std::to_string(track) + " " + what);
    }

private:
    void need(std::size_t count) const
    {
        if (bytes.size() - at < count)
            fail("ends inside an event");
    }

    std::span<const std::uint8_t> bytes;
    unsigned track;
    std::size_t at = 0;
};

void readChannelMessage(TrackReader& r, std::uint8_t status, std::uint64_t tick, Events& events)
{
    const unsigned kind = status & 0xF0u;
    const int length = kind == 0xC0u || kind == 0xD0u ? 1 : 2;
    std::uint8_t data[2] = {};
    for (int i = 0; i < length; ++i) {
        data[i] = r.byte();
        if (data[i] >= 0x80)
            r.fail("has a status byte (" + hex(data[i]) + ") inside the message of " + hex(status));
    }
    if (kind == 0x90u && data[1] > 0)
        events.noteTicks.push_back(tick);
}

// True at the end of the track.
bool readMeta(TrackReader& r, std::uint64_t tick, Events& events)
{
    const std::uint8_t type = r.byte();
    const std::uint32_t length = r.number();
    if (type == 0x2F)
        return true;
    if (type != 0x51) {
        r.skip(length);
        return false;
    }
    if (length != 3)
        r.fail("has a set-tempo event of " + std::to_string(length) + " bytes, not 3");
    std::uint32_t micros = 0;
    for (int i = 0; i < 3; ++i)
        micros = (micros << 8) | r.byte();
    if (micros == 0)
        r.fail("sets a tempo of 0 microseconds a quarter note");
    events.tempos.push_back({tick, micros});
    return false;
}

// Running status carries over meta and system exclusive events too: a file
// that leans on it that way is read as its writer meant, and a file that
// does not never notices.
void readTrack(TrackReader& r, Events& events)
{
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!r.atEnd()) {
        tick += r.number();
        std::uint8_t status = r.peek();
        if (status >= 0x80)
            r.byte();
        else if (running == 0)
            r.fail("has a data byte where an event should begin");
        else
            status = running;
        if (status < 0xF0) {
            running = status;
            readChannelMessage(r, status, tick, events);
        } else if (status == 0xFF) {
            if (readMeta(r, tick, events))
                return;
        } else if (status == 0xF0 || status == 0xF7) {
            r.skip(r.number());
        } else {
            r.fail("has a system message (" + hex(status) + ") that a file cannot hold");
        }
    }
}

Header readHeader(std::span<const std::uint8_t> file)
{
    if (file.size() < 8 || !tagIs(file, 0, "MThd"))
        throw BadFile("is not a Standard MIDI File (it does not begin with MThd)");
    const std::uint32_t length = bigEndian(file, 4, 4);
    if (length < 6)
        throw BadFile("has a header of " + std::to_string(length) + " bytes, short of the 6 it needs");
    if (length > file.size() - 8)
        throw BadFile("ends inside its header");
    const Header h{bigEndian(file, 8, 2), bigEndian(file, 10, 2), bigEndian(file, 12, 2), 8 + std::size_t{length}};
    if (h.format == 2)
        throw BadFile("is of format 2 (independent patterns), which has no one timeline; export it as format 0 or 1");
    if (h.format > 2)
        throw BadFile("is of an unknown format " + std::to_string(h.format) + " (formats 0 and 1 are read)");
    if ((h.division & 0x8000u) != 0)
        throw BadFile("counts its time in SMPTE frames; export it with ticks per quarter note");
    if (h.division == 0)
        throw BadFile("has a division of 0 ticks per quarter note");
    if (h.format == 0 && h.tracks != 1)
        throw BadFile("is of format 0 but its header gives " + std::to_string(h.tracks) + " tracks, not 1");
    return h;
}

// The tracks the header promises, in the chunks after it; chunks of other
// kinds are passed over, as the format asks of a reader.
Events readTracks(std::span<const std::uint8_t> file, const Header& header)
{
    Events events;
    std::size_t at = header.end;
    unsigned found = 0;
    while (found < header.tracks) {
        const std::size_t left = file.size() - at;
        if (left == 0)
            throw BadFile("holds " + std::to_string(found) + " of the " + std::to_string(header.tracks) +
                          " tracks its header gives");
        if (left < 8)
            throw BadFile("ends inside the header of a chunk");
        const bool track = tagIs(file, at, "MTrk");
        const std::uint32_t length = bigEndian(file, at + 4, 4);
        if (length > left - 8)
            throw BadFile((track ? "track " + std::to_string(found + 1) : std::string("a chunk")) + " is " +
                          std::to_string(length) + " bytes long, past the end of the file");
        if (track) {
            TrackReader reader(file.subspan(at + 8, length), ++found);
            readTrack(reader, events);
        }
        at += 8 + std::size_t{length};
    }
    return events;
}

// Microseconds times the division, summed exactly tempo by tempo, divided
// once per note.
std::vector<double> secondsOf(Events& events, unsigned division)
{
    std::stable_sort(events.tempos.begin(), events.tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    std::sort(events.noteTicks.begin(), events.noteTicks.end());
    __extension__ typedef unsigned __int128 Wide;
    const double perSecond = static_cast<double>(division) * 1e6;
    Wide elapsed = 0;  // at tick `from`
    std::uint64_t from = 0;
    std::uint32_t tempo = defaultTempo;
    std::size_t next = 0;
    std::vector<double> seconds;
    seconds.reserve(events.noteTicks.size());
    for (const std::uint64_t tick : events.noteTicks) {
        for (; next < events.tempos.size() && events.tempos[next].tick <= tick; ++next) {
            elapsed += static_cast<Wide>(events.tempos[next].tick - from) * tempo;
            from = events.tempos[next].tick;
            tempo = events.tempos[next].microsPerQuarter;
        }
        seconds.push_back(static_cast<double>(elapsed + static_cast<Wide>(tick - from) * tempo) / perSecond);
    }
    return seconds;
}

}  // namespace

MidiNoteOns readMidiNoteOns(std::span<const std::uint8_t> file)
{
    try {
        const Header header = readHeader(file);
        Events events = readTracks(file, header);
        return {secondsOf(events, header.division), {}};
    } catch (const BadFile& e) {
        return {{}, e.what()};
    }
}

}  // namespace Sorvik::Render
