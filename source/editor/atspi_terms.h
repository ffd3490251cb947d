// SPDX-License-Identifier: GPL-3.0-or-later
// AT-SPI2's words for what the panel is, as its published interfaces spell
// them: the interfaces' names, the roles and states (their numbers are the
// protocol's), the properties each interface has and their D-Bus types.
#pragma once

#include "editor/control_description.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Sorvik::Editor {

enum class AtspiRole : std::uint32_t {
    CheckBox = 7,
    ComboBox = 11,
    Frame = 23,
    PushButton = 43,
    Slider = 51,
    Application = 75,
};

enum class AtspiState : unsigned {
    Active = 1,
    Checked = 4,
    Enabled = 8,
    Focusable = 11,
    Focused = 12,
    Pressed = 20,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
    Checkable = 41,
};

namespace Atspi {

inline constexpr const char* accessible = "org.a11y.atspi.Accessible";
inline constexpr const char* application = "org.a11y.atspi.Application";
inline constexpr const char* component = "org.a11y.atspi.Component";
inline constexpr const char* action = "org.a11y.atspi.Action";
inline constexpr const char* value = "org.a11y.atspi.Value";
inline constexpr const char* text = "org.a11y.atspi.Text";
inline constexpr const char* properties = "org.freedesktop.DBus.Properties";
inline constexpr const char* objectEvents = "org.a11y.atspi.Event.Object";
inline constexpr const char* focusEvents = "org.a11y.atspi.Event.Focus";
inline constexpr const char* windowEvents = "org.a11y.atspi.Event.Window";
inline constexpr const char* nullPath = "/org/a11y/atspi/null";

// The one action of a key, by its name that does not change with the
// language.
inline constexpr const char* pressAction = "press";

// Component's coordinate types and layers.
inline constexpr std::uint32_t screenCoordinates = 0;
inline constexpr std::uint32_t widgetLayer = 3;
inline constexpr std::uint32_t windowLayer = 7;

// The role of a control of this kind: MSAA's roles for the panel have
// these counterparts.
AtspiRole roleOf(ControlRole role);
// The role's name as readers are told it ("push button").
const char* roleName(AtspiRole role);

// The properties of an interface the panel implements, and a property's
// D-Bus type; null for one it does not have.
std::vector<const char*> propertiesOf(const char* interface);
const char* typeOf(const char* interface, const char* property);

// A state set as the protocol sends it: two 32-bit words.
class States {
public:
    void add(std::initializer_list<AtspiState> states)
    {
        for (AtspiState s : states)
            bits |= std::uint64_t{1} << static_cast<unsigned>(s);
    }
    std::uint32_t low() const { return static_cast<std::uint32_t>(bits); }
    std::uint32_t high() const { return static_cast<std::uint32_t>(bits >> 32); }

private:
    std::uint64_t bits = 0;
};

}  // namespace Atspi
}  // namespace Sorvik::Editor
