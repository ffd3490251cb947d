// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's elements, written once: where the painter draws each key,
// strip, the rocker, the meter and the small controls, where a press answers,
// and what each one edits. The faceplate renderer places its controls from
// this table and the editor hit-tests the mouse against it, so the two cannot
// drift apart; how each kind of element answers is panel/kinds.h's.
#pragma once

#include "panel/geometry.h"
#include "panel/kinds.h"
#include "params/appearance.h"
#include "params/params.h"
#include "params/presets.h"

#include <array>
#include <cstdint>

namespace Sorvik::Panel {

// What an element changes when it is used.
struct Target {
    enum class Kind { Nothing, Parameter, Preset, Appearance };
    Kind kind = Kind::Nothing;
    std::uint32_t value = 0;  // the parameter tag, preset row or appearance

    friend constexpr bool operator==(const Target&, const Target&) = default;
};

struct Element {
    Area area = Area::None;
    int index = 0;
    // Where the painter places it: a key's face, a strip's column from its
    // title to its readout, the rocker's switch body, the meter's case.
    Rect face;
    // Where a press, a double-click or the wheel finds it; larger than the
    // face in places (the gaps between keys belong to the key on their left).
    // Empty for the meter.
    Rect hit;
    Target target;
    // What it edits instead while Sync is at Tempo; Kind::Nothing where that
    // is the same. Read it through targetAt.
    Target atTempo;
    // For a control that drags: the travel of its fader in "SILVER", in
    // panel pixels. The fader is drawn that long, and a drag there moves the
    // value over its range in as many pixels, so the cap follows the mouse.
    int travel = 0;
    // For a small control: the width, from the face's left edge, that its
    // knob or fader stands in; title and readout fill the rest of the face.
    int slot = 0;
};

inline constexpr int appearanceCount = Sorvik::appearanceCount;
inline constexpr int presetCount = static_cast<int>(Mini::presets.size());
// One strip for each continuous parameter, Rate to Slew.
inline constexpr int columnCount = Slew + 1;
inline constexpr int keyHeight = 29;
inline constexpr int stripTravel = 86;
// Phase, Smooth, Mix, Width and Random share the short fader.
inline constexpr int smallTravel = 40;
// The row of keys under the columns from x 40 to 556, 6 short of the meter:
// seven places 6 apart, as the appearance keys are, each as wide as its
// longest legend or caption needs ("CONTROL MODE", "SAW DOWN", "BALANCE").
inline constexpr int keyRowLeft = 40;
inline constexpr int keyRowTop = 399;
inline constexpr int keyGap = 6;
inline constexpr std::array<int, 7> keyWidths{84, 78, 66, 56, 64, 70, 62};
// The small controls under the keys: four places over the same 516 pixels,
// each readout wide enough for "100.00 %" with room on both sides.
inline constexpr int smallPitch = 130;
inline constexpr int smallWidth = 126;
inline constexpr int smallSlot = 48;
// A drag moves Seed one value a panel pixel.
inline constexpr int seedTravel = 999;
inline constexpr int keyRowRight = [] {
    int x = keyRowLeft - keyGap;
    for (const int w : keyWidths)
        x += w + keyGap;
    return x;
}();
// Both rows end at the same place.
static_assert(keyRowLeft + 3 * smallPitch + smallWidth == keyRowRight);

namespace Detail {

constexpr Target parameter(std::uint32_t tag) { return {Target::Kind::Parameter, tag}; }

// An element that a press uses at once (a key, the rocker) or not at all
// (the meter): it edits the same thing at every Sync and drags nothing.
constexpr Element pressed(Area area, int index, Rect face, Rect hit, Target target)
{
    return {area, index, face, hit, target, {}, 0, 0};
}

// The face of the key at a place of the row of keys.
constexpr Rect keyFace(std::size_t place)
{
    int x = keyRowLeft;
    for (std::size_t i = 0; i < place; ++i)
        x += keyWidths[i] + keyGap;
    return {x, keyRowTop, keyWidths[place], keyHeight};
}

// Where a press finds it: on over the gap to the next key, a pixel below.
constexpr Rect keyHit(std::size_t place)
{
    const Rect face = keyFace(place);
    return {face.x, face.y, face.width + (place + 1 < keyWidths.size() ? keyGap : 0), face.height + 1};
}

// A small control answers over all of its face.
constexpr Element small(int index, Rect face, std::uint32_t tag, int slot)
{
    return {Area::SmallControl, index, face, face, parameter(tag), Target{}, smallTravel, slot};
}

// The table as it is written, in room enough for it; an element beyond the
// room stops the build.
struct Rows {
    std::array<Element, 64> rows{};
    std::size_t count = 0;

