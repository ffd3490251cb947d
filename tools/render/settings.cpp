// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include "list_params.h"
#include "presets.h"
#include "render_error.h"

#include "controller/param_text.h"

#include <algorithm>
#include <optional>

namespace Sorvik::Render {
namespace {

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

const ParameterDesc& writableParameter(const PluginHost& host, const std::string& name)
{
    const ParameterDesc* desc = host.findParameter(name);
    if (!desc) {
        std::vector<std::string> names;
        for (const ParameterDesc& p : host.parameters())
            if (!p.readOnly)
                names.push_back(p.title);
        throw RenderError("unknown parameter \"" + name + "\" (the parameters are " + joined(names) + ")");
    }
    if (desc->readOnly)
        throw RenderError("\"" + desc->title + "\" is read-only");
    return *desc;
}

std::string whatItTakes(const PluginHost& host, const ParameterDesc& desc)
{
    if (listsValues(desc))
        return "the values are " + valueNames(host, desc);
    if (desc.stepCount > 0)
        return "it takes a whole number from " + rangeText(host, desc);
    const std::string unit = desc.units.empty() ? "" : ", alone or followed by " + desc.units;
    return "it takes a number from " + rangeText(host, desc) + unit;
}

// The controller sets a number beyond a continuous parameter's range to the
// nearest end, as hosts do; the number is read as the controller reads it.
std::optional<std::string> clampWarning(const PluginHost& host, const ParameterDesc& desc, const Setting& setting,
                                        double value)
{
    if (desc.stepCount != 0)
        return std::nullopt;
    const auto number = readPlain(desc.id, setting.text.c_str());
    if (!number || (*number >= host.plainValue(desc.id, 0.0) && *number <= host.plainValue(desc.id, 1.0)))
        return std::nullopt;
    return desc.title + "=" + setting.text + " is outside " + rangeText(host, desc) + "; using " +
           host.valueText(desc.id, value);
}

// A later value for the same parameter replaces the earlier one in place.
void assign(std::vector<ParamPoint>& points, std::uint32_t id, double value)
{
    const auto it = std::find_if(points.begin(), points.end(), [id](const ParamPoint& p) { return p.id == id; });
    if (it != points.end())
        it->value = value;
    else
        points.push_back({id, 0, value});
}

}  // namespace

ResolvedSettings resolveSettings(const Options& options, const PluginHost& host)
{
    ResolvedSettings result;
    if (!options.preset.empty()) {
        const auto row = findPreset(options.preset);
        if (!row)
            throw RenderError("unknown preset \"" + options.preset + "\" (the presets are " + joined(presetLegends()) +
                              ")");
        for (int tag = 0; tag < kNumParams; ++tag)
            assign(result.chosen, static_cast<std::uint32_t>(tag), row->values[static_cast<std::size_t>(tag)]);
    }
    for (const Setting& setting : options.settings) {
        const ParameterDesc& desc = writableParameter(host, setting.name);
        const auto value = host.parseText(desc.id, setting.text);
        if (!value)
            throw RenderError(desc.title + ": the plug-in does not take the value \"" + setting.text + "\" (" +
                              whatItTakes(host, desc) + ")");
        if (auto warning = clampWarning(host, desc, setting, *value))
            result.warnings.push_back(std::move(*warning));
        assign(result.chosen, desc.id, *value);
    }
    result.initial = result.chosen;
    for (const RampRequest& request : options.ramps) {
        const ParameterDesc& desc = writableParameter(host, request.name);
        result.ramps.push_back({desc.id, request.from, request.to});
        assign(result.initial, desc.id, request.from);
    }
    return result;
}

}  // namespace Sorvik::Render
