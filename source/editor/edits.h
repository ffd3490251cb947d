// SPDX-License-Identifier: GPL-3.0-or-later
// What a control does to the controller and how the host hears of it,
// shared by the mouse's gestures and the keyboard: a value set, reported and
// shown; a whole edit at once; a press of a key or the rocker, as its kind
// says. Edits on one parameter from both at once (a key held during a drag)
// nest into one edit for the host.
#pragma once

#include "controller/controller.h"
#include "editor/editor_window.h"
#include "panel/layout.h"

#include <array>
#include <cstdint>

namespace Sorvik::Editor {

class Edits {
public:
    Edits(Controller& controller, EditorWindow& window);
    Edits(const Edits&) = delete;
    Edits& operator=(const Edits&) = delete;

    Controller& controller() const { return owner; }
    EditorWindow& window() const { return shown; }

    // What an element edits now, and its parameter (the Rate column's is
    // Note at Tempo).
    Panel::Target targetOf(const Panel::Element& element) const;
    Steinberg::Vst::ParamID tagOf(const Panel::Element& element) const { return targetOf(element).value; }
    double value(Steinberg::Vst::ParamID tag) const { return owner.getParamNormalized(tag); }

    // The host hears beginEdit at the first open and endEdit at the last close.
    void begin(Steinberg::Vst::ParamID tag);
    void end(Steinberg::Vst::ParamID tag);
    // Set on the controller, tell the host, show it: one step of an edit.
    void change(Steinberg::Vst::ParamID tag, double value);
    // A whole edit at once: begin, change, end; within an open edit of the
    // same parameter only the change.
    void oneShot(Steinberg::Vst::ParamID tag, double value);

    // A press as the element's kind answers one (Panel::Press), on what the
    // element edits now: a click, Space or Enter, a screen reader's action.
    // False for one that a press does not use at once: a control that
    // drags, the meter.
    bool press(const Panel::Element& element);

private:
    void choose(const Panel::Target& target);
    void chooseAppearance(int appearance);
    void applyPreset(int row);
    // One value on, wrapping from the last to the first.
    void stepSelector(Steinberg::Vst::ParamID tag);
    void toggle(Steinberg::Vst::ParamID tag);

    Controller& owner;
    EditorWindow& shown;
    // How many of the mouse and the keyboard hold an edit of each parameter open.
    std::array<int, kNumParams> open{};
};

}  // namespace Sorvik::Editor
