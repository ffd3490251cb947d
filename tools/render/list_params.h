// SPDX-License-Identifier: GPL-3.0-or-later
// --list-params: the parameters as the controller describes them. The user's
// manual prints the same rows.
#pragma once

#include <string>
#include <vector>

namespace Sorvik::Render {

class PluginHost;
struct ParameterDesc;

// What a parameter takes, in the plug-in's texts: its range, "0.05 Hz to
// 2.00 Hz" (the texts at 0 and at 1), and a stepped one's value names in
// order, "Free, Tempo".
std::string rangeText(const PluginHost& host, const ParameterDesc& p);
std::string valueNames(const PluginHost& host, const ParameterDesc& p);

// Whether its values are listed by name: a list's, a switch's and a short
// scale's, not a long scale's such as Seed's thousand numbers.
bool listsValues(const ParameterDesc& p);

// One parameter in the texts the plug-in shows for it.
struct ParameterListing {
    std::string name;
    std::string unit;
    std::string range;        // "0.05 Hz to 2.00 Hz": the texts at 0 and at 1
    std::string defaultText;  // "0.49 Hz"
    std::string values;       // a list's value names, "(output only)" for the meter
};

std::vector<ParameterListing> parameterListings(const PluginHost& host);

// One line of the listing, and the whole listing under its heading.
std::string listingLine(const ParameterListing& p);
std::string listParameters(const PluginHost& host);

}  // namespace Sorvik::Render
