// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gestures.h"

#include "panel/layout.h"
#include "params/appearance.h"
#include "params/params.h"

#include <cmath>
#include <optional>

namespace Sorvik::Editor {

using Steinberg::Vst::ParamID;

namespace {

// The element under a point in panel pixels, if any.
const Panel::Element* elementAt(double x, double y)
{
    return Panel::elementAt({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))});
}

// The control under the point that a drag moves, if any: the only ones that
// answer a double-click or the wheel.
const Panel::Element* controlAt(double x, double y)
{
    const Panel::Element* element = elementAt(x, y);
    return element && Panel::drags(element->area) ? element : nullptr;
}

}  // namespace

Gestures::Gestures(Edits& edits_) : edits(edits_), controller(edits_.controller()), window(edits_.window()) {}

void Gestures::press(double x, double y)
{
    // A press while a drag is still open means both the release and the
    // capture-loss notice went missing; close that edit first so the host
    // sees exactly one endEdit for each beginEdit.
    if (dragging())
        endDrag();

    const Panel::Element* element = elementAt(x, y);
    if (!element)
        return;
    if (!Panel::drags(element->area)) {
        edits.press(*element);
        return;
    }
    const ParamID tag = edits.tagOf(*element);
    lastY = y;
    editTag = static_cast<std::int32_t>(tag);
    dragPerFaderPixel = 1.0 / element->travel;
    dragByTravel = Panel::dragsByItsTravelInEveryLook(element->area);
    restTag = -1;
    edits.begin(tag);
    window.captureMouse();
}

void Gestures::move(double y, bool shift)
{
    if (!dragging())
        return;
    const auto tag = static_cast<ParamID>(editTag);
    const double perPixel = shift                                             ? fineDragPerPixel
                            : dragByTravel || controller.appearance == Silver ? dragPerFaderPixel
                                                                              : dragPerPixel;
    // Relative to the last position and clamped at every move, so dragging
    // past an end and back moves the value again at once. Sent even when the
    // value stands still at an end.
    edits.change(tag, moved(tag, (lastY - y) * perPixel));
    lastY = y;
}

void Gestures::release()
{
    if (dragging())
        endDrag();
}

void Gestures::captureLost()
{
    // The mouse is already gone: nothing to release.
    if (!dragging())
        return;
    const auto tag = static_cast<ParamID>(editTag);
    editTag = -1;
    edits.end(tag);
}

void Gestures::doubleClick(double x, double y)
{
    if (dragging())
        endDrag();
    // Only the controls that drag answer: the second click of a quick
    // double-click on a key, the rocker, a preset or an appearance key is not
    // a press.
    const Panel::Element* control = controlAt(x, y);
    if (!control)
        return;
    const ParamID tag = edits.tagOf(*control);
    edits.oneShot(tag, snapToStep(tag, specOf(tag).defaultNormalized));
}

void Gestures::wheel(double x, double y, int delta)
{
    const Panel::Element* control = controlAt(x, y);
    if (!control)
        return;
    const ParamID tag = edits.tagOf(*control);
    const int steps = specOf(tag).stepCount;
    const double notch = steps > 0 ? 1.0 / steps : wheelStep;
    const double value = moved(tag, static_cast<double>(delta) / wheelNotch * notch);
    // Over the control being dragged this is a step of the drag's own edit.
    edits.oneShot(tag, value);
}

// A whole edit from outside the mouse (a screen reader's action): snapped
// as the host would, and inside a drag of the same parameter a step of the
// drag's own edit.
void Gestures::edit(ParamID tag, double value) { edits.oneShot(tag, snapToStep(tag, value)); }

void Gestures::timer()
{
    if (!dragging())
        window.requestRepaint();
}

void Gestures::cancel()
{
    if (dragging())
        endDrag();
}

double Gestures::moved(ParamID tag, double by)
{
    if (restTag != tag) {
        restTag = tag;
        rest = 0;
    }
    // A continuous value lands where it was moved to, and nothing is left.
    const double wanted = controller.getParamNormalized(tag) + rest + by;
    const double value = snapToStep(tag, wanted);
    rest = clamp01(wanted) - value;
    return value;
}

void Gestures::endDrag()
{
    // endEdit and the idle state come before the release, so the capture-loss
    // notice that the release causes finds no drag in progress.
    const auto tag = static_cast<ParamID>(editTag);
    edits.end(tag);
    editTag = -1;
    window.releaseMouse();
}

}  // namespace Sorvik::Editor
