// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/atspi_terms.h"

#include <cstring>

namespace Sorvik::Editor::Atspi {

namespace {

// Answers fixed questions about AT-SPI2 terms: which role a kind of control has, what a role is
// called, and which properties an interface has with what D-Bus types. Both property lookups scan
// the same constant table, so a name that propertiesOf lists for an interface also gets a type
// from typeOf. No state changes between calls.
struct Property {
    const char* interface;
    const char* name;
    const char* type;
};

// The types are D-Bus signatures: s is a string, i a 32-bit integer, d a double, and (so) a bus
// name paired with an object path.
constexpr Property table[] = {
    {accessible, "Name", "s"},          {accessible, "Description", "s"},
    {accessible, "Parent", "(so)"},     {accessible, "ChildCount", "i"},
    {accessible, "Locale", "s"},        {accessible, "AccessibleId", "s"},
    {application, "ToolkitName", "s"},  {application, "Version", "s"},
    {application, "AtspiVersion", "s"}, {application, "Id", "i"},
    {action, "NActions", "i"},          {value, "MinimumValue", "d"},
    {value, "MaximumValue", "d"},       {value, "MinimumIncrement", "d"},
    {value, "CurrentValue", "d"},       {value, "Text", "s"},
    {text, "CharacterCount", "i"},      {text, "CaretOffset", "i"},
};

// Null equals nothing, not even another null, so a lookup with an absent interface or property
// ends as no match.
bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

AtspiRole roleOf(ControlRole role)
{
    switch (role) {
    case ControlRole::Slider:
        return AtspiRole::Slider;
    case ControlRole::PushButton:
        return AtspiRole::PushButton;
    case ControlRole::List:
        return AtspiRole::ComboBox;
    case ControlRole::CheckButton:
        return AtspiRole::CheckBox;
    }
    return AtspiRole::PushButton;
}

const char* roleName(AtspiRole role)
{
    switch (role) {
    case AtspiRole::CheckBox:
        return "check box";
    case AtspiRole::ComboBox:
        return "combo box";
    case AtspiRole::Frame:
        return "frame";
    case AtspiRole::PushButton:
        return "push button";
    case AtspiRole::Slider:
        return "slider";
    case AtspiRole::Application:
        return "application";
    }
    return "unknown";
}

std::vector<const char*> propertiesOf(const char* interface)
{
    std::vector<const char*> names;
    // An interface without rows gives an empty list. The names point at string literals, so they
    // outlive the vector.
    for (const Property& p : table)
        if (same(p.interface, interface))
            names.push_back(p.name);
    return names;
}

const char* typeOf(const char* interface, const char* property)
{
    for (const Property& p : table)
        if (same(p.interface, interface) && same(p.name, property))
            return p.type;
    return nullptr;
}

}  // namespace Sorvik::Editor::Atspi
