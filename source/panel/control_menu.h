// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik's own entries in the host's menu for a control's parameter, written
// once: the VST 3 editor adds them to the host's IContextMenu, the CLAP
// plug-in hands them to the host's menu builder, and both do an entry's
// action through actionValue. Below the host's own entries (automation,
// learn...): the parameter's default, as a double-click sets it, and for a
// stepped parameter each of its values to pick, the current one checked.
#pragma once

#include "params/params.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Sorvik::Panel {

struct MenuEntry {
    enum class Kind { Action, Check, Separator };
    Kind kind = Kind::Separator;
    const char* label = nullptr;  // UTF-8; null for a separator
    bool checked = false;
    // What the host hands back when the entry is chosen.
    std::uint32_t action = 0;

    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

inline constexpr std::uint32_t defaultAction = 0;
inline constexpr const char* defaultLabel = "Set to default";

// The entries for `tag` at its normalized value; none for a tag that is no
// parameter of the table.
inline std::vector<MenuEntry> menuEntries(std::uint32_t tag, double normalized)
{
    std::vector<MenuEntry> entries;
    if (!isTableTag(tag))
        return entries;
    entries.push_back({MenuEntry::Kind::Action, defaultLabel, false, defaultAction});
    const ParamSpec& row = specOf(tag);
    if (row.stepCount == 0)
        return entries;
    entries.push_back({});
    const int current = stepIndex(tag, normalized);
    for (std::size_t k = 0; k < row.names.size(); ++k)
        entries.push_back({MenuEntry::Kind::Check, row.names[k], static_cast<int>(k) == current,
                           defaultAction + 1 + static_cast<std::uint32_t>(k)});
    return entries;
}

// The normalized value an entry's action sets; none for an action the
// parameter's menu does not have.
inline std::optional<double> actionValue(std::uint32_t tag, std::uint32_t action)
{
    if (!isTableTag(tag))
        return std::nullopt;
    const ParamSpec& row = specOf(tag);
    if (action == defaultAction)
        return row.defaultNormalized;
    const std::uint32_t step = action - defaultAction - 1;
    if (row.stepCount == 0 || step > static_cast<std::uint32_t>(row.stepCount))
        return std::nullopt;
    return static_cast<double>(step) / row.stepCount;
}

}  // namespace Sorvik::Panel
