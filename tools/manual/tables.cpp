// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables.h"

#include "json_writer.h"
#include "list_params.h"
#include "plugin_host.h"

#include "params/presets.h"

namespace Sorvik::Manual {
namespace {

void parameters(JsonWriter& json, const Render::PluginHost& host)
{
    json.key("parameters").beginArray();
    for (const Render::ParameterListing& p : Render::parameterListings(host)) {
        json.beginObject();
        json.key("name").value(p.name).key("unit").value(p.unit).key("range").value(p.range);
        json.key("default").value(p.defaultText).key("values").value(p.values);
        json.endObject();
    }
    json.endArray();
}

void presets(JsonWriter& json, const Render::PluginHost& host)
{
    const ParamValues defaults = Mini::defaults();
    json.key("presets").beginArray();
    for (const Preset& preset : Mini::presets) {
        json.beginObject().key("name").value(preset.name()).key("settings").beginArray();
        for (std::uint32_t tag = 0; tag < preset.values.size(); ++tag) {
            json.beginObject().key("parameter").value(specOf(tag).name);
            json.key("text").value(host.valueText(tag, preset.values[tag]));
            json.key("changed").value(preset.values[tag] != defaults[tag]).endObject();
        }
        json.endArray().endObject();
    }
    json.endArray();
}

}  // namespace

std::string tablesJson(const Render::PluginHost& host)
{
    JsonWriter json;
    json.beginObject();
    parameters(json, host);
    presets(json, host);
    json.endObject();
    return json.text() + "\n";
}

}  // namespace Sorvik::Manual
