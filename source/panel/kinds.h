// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of element on the panel and what each kind does, written once:
// how a press uses it, what the keys do to it once it has the focus, where
// it comes in the reading order and what a screen reader is told it is. The
// mouse's gestures, the keyboard, the reading order and the accessible
// descriptions all read this; a new kind of element is one case here, and a
// kind left out of behaviourOf does not compile.
#pragma once

#include <cstdlib>

namespace Sorvik::Panel {

enum class Area {
    None,
    AppearanceKey,  // index: the appearance 0 to 2
    PresetKey,      // index: the preset row 0 to 4
    Column,         // index: the strip 0 to 6, whose parameter has the same tag
    BypassRocker,
    ModeKey,
    WaveformKey,
    RangeKey,
    Meter,  // shows the position; edits nothing and answers no press
    SyncKey,
    // A small knob (a short fader in "SILVER") with its title and readout
    // beside it. index: 0 Phase, 1 Smooth, 2 Mix, 3 Width, 4 Random.
    SmallControl,
    RetriggerKey,
    StereoKey,
    // A whole number in a window, with its caption above as a key's; the
    // keys, the wheel and a drag step it.
    SeedDisplay,
};

// What a press does: a click, Space or Enter on the focused control, or a
// screen reader's default action.
enum class Press {
    Nothing,
    Choose,  // the preset or the appearance its target names is chosen
    Step,    // its parameter one value on, from the last back to the first
    Toggle,  // its parameter from on to off and back
    // The mouse's moves carry the value until the release; such a control
    // also answers a double-click and the wheel. A key cannot drag, so it
    // has no press for the keyboard or a screen reader.
    Drag,
};

// What the keys do to the control while it has the focus.
enum class Keys {
    None,   // it takes no focus
    Press,  // Space and Enter press it, and nothing else does anything
    // As Press, and Up and Down move it one value, stopping at its ends.
    Select,
    // The arrows and the page keys move it by parts of its range, Home and
    // End to its ends, Delete and Backspace to its default.
    Slide,
};

// What a screen reader is told a control is.
enum class Role {
    Slider,       // a value over a range
    PushButton,   // acts once when pressed
    List,         // one of its value names, stepped by a press
    CheckButton,  // on or off
};

// Where a control comes in the reading order of Tab and a screen reader, by
// groups in this order; within a group as a page is read.
enum class Reading {
    Never,  // it takes no focus
    Appearances,
    Presets,
    Strips,
    Keys,
    Rocker,
    SmallControls,
};

struct Behaviour {
    Press press = Press::Nothing;
    Keys keys = Keys::None;
    Role role = Role::PushButton;
    Reading reading = Reading::Never;
};

namespace Behaviours {
inline constexpr Behaviour appearanceKey{Press::Choose, Keys::Press, Role::PushButton, Reading::Appearances};
inline constexpr Behaviour presetKey{Press::Choose, Keys::Press, Role::PushButton, Reading::Presets};
inline constexpr Behaviour strip{Press::Drag, Keys::Slide, Role::Slider, Reading::Strips};
// A key that shows its parameter's value on its legend and steps through
// the values, a switch's two among them.
inline constexpr Behaviour listKey{Press::Step, Keys::Select, Role::List, Reading::Keys};
inline constexpr Behaviour rocker{Press::Toggle, Keys::Select, Role::CheckButton, Reading::Rocker};
inline constexpr Behaviour smallControl{Press::Drag, Keys::Slide, Role::Slider, Reading::SmallControls};
// Read in the row of keys it stands in.
inline constexpr Behaviour numberDisplay{Press::Drag, Keys::Slide, Role::Slider, Reading::Keys};
// Shows something and answers nothing.
inline constexpr Behaviour display{};
}  // namespace Behaviours

constexpr const Behaviour& behaviourOf(Area area)
{
    switch (area) {
    case Area::AppearanceKey:
        return Behaviours::appearanceKey;
    case Area::PresetKey:
        return Behaviours::presetKey;
    case Area::Column:
        return Behaviours::strip;
    case Area::ModeKey:
    case Area::WaveformKey:
    case Area::RangeKey:
    case Area::SyncKey:
    case Area::RetriggerKey:
    case Area::StereoKey:
        return Behaviours::listKey;
    case Area::BypassRocker:
        return Behaviours::rocker;
    case Area::SmallControl:
        return Behaviours::smallControl;
    case Area::SeedDisplay:
        return Behaviours::numberDisplay;
    case Area::Meter:
    case Area::None:
        return Behaviours::display;
    }
    // Not an Area at all; never reached in a constant expression.
    std::abort();
}

// The controls a drag moves; the only ones that answer a double-click and
// the wheel.
constexpr bool drags(Area area) { return behaviourOf(area).press == Press::Drag; }

// A number display has no fader: its travel is how far the mouse goes over
// its range in every look, so a drag steps it evenly; the others' travel
// counts in "SILVER" only.
constexpr bool dragsByItsTravelInEveryLook(Area area) { return area == Area::SeedDisplay; }

constexpr bool takesFocus(Area area) { return behaviourOf(area).reading != Reading::Never; }

namespace Detail {

// A control that drags is announced as a slider and slides under the keys;
// one that takes the focus answers at least Space and Enter or the arrows.
constexpr bool agrees(const Behaviour& b)
{
    const bool slides = b.press == Press::Drag;
    return slides == (b.keys == Keys::Slide) && slides == (b.role == Role::Slider) &&
           (b.keys == Keys::None) == (b.reading == Reading::Never);
}

}  // namespace Detail

}  // namespace Sorvik::Panel
