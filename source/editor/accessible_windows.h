// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's accessible object for screen readers on Windows
// (MSAA's IAccessible, which NVDA, JAWS and Narrator read): the panel as a
// client object named "Sorvik" with one simple child per control in reading
// order, as control_description.h describes them, and the announcements of
// focus and value changes. Windows only; MiniEditor owns one.
#pragma once

#include "controller/controller.h"
#include "editor/control_description.h"
#include "editor/gestures.h"
#include "editor/keyboard.h"

#include <cstddef>
#include <cstdint>
#include <optional>

struct HWND__;

namespace Sorvik::Editor {

class PanelView;
class PanelAccessible;

class Accessibility {
public:
    Accessibility(Controller& controller, Gestures& gestures, Keyboard& keyboard, const PanelView& view);
    // The object a screen reader still holds answers that it is gone.
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // The window exists; announcements name it.
    void windowMade(HWND__* window);

    // WM_GETOBJECT: the panel's object for OBJID_CLIENT, made on the first
    // request; nothing (0) for every other object, which the window's
    // default procedure then answers.
    std::intptr_t getObject(std::uintptr_t flags, std::intptr_t objectId);

    // The repaint timer: EVENT_OBJECT_VALUECHANGE for each control whose
    // value text changed since the last tick, EVENT_OBJECT_STATECHANGE for
    // the keys lit or put out. Nothing until a screen reader has asked for
    // the object.
    void tick();

    // The control that has the keyboard focus, by its place in
    // Panel::readingOrder; nothing while the panel does not have it. The
    // view sets it here as the keyboard's focus moves (by a key, a click or
    // accSelect), and a move to a control is announced with
    // EVENT_OBJECT_FOCUS, asked for or not: that event is what makes a
    // screen reader ask for the object.
    void setFocus(std::optional<std::size_t> index);
    std::optional<std::size_t> focus() const { return focused; }

    // The window is going away: the object is disconnected from it, and a
    // new window makes a new one.
    void windowGone();

    // For the object: what it reads and acts on.
    HWND__* window() const { return window_; }
    Controller& controller;
    Gestures& gestures;
    Keyboard& keyboard;
    const PanelView& view;

private:
    void announce(unsigned event, std::size_t index) const;

    HWND__* window_ = nullptr;
    PanelAccessible* object = nullptr;  // null until a screen reader asks
    ChangeWatch watch;
    std::optional<std::size_t> focused;
};

}  // namespace Sorvik::Editor
