// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter table: tags, ranges, defaults and step counts of Sorvik's
// automatable parameters, and the rules that clean, snap and convert a
// normalized value. Every other part of the plug-in indexes parameters by
// ParamId and reads this table.
#pragma once

#include <array>
#include <cstdint>
#include <span>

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
    Smooth = 14,
    Retrigger = 15,
    Mix = 16,
    Stereo = 17,
    Width = 18,
    Random = 19,
    Seed = 20,
    ControlMeter = 100,
};

inline constexpr int kNumParams = 21;

// How a parameter's value is read.
enum class ParamKind : std::uint8_t {
    Continuous,  // a number over its range
    Switch,      // off below 0.5, on from 0.5; two value names
    List,        // one of its value names, by step index
    Number,      // a whole number from min to max, one a step; its text the number
};

// Names, units and value names are UTF-8 (all ASCII but Phase's degree sign).
struct ParamSpec {
    const char* name;
    const char* unit;
    double min;
    double max;
    double defaultNormalized;
    std::int32_t stepCount;  // 0: continuous; else stepCount + 1 distinct values
    ParamKind kind = ParamKind::Continuous;
    // Follows its target through the 5 ms glide; everything else acts on
    // its target at once.
    bool glides = false;
    // Offered to hosts as a list of its value names. The stepped parameters
    // of the first release stay ordinary stepped parameters, as hosts
    // recorded them.
    bool hostList = false;
    std::span<const char* const> names{};  // a switch's or a list's, index 0 first
};

// The normalized values in tag order.
using ParamValues = std::array<double, kNumParams>;

