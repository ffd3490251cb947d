// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's objects on the accessibility bus, in AT-SPI2's terms: the
// application, the editor's frame, one object per control in reading order
// (Accessible, Component, and Value or Action as the control has them), the
// answers to a reader's calls, reads and edits, and the events that tell
// readers of changes. What each control is comes from
// control_description.h, as on Windows.
#pragma once

#include "editor/accessible_linux.h"
#include "editor/bus_link.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Sorvik::Editor {

class AtspiObjects {
public:
    AtspiObjects(Accessibility& owner, BusLink& link);

    // A reader's call to one of the objects.
    DBusHandlerResult handle(DBusMessage* request);
    // The desktop's object the registry embedded the application under.
    void embeddedUnder(std::string bus, std::string path);

    // Events: the keyboard's focus moved between controls (or into or out
    // of the panel); a control's value text changed; a key was lit or put
    // out, or the rocker switched.
    void focusMoved(std::optional<std::size_t> from, std::optional<std::size_t> to);
    void valueChanged(std::size_t index);
    void stateChanged(std::size_t index);

    // Where the objects live: the application's path is the one the
    // registry and every reader expect of an application.
    static constexpr const char* served = "/org/a11y/atspi";
    static constexpr const char* base = "/org/a11y/atspi/accessible";
    static constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";

    // One of the objects: the application, the frame or a control.
    struct Node {
        enum class Kind { Application, Frame, Control } kind;
        std::size_t index = 0;  // a control's place in the reading order
    };

private:
    friend class AtspiReply;
    std::optional<Node> nodeAt(const char* path) const;
    DBusMessage* cacheItems(DBusMessage* request) const;
    std::string pathOf(Node node) const;
    void signal(Node node, const char* interface, const char* member, const std::string& detail, int detail1,
                int detail2);

    Accessibility& owner;
    BusLink& link;
    std::string parentBus;
    std::string parentPath = "/org/a11y/atspi/null";
};

}  // namespace Sorvik::Editor