    constexpr void add(const Element& e) { rows[count++] = e; }
};

constexpr Rows writeElements()
{
    Rows table;
    // Three 82-pixel keys 88 apart; each area runs on to the next key.
    for (int i = 0; i < appearanceCount; ++i)
        table.add(pressed(Area::AppearanceKey, i, {600 + 88 * i, 44, 82, keyHeight}, {600 + 88 * i, 44, 88, 31},
                          {Target::Kind::Appearance, static_cast<std::uint32_t>(i)}));
    // Five 156-pixel keys 164 apart; the row's area ends at x 859.
    for (int i = 0; i < presetCount; ++i)
        table.add(pressed(Area::PresetKey, i, {40 + 164 * i, 128, 156, keyHeight}, {40 + 164 * i, 128, 164, 30},
                          {Target::Kind::Preset, static_cast<std::uint32_t>(i)}));
    // Seven 104-pixel strips 116 apart, with dead gaps between them; a
    // strip's area starts below its title. The Rate column sets the note
    // value while the oscillator follows the tempo.
    for (int k = 0; k < columnCount; ++k)
        table.add({Area::Column,
                   k,
                   {40 + 116 * k, 195, 104, 173},
                   {40 + 116 * k, 203, 104, 167},
                   parameter(static_cast<std::uint32_t>(k)),
                   k == Rate ? parameter(Note) : Target{},
                   stripTravel,
                   0});
    // The selector keys in one row under the columns, each captioned above,
    // and Seed's window at the row's end.
    const auto key = [&table](Area area, std::size_t place, std::uint32_t tag) {
        table.add(pressed(area, 0, keyFace(place), keyHit(place), parameter(tag)));
    };
    key(Area::ModeKey, 0, Mode);
    key(Area::WaveformKey, 1, Waveform);
    key(Area::RangeKey, 2, Range);
    key(Area::SyncKey, 3, Sync);
    key(Area::RetriggerKey, 4, Retrigger);
    key(Area::StereoKey, 5, Stereo);
    table.add({Area::SeedDisplay, 0, keyFace(6), keyHit(6), parameter(Seed), {}, seedTravel, 0});
    // The rocker answers over its caption, lamp and state legend too.
    table.add(pressed(Area::BypassRocker, 0, {720, 395, 59, 36}, {706, 396, 146, 38}, parameter(Bypass)));
    table.add(pressed(Area::Meter, 0, {562, 387, 125, 105}, {}, {}));
    // Below the rocker: the control on the left, title and readout right of
    // it.
    table.add(small(0, {704, 436, 150, 76}, Phase, 68));
    // The row under the keys, four places 130 apart from the Mode key's left
    // edge to Seed's right one.
    const auto motion = [&table](int index, int place, std::uint32_t tag) {
        table.add(small(index, {keyRowLeft + smallPitch * place, 436, smallWidth, 76}, tag, smallSlot));
    };
    motion(1, 0, Smooth);
    motion(2, 1, Mix);
    motion(3, 2, Width);
    motion(4, 3, Random);
    return table;
}

}  // namespace Detail

inline constexpr auto elements = [] {
    constexpr Detail::Rows written = Detail::writeElements();
    std::array<Element, written.count> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = written.rows[i];
    return table;
}();

inline constexpr Element noElement{};

// The element of a kind and index; noElement (empty, editing nothing) for
// one that does not exist.
constexpr const Element& element(Area area, int index = 0)
{
    for (const Element& e : elements)
        if (e.area == area && e.index == index)
            return e;
    return noElement;
}

namespace Detail {

constexpr bool overlap(const Rect& a, const Rect& b)
{
    return !a.empty() && !b.empty() && a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

constexpr bool areasApartAndOnThePanel()
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Rect& a = elements[i].hit;
        if (!a.empty() && (a.x < 0 || a.y < 0 || a.right() > width || a.bottom() > height))
            return false;
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            if (overlap(a, elements[j].hit))
                return false;
    }
    return true;
}

}  // namespace Detail

// A press finds at most one element, so the order of the table does not matter.
static_assert(Detail::areasApartAndOnThePanel());

namespace Detail {

// Every element's kind has a behaviour, and each behaviour hangs together.
constexpr bool kindsAgree()
{
    for (const Element& e : elements)
        if (!agrees(behaviourOf(e.area)))
            return false;
    return true;
}

}  // namespace Detail

static_assert(Detail::kindsAgree());

// The small controls: as many as the table has.
inline constexpr int smallControlCount = [] {
    int n = 0;
    for (const Element& e : elements)
        n += e.area == Area::SmallControl ? 1 : 0;
    return n;
}();

// Whether a Sync value (normalized, cleaned as the processor cleans it)
// has the oscillator follow the tempo.
inline bool atTempo(double sync) { return isOn(clamp01(sync)); }

// What an element edits at a Sync value: the painter shows it, and the
// gestures, the host's context menu and its parameter finder act on it.
inline Target targetAt(const Element& e, double sync)
{
    return atTempo(sync) && e.atTempo.kind != Target::Kind::Nothing ? e.atTempo : e.target;
}

// The element whose hit area holds the point, if any; the areas do not overlap.
constexpr const Element* elementAt(Point p)
{
    for (const Element& e : elements)
        if (e.hit.contains(p))
            return &e;
    return nullptr;
}

}  // namespace Sorvik::Panel
