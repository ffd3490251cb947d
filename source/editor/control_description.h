// SPDX-License-Identifier: GPL-3.0-or-later
// What an assistive technology is told about each control of the panel, in
// the panel's reading order, without a window system: its name, what kind of
// control it is, its value as the host shows it, whether its key is lit and
// where it is; and what using it through that technology does. The Windows
// accessible object (accessible_windows.cpp) says the same in MSAA's terms.
#pragma once

#include "controller/controller.h"
#include "editor/gestures.h"
#include "panel/layout.h"
#include "panel/reading_order.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Editor {

// The panel's controls as a screen reader knows them, by their kind
// (Panel::behaviourOf).
using ControlRole = Panel::Role;

struct ControlDescription {
    std::u16string name;  // "Rate", "Preset 3: CHOP", "Appearance: Vintage"
    ControlRole role = ControlRole::PushButton;
    std::u16string value;  // as the host shows it ("0.49 Hz", "LFO"); empty for the preset and appearance keys
    bool pressed = false;  // a lit preset or appearance key
    bool checked = false;  // the rocker at bypass
    Panel::Rect face;      // in panel pixels
};

inline constexpr std::size_t controlCount = Panel::readingOrder.size();

// The element of the control at a place in the reading order.
const Panel::Element& controlElement(std::size_t index);

// The control at a place in the reading order as it stands now: the Rate
// column names and shows Note while Sync is at Tempo.
ControlDescription describeControl(Controller& controller, std::size_t index);

// A rectangle of the panel in device pixels of a view drawn at `scale`,
// from its top left corner: the far edges rounded as the picture rounds
// the panel's size, so neighbours stay apart at every scale.
Panel::Rect deviceRect(const Panel::Rect& face, double scale);

// The name of a control's default action; empty for a slider, which has none.
std::u16string defaultActionOf(ControlRole role);

// A key's default action, as a click on it: a preset or appearance key
// chosen, a selector stepped, the rocker switched. False for a slider.
bool doDefaultAction(Gestures& gestures, std::size_t index);

// The normalized value a text names for the control's parameter as it edits
// it now, read as the host reads one ("1.5 Hz", "Saw up"); nothing where the
// control edits no parameter or the text names no value.
std::optional<double> valueOfText(Controller& controller, std::size_t index, const std::u16string& text);

// Sets the control's parameter from a text as the host reads one ("1.5 Hz",
// "Saw up"): one whole edit. False, and nothing edited, where the control
// edits no parameter or the text names no value.
bool setValueText(Controller& controller, Gestures& gestures, std::size_t index, const std::u16string& text);

// The control's parameter as it edits it now, normalized (0 to 1), and the
// smallest step between its values (a list's one entry; a hundredth for a
// continuous one); nothing where the control edits no parameter.
struct ControlValue {
    double normalized = 0;
    double step = 0;
};
std::optional<ControlValue> controlValue(Controller& controller, std::size_t index);

// Sets the control's parameter to a normalized value (clamped to 0 to 1,
// to the nearest step of a list): one whole edit. False, and nothing
// edited, where the control edits no parameter.
bool setNormalizedValue(Controller& controller, Gestures& gestures, std::size_t index, double value);

// What changed since the last look: the editor's repaint timer asks, so
// each control is announced at most once a tick whatever moved it (the
// mouse, a preset key, the host's automation).
class ChangeWatch {
public:
    struct Changes {
        std::vector<std::size_t> values;  // places in the reading order whose value text changed
        std::vector<std::size_t> states;  // those whose key was lit or put out, or the rocker switched
    };

    // The first look takes the panel as it is and reports nothing.
    Changes look(Controller& controller);

private:
    std::array<ControlDescription, controlCount> last;
    bool seen = false;
};

}  // namespace Sorvik::Editor
