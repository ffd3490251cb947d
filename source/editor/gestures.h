// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's mouse interaction without the window system: hit areas,
// gesture arithmetic and the order of the edit calls towards the host. The
// window shells (Win32, X11) feed it plain mouse events and lend it the three window
// operations it needs; everything it edits lives in the controller.
#pragma once

#include "controller/controller.h"
#include "editor/edits.h"
#include "editor/editor_window.h"
#include "panel/layout.h"

#include <cstdint>

namespace Sorvik::Editor {

// Normalized change per pixel of vertical drag. In "SILVER" a drag moves a
// control over its range in as many pixels as its fader's travel (86 for the
// strips), so the cap follows the mouse.
inline constexpr double dragPerPixel = 0.006;       // about 167 pixels for the full range
inline constexpr double fineDragPerPixel = 0.0005;  // Shift held: 2000 pixels

// One notch of a standard wheel (120 units) moves this far, a list one value;
// other amounts in proportion.
inline constexpr double wheelStep = 0.025;
inline constexpr int wheelNotch = 120;

inline constexpr unsigned repaintTimerId = 1;
inline constexpr unsigned repaintPeriodMs = 100;

class Gestures {
public:
    // Edits through `edits`, and takes the mouse through its window.
    explicit Gestures(Edits& edits);
    Gestures(const Gestures&) = delete;
    Gestures& operator=(const Gestures&) = delete;

    // Mouse events in panel pixels: the window's own at scale 1, the
    // window's divided by the scale elsewhere, so a drag moves a value as far
    // per panel pixel at every scale.
    void press(double x, double y);
    void move(double y, bool shift);
    void release();
    void captureLost();
    void doubleClick(double x, double y);
    // delta: signed wheel rotation, 120 per notch, positive away from the user.
    void wheel(double x, double y, int delta);

    // One whole edit from outside the mouse (the accessible object): the
    // value snapped to its parameter's steps, begin, change, end; inside a
    // drag of the same parameter only the change, as the wheel does.
    void edit(Steinberg::Vst::ParamID tag, double value);

    // The repaint timer: idle panels follow the meter and host-side changes;
    // during a drag each move repaints instead.
    void timer();

    // The window is going away: a drag in progress gets its endEdit and the
    // mouse is let go.
    void cancel();

    bool dragging() const { return editTag >= 0; }
    std::int32_t draggedTag() const { return editTag; }

private:
    // Where the value lands when moved by `by`; see `rest`.
    double moved(Steinberg::Vst::ParamID tag, double by);
    void endDrag();

    Edits& edits;
    Controller& controller;
    EditorWindow& window;
    std::int32_t editTag = -1;     // the parameter being dragged, -1 when idle
    double lastY = 0;              // vertical position of the drag's last press or move
    double dragPerFaderPixel = 0;  // per pixel in "SILVER": 1 / the dragged fader's travel
    bool dragByTravel = false;     // and in every look, for a number display
    // A list (Note) takes the value nearest to where a drag or the wheel
    // moved it; the part of that travel no step has used yet is kept for the
    // next move of the same parameter, so slow drags and small wheel turns
    // add up to steps as they would on a continuous control.
    std::int64_t restTag = -1;
    double rest = 0;
};

}  // namespace Sorvik::Editor
