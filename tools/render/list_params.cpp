// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_params.h"

#include "plugin_host.h"

#include <cstdio>

namespace Sorvik::Render {
namespace {

// Value names are listed for switches and short lists, not for long scales.
constexpr int maxListedSteps = 16;

}  // namespace

std::vector<ParameterListing> parameterListings(const PluginHost& host)
{
    std::vector<ParameterListing> listings;
    for (const ParameterDesc& p : host.parameters()) {
        std::string values;
        if (p.stepCount > 0 && p.stepCount <= maxListedSteps) {
            for (int i = 0; i <= p.stepCount; ++i)
                values += (i ? ", " : "") + host.valueText(p.id, static_cast<double>(i) / p.stepCount);
        }
        if (p.readOnly)
            values += std::string(values.empty() ? "" : "  ") + "(output only)";
        listings.push_back({p.title, p.units, host.valueText(p.id, 0.0) + " to " + host.valueText(p.id, 1.0),
                            host.valueText(p.id, p.defaultValue), values});
    }
    return listings;
}

std::string listingLine(const ParameterListing& p)
{
    char line[512];
    std::snprintf(line, sizeof line, "%-15s %-5s %-25s %-11s %s", p.name.c_str(), p.unit.c_str(), p.range.c_str(),
                  p.defaultText.c_str(), p.values.c_str());
    std::string text = line;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text + "\n";
}

std::string listParameters(const PluginHost& host)
{
    std::string text = listingLine({"NAME", "UNIT", "RANGE", "DEFAULT", "VALUES"});
    for (const ParameterListing& p : parameterListings(host))
        text += listingLine(p);
    return text;
}

}  // namespace Sorvik::Render
