// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_file.h"

#include "midi_fixtures.h"

#include <gtest/gtest.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;
using Bytes = MidiBytes;

// Expected times are written from the file's own numbers: ticks over the
// division, times the seconds of a quarter note at the tempo in force.
TEST(MidiFile, ReadsTheNoteOnsOfWhatADawExports)
{
    struct Case {
        const char* what;
        Bytes file;
        std::vector<double> seconds;
    } cases[] = {
        {"format 0 at the default 120 BPM, any channel; note-offs and velocity 0 are no note-ons",
         header(0, 1, 96) + track({0x00, 0x90, 60,   100, 0x30, 0x80, 60,   0,    0x30, 0x99, 36,
                                   1,    0x30, 0x90, 62,  0,    0x81, 0x00, 0x9F, 40,   127}),
         {0.0, 0.5, 17.0 / 12.0}},  // 272 ticks: 2 5/6 quarter notes
        {"running status, through a velocity 0 that ends a note",
         header(0, 1, 480) + track({0x00, 0x91, 60, 64, 0x83, 0x60, 60, 0, 0x00, 62, 64, 0x83, 0x60, 64, 90}),
         {0.0, 0.5, 1.0}},
        {"format 1: a tempo track of 60 BPM, then 120 BPM from beat 2, applying to the next track",
         header(1, 2, 96) + track(tempo({0x00}, 1000000) + tempo({0x81, 0x40}, 500000)) +
             track({0x60, 0x90, 60, 100, 0x60, 0x90, 61, 100, 0x60, 0x90, 62, 100}),
         {1.0, 2.0, 2.5}},
        {"format 1: a tempo change in the last track times the notes of the first",
         header(1, 2, 96) + track({0x81, 0x40, 0x92, 60, 1, 0x81, 0x40, 0x92, 61, 1}) +
             track(tempo({0x00}, 250000) + tempo({0x81, 0x40}, 1000000)),
         {0.5, 2.5}},
        {"meta, system exclusive and other chunks are passed over; chords give each note",
         header(0, 1, 96) + chunk("XFIH", {1, 2, 3}) +
             track({0x00, 0xFF, 0x03, 0x04, 'K',  'i', 'c', 'k',  0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x60,
                    0x90, 36,   9,    0x00, 0x90, 40,  9,   0x00, 0xF7, 0x01, 0x00, 0x00, 42,   9}),
         {0.5, 0.5, 0.5}},
        {"a track without its end event ends with its chunk",
         header(0, 1, 96) + chunk("MTrk", {0x60, 0x90, 60, 100}),
         {0.5}},
        {"no notes", header(1, 2, 96) + track({}) + track(tempo({0x00}, 400000)), {}},
        {"a header longer than six bytes",
         chunk("MThd", {0, 0, 0, 1, 0, 96, 0xAA, 0xBB}) + track({0x60, 0x90, 60, 100}),
         {0.5}},
    };
    for (const Case& c : cases) {
        const MidiNoteOns read = readMidiNoteOns(c.file);
        EXPECT_EQ(read.error, "") << c.what;
        EXPECT_EQ(read.seconds, c.seconds) << c.what;
    }
}

// Long songs at odd tempos: every note where the tempo map says, to the
// rounding of the last division.
TEST(MidiFile, TimesStayExactAcrossManyTempoChanges)
{
    Bytes tempos, notes;
    double expected = 0.0;
    std::vector<double> seconds;
    for (int bar = 0; bar < 500; ++bar) {
        const std::uint32_t micros = 400000 + 1237 * static_cast<std::uint32_t>(bar);
        tempos = tempos + tempo({static_cast<std::uint8_t>(bar == 0 ? 0 : 0x60)},
                                micros);  // a change every quarter note (96 ticks)
        notes = notes + Bytes{0x60, 0x90, 60, 100};
        expected += micros;  // microseconds, exact as an integer sum
        seconds.push_back(expected / 1e6);
    }
    const MidiNoteOns read = readMidiNoteOns(header(1, 2, 96) + track(tempos) + track(notes));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.seconds, seconds);
}

TEST(MidiFile, BadFilesSayWhatIsWrong)
{
    const Bytes note = {0x00, 0x90, 60, 100};
    struct Case {
        const char* what;
        Bytes file;
        std::string error;
    } cases[] = {
        {"empty", {}, "is not a Standard MIDI File (it does not begin with MThd)"},
        {"a WAV file", chunk("RIFF", {'W', 'A', 'V', 'E'}),
         "is not a Standard MIDI File (it does not begin with MThd)"},
        {"a short header", chunk("MThd", {0, 0, 0, 1}), "has a header of 4 bytes, short of the 6 it needs"},
        {"a cut header", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "ends inside its header"},
        {"format 2", header(2, 1, 96) + track(note),
         "is of format 2 (independent patterns), which has no one timeline; export it as format 0 or 1"},
        {"format 7", header(7, 1, 96) + track(note), "is of an unknown format 7 (formats 0 and 1 are read)"},
        {"division 0", header(0, 1, 0) + track(note), "has a division of 0 ticks per quarter note"},
        {"SMPTE division", header(0, 1, 0xE728) + track(note),
         "counts its time in SMPTE frames; export it with ticks per quarter note"},
        {"format 0 of two tracks", header(0, 2, 96) + track(note) + track(note),
         "is of format 0 but its header gives 2 tracks, not 1"},
        {"a missing track", header(1, 3, 96) + track(note) + track(note), "holds 2 of the 3 tracks its header gives"},
        {"a cut chunk header", header(0, 1, 96) + Bytes{'M', 'T', 'r', 'k', 0, 0}, "ends inside the header of a chunk"},
        {"a track past the end", header(1, 2, 96) + track(note) + Bytes{'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x00, 0x90},
         "track 2 is 256 bytes long, past the end of the file"},
        {"another chunk past the end", header(0, 1, 96) + Bytes{'X', 'F', 'I', 'H', 0x7F, 0, 0, 0},
         "a chunk is 2130706432 bytes long, past the end of the file"},
        {"a five-byte number", header(0, 1, 96) + track({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}),
         "track 1 has a variable-length number longer than 4 bytes"},
        {"a note cut short", header(0, 1, 96) + chunk("MTrk", {0x00, 0x90, 60}), "track 1 ends inside an event"},
        {"a meta event past its track", header(0, 1, 96) + chunk("MTrk", {0x00, 0xFF, 0x03, 0x10, 'a'}),
         "track 1 ends inside an event"},
        {"data before any status", header(0, 1, 96) + track({0x00, 60, 100}),
         "track 1 has a data byte where an event should begin"},
        {"a status inside a message", header(0, 1, 96) + track({0x00, 0x90, 60, 0x80, 0x00}),
         "track 1 has a status byte (0x80) inside the message of 0x90"},
        {"a real-time byte", header(0, 1, 96) + track({0x00, 0xF8}),
         "track 1 has a system message (0xF8) that a file cannot hold"},
        {"a tempo of two bytes", header(0, 1, 96) + track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}),
         "track 1 has a set-tempo event of 2 bytes, not 3"},
        {"a tempo of 0", header(1, 2, 96) + track(note) + track(tempo({0x00}, 0)),
         "track 2 sets a tempo of 0 microseconds a quarter note"},
    };
    for (const Case& c : cases) {
        const MidiNoteOns read = readMidiNoteOns(c.file);
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_TRUE(read.seconds.empty()) << c.what;
    }
}

}  // namespace
}  // namespace Sorvik::Render
