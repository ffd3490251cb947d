// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/controller.h"

#include "controller/param_text.h"
#include "params/params.h"
#include "params/state.h"
#include "params/utf8.h"
#include "params/value_text.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Sorvik {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The table's UTF-8 as the host's UTF-16.
void toHost(const char* text, String128 out) { utf8ToUtf16(text, out, 128); }

// From the table: the bypass, and the lists offered as lists (the
// parameters after the first release); the stepped parameters of before
// stay as they were registered.
int32 flagsOf(std::uint32_t tag)
{
    if (tag == Bypass)
        return ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
    if (isList(tag))
        return ParameterInfo::kCanAutomate | ParameterInfo::kIsList;
    return ParameterInfo::kCanAutomate;
}

}  // namespace

tresult PLUGIN_API Controller::initialize(FUnknown* context)
{
    const tresult result = EditController::initialize(context);
    if (result != kResultOk)
        return result;

    for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag) {
        const ParamSpec& row = Mini::specs[tag];
        String128 title{};
        String128 units{};
        toHost(row.name, title);
        toHost(row.unit, units);
        parameters.addParameter(title, units, row.stepCount, row.defaultNormalized, flagsOf(tag),
                                static_cast<int32>(tag), kRootUnitId, nullptr);
    }
    String128 meterTitle{};
    toHost(Mini::meterName, meterTitle);
    parameters.addParameter(meterTitle, nullptr, 0, Mini::meterDefault,
                            ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden, ControlMeter, kRootUnitId, nullptr);
    return kResultOk;
}

tresult PLUGIN_API Controller::setComponentState(IBStream* stream)
{
    ParamValues loaded{};
    if (!stream || !readState(stream, loaded))
        return kResultFalse;
    for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
        EditController::setParamNormalized(tag, loaded[tag]);
    return kResultOk;
}

tresult PLUGIN_API Controller::setState(IBStream* stream)
{
    if (!stream)
        return kInvalidArgument;
    switch (readAppearance(stream, appearance)) {
    case AppearanceRead::Loaded:
    case AppearanceRead::Empty:
        return kResultOk;
    case AppearanceRead::Rejected:
        break;
    }
    return kResultFalse;
}

tresult PLUGIN_API Controller::getState(IBStream* stream)
{
    if (!stream)
        return kInvalidArgument;
    return writeAppearance(stream, appearance) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Controller::getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 string)
{
    if (!string)
        return kInvalidArgument;
    // The meter's text is ours too: the base class would print it with the
    // C library, in the host's locale and without a bound on its length.
    if (!isTableTag(tag) && tag != ControlMeter)
        return EditController::getParamStringByValue(tag, valueNormalized, string);
    toHost(formatValue(tag, valueNormalized).data(), string);
    return kResultOk;
}

tresult PLUGIN_API Controller::getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized)
{
    if (!string)
        return kInvalidArgument;
    // Nothing is typed into the meter; no other tag has a parameter.
    if (!isTableTag(tag))
        return kResultFalse;

    // Up to 128 units of UTF-16 take at most 3 bytes each in UTF-8.
    char text[3 * 128 + 1] = {};
    utf16ToUtf8(string, 128, text, sizeof text);

    if (tag == Bypass) {
        valueNormalized = parseBypass(text);
        return kResultOk;
    }
    if (Mini::specs[tag].stepCount != 0) {
        if (const auto index = matchValueName(tag, text)) {
            valueNormalized = static_cast<double>(*index) / Mini::specs[tag].stepCount;
            return kResultOk;
        }
        // Read as a number, "1/4t" would be index 1, the 2/1 note.
        if (isList(tag))
            return kResultFalse;
    }
    const auto number = readPlain(tag, text);
    if (!number)
        return kResultFalse;
    valueNormalized = plainParamToNormalized(tag, *number);
    return kResultOk;
}

ParamValue PLUGIN_API Controller::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized)
{
    return normalizedToPlain(tag, valueNormalized);
}

ParamValue PLUGIN_API Controller::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    return Sorvik::plainToNormalized(tag, plainValue);
}

Controller::Controller(ViewMaker viewMaker, PluginFormat format) : makeView(viewMaker), format_(format) {}

IPlugView* PLUGIN_API Controller::createView(FIDString name)
{
    // Without a view, hosts show their generic parameter view.
    if (!makeView || !FIDStringsEqual(name, ViewType::kEditor))
        return nullptr;
    return makeView(*this);
}

}  // namespace Sorvik
