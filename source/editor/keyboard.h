// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's keyboard without the window system: which control has the
// focus (a place in the panel's reading order), whether its ring shows, and
// what each key does to the focused control. The window shells translate
// their key codes into `Key`, tell it when the window gains and loses the
// focus, and hand the focus back to the host when a key says so.
#pragma once

#include "editor/edits.h"
#include "panel/layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Sorvik::Editor {

enum class Key { Tab, Escape, Space, Enter, Up, Down, Left, Right, PageUp, PageDown, Home, End, Delete, Backspace };

struct Modifiers {
    bool shift = false;
    // Control, Alt or the system key: such a key is the host's shortcut and
    // never the panel's.
    bool command = false;
};

// How the focus came to the panel: from the host going forward (Tab), going
// back (Shift+Tab), or otherwise (a click, the window activated).
enum class FocusFrom { Current, First, Last };

enum class KeyResult {
    Unused,
    Used,
    // The focus leaves the panel: to the host's next control, its previous
    // one, or wherever the host keeps it (Escape).
    FocusToNext,
    FocusToPrevious,
    FocusBack,
};

// A continuous control steps by these parts of its range.
inline constexpr double keyStep = 0.01;
inline constexpr double fineKeyStep = 0.001;  // with Shift
inline constexpr double pageStep = 0.1;

class Keyboard {
public:
    explicit Keyboard(Edits& edits);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The window gained or lost the keyboard focus.
    void focusIn(FocusFrom from);
    void focusOut();
    // A mouse press in panel pixels: the control under it takes the focus,
    // without the ring.
    void clicked(double x, double y);
    // A screen reader moved the focus to the control at this place of
    // Panel::readingOrder (the window has been given the focus); the ring
    // shows there, as after a key.
    void focusOn(std::size_t place);

    // A key going down, first or repeated while held (a key-down of the key
    // already down is its repeat).
    KeyResult keyDown(Key key, Modifiers modifiers);
    // Whether the key was one the panel used.
    bool keyUp(Key key);

    // The window is going away: a held key's edit ends.
    void cancel() { endGesture(); }

    bool hasFocus() const { return focused; }
    // The focused control's place in Panel::readingOrder; none while the
    // panel does not have the focus.
    std::optional<std::size_t> focusPosition() const;
    // The focused element of Panel::elements, null while the panel does not
    // have the focus.
    const Panel::Element* focusedElement() const;
    // The ring shows from the first key used until a click.
    bool ringShows() const { return focused && ring; }

private:
    KeyResult moveFocus(bool back);
    KeyResult leave(KeyResult how);
    // What a key does to the focused control; false for a key it does not use.
    bool act(Key key, bool shift, bool repeat);
    bool press(const Panel::Element& element, bool repeat);
    // A value set by a key, in the held key's edit.
    void step(Steinberg::Vst::ParamID tag, double value);
    void endGesture();
    void focusAt(std::size_t place, bool showRing);

    Edits& edits;
    bool focused = false;
    bool ring = false;
    std::size_t place = 0;  // kept while away, for the focus coming back
    std::optional<Key> held;
    std::int64_t gestureTag = -1;  // the parameter of the held key's open edit
};

}  // namespace Sorvik::Editor
