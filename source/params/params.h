// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter table: tags, ranges, defaults and step counts of Sorvik's
// automatable parameters, and the rules that clean, snap and convert a
// normalized value. Every other part of the plug-in indexes parameters by
// ParamId and reads this table.
#pragma once

#include <array>
#include <cstdint>

namespace Sorvik {

// Parameter tags as the host sees them.
enum ParamId : std::uint32_t {
    Rate = 0,
    Pan = 1,
    Depth = 2,
    Contour = 3,
    Input = 4,
    Output = 5,
    Slew = 6,
    Bypass = 7,
    Waveform = 8,
    Mode = 9,
    Range = 10,
    Sync = 11,
    Note = 12,
    Phase = 13,
    ControlMeter = 100,
};

inline constexpr int kNumParams = 14;

// Names, units and value names are UTF-8 (all ASCII but Phase's degree sign).
struct ParamSpec {
    const char* name;
    const char* unit;
    double min;
    double max;
    double defaultNormalized;
    std::int32_t stepCount;  // 0: continuous; else stepCount + 1 distinct values
};

// The normalized values in tag order.
using ParamValues = std::array<double, kNumParams>;

namespace Mini {

inline constexpr std::array<ParamSpec, kNumParams> specs{{
    {"Rate", "Hz", 0.05, 2.0, 0.62, 0},
    {"Pan", "%", -100.0, 100.0, 0.5, 0},
    {"Depth", "%", 0.0, 100.0, 0.9, 0},
    {"Contour", "%", 0.0, 100.0, 1.0 / 6.0, 0},
    {"Input", "dB", -24.0, 12.0, 2.0 / 3.0, 0},
    {"Output", "dB", -24.0, 6.0, 0.8, 0},
    {"Slew", "ms", 0.5, 50.0, 0.1, 0},
    {"Bypass", "", 0.0, 1.0, 0.0, 1},
    {"Waveform", "", 0.0, 3.0, 0.0, 3},
    {"Mode", "", 0.0, 2.0, 0.5, 2},
    {"Range", "", 0.0, 1.0, 0.0, 1},
    {"Sync", "", 0.0, 1.0, 0.0, 1},
    {"Note", "", 0.0, 17.0, 3.0 / 17.0, 17},
    {"Phase", "\xC2\xB0", 0.0, 360.0, 0.0, 0},  // the degree sign, U+00B0
}};

inline constexpr std::array<const char*, 3> modeNames{"Manual", "LFO", "External"};
inline constexpr std::array<const char*, 4> waveNames{"Triangle", "Saw up", "Saw down", "Square"};
inline constexpr std::array<const char*, 2> syncNames{"Free", "Tempo"};

// The length of one oscillator cycle in Tempo, from long to short, in beats
// (a quarter note is one beat; a dot makes a value 3/2 as long, T 2/3).
struct NoteValue {
    const char* name;
    double beats;
};
inline constexpr std::array<NoteValue, 18> notes{{
    {"4/1", 16.0},
    {"2/1", 8.0},
    {"1/1.", 6.0},
    {"1/1", 4.0},
    {"1/1T", 8.0 / 3.0},
    {"1/2.", 3.0},
    {"1/2", 2.0},
    {"1/2T", 4.0 / 3.0},
    {"1/4.", 1.5},
    {"1/4", 1.0},
    {"1/4T", 2.0 / 3.0},
    {"1/8.", 0.75},
    {"1/8", 0.5},
    {"1/8T", 1.0 / 3.0},
    {"1/16.", 0.375},
    {"1/16", 0.25},
    {"1/16T", 1.0 / 6.0},
    {"1/32", 0.125},
}};

// Indices of the stepped parameters' values.
enum ModeIndex : int { ModeManual = 0, ModeLfo = 1, ModeExternal = 2 };
enum WaveIndex : int { WaveTriangle = 0, WaveSawUp = 1, WaveSawDown = 2, WaveSquare = 3 };

// Title, default and range of the output-only meter (tag 100).
inline constexpr const char* meterName = "Control meter";
inline constexpr double meterDefault = 0.5;

// The table's defaults in tag order.
constexpr ParamValues defaults()
{
    ParamValues values{};
    for (int i = 0; i < kNumParams; ++i)
        values[static_cast<std::size_t>(i)] = specs[static_cast<std::size_t>(i)].defaultNormalized;
    return values;
}

static_assert(specs[Note].stepCount + 1 == static_cast<int>(notes.size()));
static_assert(specs[Sync].stepCount + 1 == static_cast<int>(syncNames.size()));

}  // namespace Mini

// True for the tags that have a row in the table.
constexpr bool isTableTag(std::uint32_t tag) { return tag < static_cast<std::uint32_t>(kNumParams); }

// A list: a stepped parameter added after the first release, which ended
// with Range. Hosts offer its value names in a menu, and a text names one of
// them or nothing. The first release's stepped parameters keep the looser
// rules their hosts and sessions rely on; every later one is a list.
constexpr bool isList(std::uint32_t tag) { return tag > Range && isTableTag(tag) && Mini::specs[tag].stepCount != 0; }

const ParamSpec& specOf(std::uint32_t tag);

// Not finite gives 0 (+inf too), then limited to 0...1.
double clamp01(double v);

// The nearest integer, halves away from zero.
double nearest(double x);

// clamp01, then for a stepped parameter nearest(v * steps) / steps.
double snapToStep(std::uint32_t tag, double v);

// nearest(clamp01(v) * steps) of a stepped parameter.
int stepIndex(std::uint32_t tag, double v);

// The switches (Bypass, Range, Sync) are on from 0.5 upwards; NaN is off.
constexpr bool isOn(double v) { return v >= 0.5; }

// Normalized to plain and back; tags outside the table pass unchanged.
double normalizedToPlain(std::uint32_t tag, double v);
double plainToNormalized(std::uint32_t tag, double plain);

}  // namespace Sorvik
