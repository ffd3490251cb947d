// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_params.h"

#include "plugin_host.h"

#include <algorithm>

namespace Sorvik::Render {
namespace {

// Value names are listed for lists, switches and short scales, not for long
// scales.
constexpr int maxListedSteps = 16;

// `text` and spaces up to `width` characters: UTF-8 ("°") counts by
// character, not by byte, so the columns line up.
std::string padded(const std::string& text, std::size_t width)
{
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

}  // namespace

std::string rangeText(const PluginHost& host, const ParameterDesc& p)
{
    return host.valueText(p.id, 0.0) + " to " + host.valueText(p.id, 1.0);
}

std::string valueNames(const PluginHost& host, const ParameterDesc& p)
{
    std::string names;
    for (int i = 0; i <= p.stepCount && p.stepCount > 0; ++i)
        names += (i ? ", " : "") + host.valueText(p.id, static_cast<double>(i) / p.stepCount);
    return names;
}

bool listsValues(const ParameterDesc& p) { return p.stepCount > 0 && (p.list || p.stepCount <= maxListedSteps); }

std::vector<ParameterListing> parameterListings(const PluginHost& host)
{
    std::vector<ParameterListing> listings;
    for (const ParameterDesc& p : host.parameters()) {
        std::string values;
        if (listsValues(p))
            values = valueNames(host, p);
        if (p.readOnly)
            values += std::string(values.empty() ? "" : "  ") + "(output only)";
        listings.push_back({p.title, p.units, rangeText(host, p), host.valueText(p.id, p.defaultValue), values});
    }
    return listings;
}

std::string listingLine(const ParameterListing& p)
{
    std::string text = padded(p.name, 15) + " " + padded(p.unit, 5) + " " + padded(p.range, 25) + " " +
                       padded(p.defaultText, 11) + " " + p.values;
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
