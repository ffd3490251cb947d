// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/edits.h"

#include "params/appearance.h"
#include "params/params.h"
#include "params/presets.h"

namespace Sorvik::Editor {

using Steinberg::Vst::ParamID;

Edits::Edits(Controller& controller_, EditorWindow& window_) : owner(controller_), shown(window_) {}

Panel::Target Edits::targetOf(const Panel::Element& element) const
{
    return Panel::targetAt(element, owner.getParamNormalized(Sync));
}

void Edits::begin(ParamID tag)
{
    if (tag >= open.size() || open[tag]++ == 0)
        owner.beginEdit(tag);
}

void Edits::end(ParamID tag)
{
    if (tag >= open.size())
        owner.endEdit(tag);
    else if (open[tag] > 0 && --open[tag] == 0)
        owner.endEdit(tag);
}

void Edits::change(ParamID tag, double value)
{
    owner.setParamNormalized(tag, value);
    owner.performEdit(tag, value);
    shown.requestRepaint();
}

void Edits::oneShot(ParamID tag, double value)
{
    begin(tag);
    change(tag, value);
    end(tag);
}

bool Edits::press(const Panel::Element& element)
{
    const Panel::Target target = targetOf(element);
    switch (Panel::behaviourOf(element.area).press) {
    case Panel::Press::Choose:
        choose(target);
        return true;
    case Panel::Press::Step:
        stepSelector(target.value);
        return true;
    case Panel::Press::Toggle:
        toggle(target.value);
        return true;
    case Panel::Press::Drag:
    case Panel::Press::Nothing:
        break;
    }
    return false;
}

void Edits::choose(const Panel::Target& target)
{
    using Kind = Panel::Target::Kind;
    if (target.kind == Kind::Appearance)
        chooseAppearance(static_cast<int>(target.value));
    else if (target.kind == Kind::Preset)
        applyPreset(static_cast<int>(target.value));
}

void Edits::chooseAppearance(int appearance)
{
    // A setting of the controller, not a parameter: no edit, but the project
    // has changed.
    owner.appearance = appearance;
    owner.setDirty(true);
    shown.requestRepaint();
}

void Edits::applyPreset(int row)
{
    const ParamValues& values = Mini::presets[static_cast<std::size_t>(row)].values;
    // One edit per parameter in tag order, so each reaches the host's
    // automation on its own.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto tag = static_cast<ParamID>(i);
        oneShot(tag, snapToStep(tag, values[i]));
    }
}

void Edits::stepSelector(ParamID tag)
{
    // An off-grid value counts as its nearest step.
    const int steps = specOf(tag).stepCount;
    const int next = (stepIndex(tag, owner.getParamNormalized(tag)) + 1) % (steps + 1);
    oneShot(tag, snapToStep(tag, static_cast<double>(next) / steps));
}

void Edits::toggle(ParamID tag)
{
    // Not a number counts as off, so the rocker then switches to bypass.
    oneShot(tag, isOn(owner.getParamNormalized(tag)) ? 0.0 : 1.0);
}

}  // namespace Sorvik::Editor