namespace Mini {

inline constexpr std::array<const char*, 2> bypassNames{"Off", "On"};
inline constexpr std::array<const char*, 4> waveNames{"Triangle", "Saw up", "Saw down", "Square"};
inline constexpr std::array<const char*, 3> modeNames{"Manual", "LFO", "External"};
inline constexpr std::array<const char*, 2> rangeNames{"x1", "x10"};
inline constexpr std::array<const char*, 2> syncNames{"Free", "Tempo"};
inline constexpr std::array<const char*, 3> retriggerNames{"Off", "Play", "Note"};
inline constexpr std::array<const char*, 3> stereoNames{"Sum", "Balance", "Dual"};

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
inline constexpr auto noteNames = [] {
    std::array<const char*, notes.size()> names{};
    for (std::size_t i = 0; i < notes.size(); ++i)
        names[i] = notes[i].name;
    return names;
}();

namespace Rows {
constexpr ParamSpec continuous(const char* name, const char* unit, double min, double max, double defaultNormalized,
                               bool glides = true)
{
    return {name, unit, min, max, defaultNormalized, 0, ParamKind::Continuous, glides, false, {}};
}
template <std::size_t n>
constexpr ParamSpec named(ParamKind kind, const char* name, double defaultNormalized,
                          const std::array<const char*, n>& names, bool hostList)
{
    return {
        name,  "",       0.0,  static_cast<double>(n - 1), defaultNormalized, static_cast<std::int32_t>(n - 1), kind,
        false, hostList, names};
}
// Whole numbers from `min` to `max`; acts at once.
constexpr ParamSpec number(const char* name, int min, int max, double defaultNormalized)
{
    return {name,
            "",
            static_cast<double>(min),
            static_cast<double>(max),
            defaultNormalized,
            max - min,
            ParamKind::Number,
            false,
            false,
            {}};
}
}  // namespace Rows

// One row a parameter, in tag order: what it is, how it reads and whether
// it glides. The processor's switch cache and glides, the controller's host
// flags and value texts, all follow from here.
inline constexpr std::array<ParamSpec, kNumParams> specs{{
    Rows::continuous("Rate", "Hz", 0.05, 2.0, 0.62),
    Rows::continuous("Pan", "%", -100.0, 100.0, 0.5),
    Rows::continuous("Depth", "%", 0.0, 100.0, 0.9),
    Rows::continuous("Contour", "%", 0.0, 100.0, 1.0 / 6.0),
    Rows::continuous("Input", "dB", -24.0, 12.0, 2.0 / 3.0),
    Rows::continuous("Output", "dB", -24.0, 6.0, 0.8),
    Rows::continuous("Slew", "ms", 0.5, 50.0, 0.1),
    Rows::named(ParamKind::Switch, "Bypass", 0.0, bypassNames, false),
    Rows::named(ParamKind::List, "Waveform", 0.0, waveNames, false),
    Rows::named(ParamKind::List, "Mode", 0.5, modeNames, false),
    Rows::named(ParamKind::Switch, "Range", 0.0, rangeNames, false),
    Rows::named(ParamKind::List, "Sync", 0.0, syncNames, true),
    Rows::named(ParamKind::List, "Note", 3.0 / 17.0, noteNames, true),
    Rows::continuous("Phase", "\xC2\xB0", 0.0, 360.0, 0.0, false),  // the degree sign, U+00B0; acts at once
    Rows::continuous("Smooth", "%", 0.0, 100.0, 0.0),
    Rows::named(ParamKind::List, "Retrigger", 0.0, retriggerNames, true),
    Rows::continuous("Mix", "%", 0.0, 100.0, 1.0),
    Rows::named(ParamKind::List, "Stereo", 0.0, stereoNames, true),
    Rows::continuous("Width", "%", 0.0, 100.0, 1.0),
    Rows::continuous("Random", "%", 0.0, 100.0, 0.0),
    Rows::number("Seed", 1, 1000, 0.0),
}};

// Indices of the stepped parameters' values.
enum ModeIndex : int { ModeManual = 0, ModeLfo = 1, ModeExternal = 2 };
enum WaveIndex : int { WaveTriangle = 0, WaveSawUp = 1, WaveSawDown = 2, WaveSquare = 3 };
enum RetriggerIndex : int { RetriggerOff = 0, RetriggerPlay = 1, RetriggerNote = 2 };
enum StereoIndex : int { StereoSum = 0, StereoBalance = 1, StereoDual = 2 };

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

// Every row reads as its kind says: a continuous one has no steps and no
// names, a number steps of one and no names, a switch two names, a list one
// name a value; only a continuous one glides.
constexpr bool rowsAreWhole()
{
    for (const ParamSpec& row : specs) {
        const bool continuous = row.kind == ParamKind::Continuous;
        const bool named = row.kind == ParamKind::Switch || row.kind == ParamKind::List;
        if (continuous != (row.stepCount == 0) || named == row.names.empty())
            return false;
        if (row.kind == ParamKind::Number && row.max - row.min != row.stepCount)
            return false;
        if (named && static_cast<std::size_t>(row.stepCount) + 1 != row.names.size())
            return false;
        if ((row.kind == ParamKind::Switch && row.stepCount != 1) || (row.glides && !continuous))
            return false;
    }
    return true;
}
static_assert(rowsAreWhole());

// Every parameter with value names after the first release (which ended
// with Range) is offered to hosts as a list; none before it, and no number.
constexpr bool listsAfterTheFirstRelease()
{
    for (std::uint32_t tag = 0; tag < specs.size(); ++tag)
        if (specs[tag].hostList != (tag > Range && !specs[tag].names.empty()))
            return false;
    return true;
}
static_assert(listsAfterTheFirstRelease());

// The tags that glide, and the tags that act at once, in tag order.
template <bool gliding>
constexpr auto tagsThat()
{
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const ParamSpec& row : specs)
            n += row.glides == gliding ? 1 : 0;
        return n;
    }();
    std::array<std::uint32_t, count> tags{};
    std::size_t n = 0;
    for (std::uint32_t tag = 0; tag < specs.size(); ++tag)
        if (specs[tag].glides == gliding)
            tags[n++] = tag;
    return tags;
}
inline constexpr auto glidingTags = tagsThat<true>();
inline constexpr auto atOnceTags = tagsThat<false>();

}  // namespace Mini

// True for the tags that have a row in the table.
constexpr bool isTableTag(std::uint32_t tag) { return tag < static_cast<std::uint32_t>(kNumParams); }

// A list as hosts see it (its row's hostList): hosts offer its value names
// in a menu, and a text names one of them or nothing. The first release's
// stepped parameters keep the looser rules their hosts and sessions rely on.
constexpr bool isList(std::uint32_t tag) { return isTableTag(tag) && Mini::specs[tag].hostList; }

const ParamSpec& specOf(std::uint32_t tag);

// Not finite gives 0 (+inf too), then limited to 0...1.
double clamp01(double v);

// The nearest integer, halves away from zero.
double nearest(double x);

// clamp01, then for a stepped parameter nearest(v * steps) / steps.
double snapToStep(std::uint32_t tag, double v);

// nearest(clamp01(v) * steps) of a stepped parameter.
int stepIndex(std::uint32_t tag, double v);

// The switches (Bypass, Range) are on from 0.5 upwards, and Sync, a list of
// two, is at Tempo there; NaN is off. stepIndex of a switch says the same.
constexpr bool isOn(double v) { return v >= 0.5; }

// Normalized to plain and back; tags outside the table pass unchanged.
double normalizedToPlain(std::uint32_t tag, double v);
double plainToNormalized(std::uint32_t tag, double plain);

}  // namespace Sorvik
