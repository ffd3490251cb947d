// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/control_description.h"

#include "params/appearance.h"
#include "params/params.h"
#include "params/presets.h"
#include "params/utf8.h"
#include "skin/skin.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Sorvik::Editor {

using Panel::Target;
using Steinberg::Vst::ParamID;

namespace {

// "VINTAGE" as a word is spoken: "Vintage". The legends are ASCII.
std::u16string spokenWord(std::string_view legend)
{
    std::u16string out;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const auto c = static_cast<unsigned char>(legend[i]);
        out.push_back(static_cast<char16_t>(i == 0 ? std::toupper(c) : std::tolower(c)));
    }
    return out;
}

Target targetOf(Controller& controller, std::size_t index)
{
    return Panel::targetAt(controlElement(index), controller.getParamNormalized(Sync));
}

std::u16string valueText(Controller& controller, ParamID tag)
{
    Steinberg::Vst::String128 text{};
    if (controller.getParamStringByValue(tag, controller.getParamNormalized(tag), text) != Steinberg::kResultOk)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

ParamValues valuesOf(Controller& controller)
{
    ParamValues values{};
    for (std::size_t tag = 0; tag < values.size(); ++tag)
        values[tag] = controller.getParamNormalized(static_cast<ParamID>(tag));
    return values;
}

}  // namespace

const Panel::Element& controlElement(std::size_t index) { return Panel::elements[Panel::readingOrder[index]]; }

ControlDescription describeControl(Controller& controller, std::size_t index)
{
    const Panel::Element& element = controlElement(index);
    const Target target = targetOf(controller, index);
    ControlDescription d;
    d.role = Panel::behaviourOf(element.area).role;
    d.face = element.face;
    switch (target.kind) {
    case Target::Kind::Parameter:
        d.name = toUtf16(specOf(target.value).name);
        d.value = valueText(controller, target.value);
        d.checked = d.role == ControlRole::CheckButton && isOn(controller.getParamNormalized(target.value));
        break;
    case Target::Kind::Preset: {
        const Preset& preset = Mini::presets[target.value];
        d.name = u"Preset " + toUtf16(std::to_string(target.value + 1)) + u": " + toUtf16(preset.name());
        d.pressed = Hardware::Skin::matchPreset(valuesOf(controller)) == static_cast<int>(target.value);
        break;
    }
    case Target::Kind::Appearance:
        d.name = u"Appearance: " + spokenWord(appearanceNames[target.value]);
        d.pressed = controller.appearance == static_cast<Steinberg::int32>(target.value);
        break;
    case Target::Kind::Nothing:
        break;
    }
    return d;
}

Panel::Rect deviceRect(const Panel::Rect& face, double scale)
{
    const Panel::Scale device{scale};
    const int left = device.device(face.x), top = device.device(face.y);
    return {left, top, device.device(face.right()) - left, device.device(face.bottom()) - top};
}

std::u16string defaultActionOf(ControlRole role) { return role == ControlRole::Slider ? u"" : u"Press"; }

bool doDefaultAction(Gestures& gestures, std::size_t index)
{
    const Panel::Element& element = controlElement(index);
    if (Panel::drags(element.area))
        return false;
    // A key answers over its whole hit area, and the areas do not overlap:
    // a press at its centre is a click on that key and nothing else.
    const Panel::Point centre = element.hit.centre();
    gestures.press(centre.x + 0.5, centre.y + 0.5);
    gestures.release();
    return true;
}

std::optional<double> valueOfText(Controller& controller, std::size_t index, const std::u16string& text)
{
    const Target target = targetOf(controller, index);
    if (target.kind != Target::Kind::Parameter)
        return std::nullopt;
    Steinberg::Vst::String128 wide{};
    const std::size_t n = std::min<std::size_t>(text.size(), 127);
    for (std::size_t i = 0; i < n; ++i)
        wide[i] = static_cast<Steinberg::Vst::TChar>(text[i]);
    Steinberg::Vst::ParamValue value = 0;
    if (controller.getParamValueByString(target.value, wide, value) != Steinberg::kResultOk)
        return std::nullopt;
    return value;
}

bool setValueText(Controller& controller, Gestures& gestures, std::size_t index, const std::u16string& text)
{
    const std::optional<double> value = valueOfText(controller, index, text);
    if (!value)
        return false;
    gestures.edit(targetOf(controller, index).value, *value);
    return true;
}

std::optional<ControlValue> controlValue(Controller& controller, std::size_t index)
{
    const Target target = targetOf(controller, index);
    if (target.kind != Target::Kind::Parameter)
        return std::nullopt;
    const std::int32_t steps = specOf(target.value).stepCount;
    return ControlValue{controller.getParamNormalized(target.value), steps > 0 ? 1.0 / steps : 0.01};
}

bool setNormalizedValue(Controller& controller, Gestures& gestures, std::size_t index, double value)
{
    const Target target = targetOf(controller, index);
    if (target.kind != Target::Kind::Parameter || !(value == value))
        return false;
    gestures.edit(target.value, std::clamp(value, 0.0, 1.0));
    return true;
}

ChangeWatch::Changes ChangeWatch::look(Controller& controller)
{
    Changes changes;
    for (std::size_t i = 0; i < controlCount; ++i) {
        ControlDescription now = describeControl(controller, i);
        if (seen && now.value != last[i].value)
            changes.values.push_back(i);
        if (seen && (now.pressed != last[i].pressed || now.checked != last[i].checked))
            changes.states.push_back(i);
        last[i] = std::move(now);
    }
    seen = true;
    return changes;
}

}  // namespace Sorvik::Editor
