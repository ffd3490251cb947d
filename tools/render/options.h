// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of sorvik-render: what to render, with which settings, where to.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Sorvik::Render {

// A bad command line: reported with the usage hint and exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sample format of the output file.
enum class OutputFormat { SameAsInput, Float32, Float64 };

// --set NAME=TEXT: the text goes through the controller's own parsing.
struct Setting {
    std::string name;
    std::string text;
};

// --ramp NAME=A:B: normalized values at the first and the last frame.
struct RampRequest {
    std::string name;
    double from = 0.0;
    double to = 0.0;
};

// --tempo and what goes with it: the host transport the plug-in is given.
struct TransportRequest {
    double tempo = 120.0;    // BPM
    double startBeat = 0.0;  // the song position of the first frame
    bool stopped = false;    // the tempo, with the transport not playing
    bool looped = false;     // the position jumps back to loopStart on reaching loopEnd
    double loopStart = 0.0;
    double loopEnd = 0.0;
    bool loopInBlock = false;  // blocks run on across the jump instead of ending at it
    int positionTicks = 0;     // the beat sent rounded down to 1/N of a beat; 0: the nearest double
    // --play-from: stopped at startBeat until this time in the file, in
    // seconds, playing from there on; none: as `stopped` says from the start.
    std::optional<double> playFrom;
};

struct Options {
    // True when only --save-preset is asked for: no INPUT and OUTPUT.
    bool rendering() const { return !output.empty(); }

    bool help = false;
    bool listParams = false;
    std::string input;
    std::string output;
    std::string bundle;      // empty: search the usual places
    std::string sideChain;   // empty: no side-chain
    std::string plot;        // empty: no plot
    std::string preset;      // legend or number, empty: none
    std::string presetFile;  // a .vstpreset to start from, empty: none
    std::string savePreset;  // where to save the settings as a .vstpreset, empty: nowhere
    std::int32_t blockSize = 512;
    OutputFormat format = OutputFormat::SameAsInput;
    std::vector<Setting> settings;
    std::vector<RampRequest> ramps;
    std::optional<TransportRequest> transport;  // none: no process context, as without --tempo
    std::vector<double> triggers;               // --trigger: note-ons, seconds into the file, ascending
    std::string triggerFile;                    // --trigger-file: a MIDI file of note-ons, empty: none
};

inline constexpr std::int32_t maxBlockSize = 65536;
inline constexpr double minTempo = 1.0;  // BPM
inline constexpr double maxTempo = 1000.0;
inline constexpr double maxBeat = 1e6;     // song positions, either side of 0
inline constexpr int maxTicks = 1000000;   // --position-ticks
inline constexpr double maxSeconds = 1e6;  // --trigger, --play-from

// Throws UsageError with a one-line reason.
Options parseArgs(const std::vector<std::string>& args);

// The whole --help text: the options, then what is particular to this
// platform (platformUsage).
std::string usageText();

// Where the bundle is looked for, and the platform's own notes and examples.
const char* platformUsage();

}  // namespace Sorvik::Render
