// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik's own menu entries for a parameter, as both hosts' menus show them,
// and the values their actions set.
#include "panel/control_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Sorvik::Panel {
namespace {

// "default", "-", "[x] Name" / "[ ] Name", each with its action after a colon.
std::vector<std::string> describe(const std::vector<MenuEntry>& entries)
{
    // The entries keep their order, so a separator in the wrong place fails the comparison just as
    // a wrong label does.
    std::vector<std::string> out;
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::Separator:
            out.push_back("-");
            break;
        case MenuEntry::Kind::Action:
            out.push_back(std::string(e.label) + ":" + std::to_string(e.action));
            break;
        case MenuEntry::Kind::Check:
            out.push_back(std::string(e.checked ? "[x] " : "[ ] ") + e.label + ":" + std::to_string(e.action));
            break;
        }
    }
    return out;
}

// Action 0 is the default, so the step with index i carries action i + 1. The check goes to the
// nearest step: Mode at 0.76 is 0.76 * 2 = 1.52, which rounds to 2, External. The meter and an id
// past the table get no entries at all, not even the default.
TEST(ControlMenu, TheDefaultThenAStepperParametersValuesWithTheCurrentOneChecked)
{
    struct Case {
        const char* what;
        std::uint32_t tag;
        double normalized;
        std::vector<std::string> expected;
    } cases[] = {
        {"a continuous parameter", Pan, 0.3, {"Set to default:0"}},
        {"a list",
         Waveform,
         2.0 / 3.0,
         {"Set to default:0", "-", "[ ] Triangle:1", "[ ] Saw up:2", "[x] Saw down:3", "[ ] Square:4"}},
        {"a switch, on", Bypass, 1.0, {"Set to default:0", "-", "[ ] Off:1", "[x] On:2"}},
        {"between two steps, the nearest",
         Mode,
         0.76,
         {"Set to default:0", "-", "[ ] Manual:1", "[ ] LFO:2", "[x] External:3"}},
        {"out of range, cleaned", Mode, 7.0, {"Set to default:0", "-", "[ ] Manual:1", "[ ] LFO:2", "[x] External:3"}},
        {"the meter", ControlMeter, 0.5, {}},
        {"no parameter", kNumParams, 0.5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(menuEntries(c.tag, c.normalized)), c.expected) << c.what;
}

// Action k above 0 sets step k - 1 of n: Mode's action 2 gives 1/2, and Note's 18 gives 17/17.
// Note's 17 steps make eighteen values, so 19 is the first action without one. The huge action
// would be -1 as a signed 32-bit number and pass a check of the upper bound alone.
TEST(ControlMenu, AnActionSetsItsValueAndNoOtherActionDoesAnything)
{
    struct Case {
        const char* what;
        std::uint32_t tag;
        std::uint32_t action;
        std::optional<double> expected;
    } cases[] = {
        {"Pan's default", Pan, 0, 0.5},
        {"Pan has no steps", Pan, 1, std::nullopt},
        {"Note's default", Note, 0, 3.0 / 17.0},
        {"Note's first", Note, 1, 0.0},
        {"Note's last", Note, 18, 1.0},
        {"Note's past the last", Note, 19, std::nullopt},
        {"Mode's second", Mode, 2, 0.5},
        {"a huge action", Mode, 0xFFFFFFFFu, std::nullopt},
        {"the meter", ControlMeter, 0, std::nullopt},
    };
    // Optionals are compared, so a value of 0.0, as for Note's first, is distinct from no value.
    for (const Case& c : cases)
        EXPECT_EQ(actionValue(c.tag, c.action), c.expected) << c.what;
}

}  // namespace
}  // namespace Sorvik::Panel
