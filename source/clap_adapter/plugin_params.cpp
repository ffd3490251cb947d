// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter table as CLAP's params extension offers it, with the
// controller's own value texts both ways, and the processor's buses as the
// port extensions offer them.
#include "clap_adapter/param_values.h"
#include "clap_adapter/plugin.h"
#include "params/utf8.h"

#include <cassert>
#include <cstring>

namespace Sorvik::Clap {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The table's rows in tag order, then the meter.
constexpr std::uint32_t meterIndex = kNumParams;

void copyText(char* out, std::size_t size, const char* text)
{
    if (size == 0)
        return;
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

// What hosts may do with a row: every one is automated, a continuous one
// modulated, a stepped one moves in whole steps.
clap_param_info_flags flagsOf(std::uint32_t tag)
{
    clap_param_info_flags flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (specOf(tag).stepCount == 0)
        flags |= CLAP_PARAM_IS_MODULATABLE;
    else
        flags |= CLAP_PARAM_IS_STEPPED;
    if (tag == Bypass)
        flags |= CLAP_PARAM_IS_BYPASS;
    return flags;
}

bool known(clap_id id) { return isTableTag(id) || id == ControlMeter; }

}  // namespace

std::uint32_t Plugin::paramCount() const { return kNumParams + 1; }

bool Plugin::paramInfo(std::uint32_t index, clap_param_info_t& info) const
{
    info = clap_param_info_t{};
    if (index == meterIndex) {
        // The position the panel's meter shows: read only, and hidden as in
        // the VST 3 controller.
        info.id = ControlMeter;
        info.flags = CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_HIDDEN;
        copyText(info.name, sizeof info.name, Mini::meterName);
        info.max_value = 1.0;
        info.default_value = Mini::meterDefault;
        return true;
    }
    if (index >= meterIndex)
        return false;
    const ParamSpec& row = specOf(index);
    info.id = index;
    info.flags = flagsOf(index);
    copyText(info.name, sizeof info.name, row.name);
    info.min_value = 0.0;
    info.max_value = row.stepCount == 0 ? 1.0 : static_cast<double>(row.stepCount);
    info.default_value = toClapValue(index, row.defaultNormalized);
    return true;
}

bool Plugin::paramValue(clap_id id, double& value) const
{
    assert(threads.main());
    if (id == ControlMeter) {
        value = meter.load(std::memory_order_relaxed);
        return true;
    }
    if (!isTableTag(id))
        return false;
    value = toClapValue(id, base.current()[id]);
    return true;
}

bool Plugin::valueToText(clap_id id, double value, char* display, std::uint32_t size)
{
    assert(threads.main());
    if (!known(id) || !display || size == 0)
        return false;
    String128 text{};
    const double normalized = isTableTag(id) ? toNormalized(id, value) : value;
    if (controller->getParamStringByValue(id, normalized, text) != kResultOk)
        return false;
    utf16ToUtf8(text, 128, display, size);
    return true;
}

bool Plugin::textToValue(clap_id id, const char* display, double& value)
{
    assert(threads.main());
    if (!known(id) || !display)
        return false;
    String128 text{};
    utf8ToUtf16(display, text, 128);
    ParamValue normalized = 0.0;
    if (controller->getParamValueByString(id, text, normalized) != kResultOk)
        return false;
    value = isTableTag(id) ? toClapValue(id, normalized) : normalized;
    return true;
}

bool Plugin::busInfo(MediaType type, bool input, std::uint32_t index, BusInfo& info) const
{
    return processor->getBusInfo(type, input ? kInput : kOutput, static_cast<int32>(index), info) == kResultOk;
}

}  // namespace Sorvik::Clap
