// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/keyboard.h"

#include "panel/reading_order.h"
#include "params/params.h"

#include <algorithm>
#include <cmath>

namespace Sorvik::Editor {

using Steinberg::Vst::ParamID;

namespace {

bool pressesKey(Key key) { return key == Key::Space || key == Key::Enter; }

// The value `by` (a signed part of the range) away. A list moves by as many
// values, at least one, and stops at its ends.
double movedBy(ParamID tag, double current, double by)
{
    const int steps = specOf(tag).stepCount;
    if (steps == 0)
        return clamp01(current + by);
    const int count = std::max(1, static_cast<int>(nearest(std::abs(by) * steps)));
    const int index = std::clamp(stepIndex(tag, current) + (by > 0 ? count : -count), 0, steps);
    return snapToStep(tag, static_cast<double>(index) / steps);
}

std::optional<double> sliderValue(ParamID tag, Key key, bool shift, double current)
{
    const double by = shift ? fineKeyStep : keyStep;
    switch (key) {
    case Key::Up:
    case Key::Right:
        return movedBy(tag, current, by);
    case Key::Down:
    case Key::Left:
        return movedBy(tag, current, -by);
    case Key::PageUp:
        return movedBy(tag, current, pageStep);
    case Key::PageDown:
        return movedBy(tag, current, -pageStep);
    case Key::Home:
        return snapToStep(tag, 0.0);
    case Key::End:
        return snapToStep(tag, 1.0);
    case Key::Delete:
    case Key::Backspace:  // as a double-click does
        return snapToStep(tag, specOf(tag).defaultNormalized);
    default:
        return std::nullopt;
    }
}

std::optional<double> selectorValue(ParamID tag, Key key, double current)
{
    if (key == Key::Up)
        return movedBy(tag, current, keyStep);
    if (key == Key::Down)
        return movedBy(tag, current, -keyStep);
    return std::nullopt;
}

std::optional<std::size_t> placeOf(const Panel::Element* element)
{
    for (std::size_t i = 0; element && i < Panel::readingOrder.size(); ++i)
        if (&Panel::elements[Panel::readingOrder[i]] == element)
            return i;
    return std::nullopt;
}

}  // namespace

Keyboard::Keyboard(Edits& edits_) : edits(edits_) {}

void Keyboard::focusIn(FocusFrom from)
{
    focused = true;
    // Tab from the host is a key used: the ring shows where it lands.
    if (from == FocusFrom::First)
        focusAt(0, true);
    else if (from == FocusFrom::Last)
        focusAt(Panel::readingOrder.size() - 1, true);
    else
        edits.window().requestRepaint();
}

void Keyboard::focusOut() { leave(KeyResult::FocusBack); }

void Keyboard::clicked(double x, double y)
{
    endGesture();
    held.reset();
    focused = true;
    const Panel::Element* element =
        Panel::elementAt({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))});
    // A click elsewhere (the meter, the plate) leaves the focus where it was.
    focusAt(placeOf(element).value_or(place), false);
}

void Keyboard::focusOn(std::size_t where)
{
    if (where >= Panel::readingOrder.size())
        return;
    held.reset();
    focused = true;
    focusAt(where, true);
}

KeyResult Keyboard::keyDown(Key key, Modifiers modifiers)
{
    if (!focused || modifiers.command)
        return KeyResult::Unused;
    const bool repeat = held == key;
    if (!repeat) {
        // Another key goes down: the one held before ends its edit.
        endGesture();
        held.reset();
    }
    if (key == Key::Tab)
        return moveFocus(modifiers.shift);
    if (key == Key::Escape)
        return leave(KeyResult::FocusBack);
    if (!act(key, modifiers.shift, repeat))
        return KeyResult::Unused;
    held = key;
    if (!ring) {
        ring = true;
        edits.window().requestRepaint();
    }
    return KeyResult::Used;
}

bool Keyboard::keyUp(Key key)
{
    if (held != key)
        return false;
    held.reset();
    endGesture();
    return true;
}

std::optional<std::size_t> Keyboard::focusPosition() const
{
    return focused ? std::optional<std::size_t>(place) : std::nullopt;
}

const Panel::Element* Keyboard::focusedElement() const
{
    return focused ? &Panel::elements[Panel::readingOrder[place]] : nullptr;
}

KeyResult Keyboard::moveFocus(bool back)
{
    const bool atEnd = back ? place == 0 : place + 1 == Panel::readingOrder.size();
    if (atEnd)
        return leave(back ? KeyResult::FocusToPrevious : KeyResult::FocusToNext);
    focusAt(back ? place - 1 : place + 1, true);
    held = Key::Tab;
    return KeyResult::Used;
}

KeyResult Keyboard::leave(KeyResult how)
{
    endGesture();
    held.reset();
    if (focused) {
        focused = false;
        edits.window().requestRepaint();
    }
    return how;
}

bool Keyboard::act(Key key, bool shift, bool repeat)
{
    const Panel::Element& element = Panel::elements[Panel::readingOrder[place]];
    const ParamID tag = edits.tagOf(element);
    std::optional<double> value;
    switch (Panel::behaviourOf(element.area).keys) {
    case Panel::Keys::Slide:
        value = sliderValue(tag, key, shift, edits.value(tag));
        break;
    case Panel::Keys::Select:
        if (pressesKey(key))
            return press(element, repeat);
        value = selectorValue(tag, key, edits.value(tag));
        break;
    case Panel::Keys::Press:
        return pressesKey(key) && press(element, repeat);
    case Panel::Keys::None:
        return false;
    }
    if (!value)
        return false;
    step(tag, *value);
    return true;
}

bool Keyboard::press(const Panel::Element& element, bool repeat)
{
    // A key held down presses once, as a button does.
    return repeat || edits.press(element);
}

void Keyboard::step(ParamID tag, double value)
{
    if (gestureTag == static_cast<std::int64_t>(tag)) {
        edits.change(tag, value);
        return;
    }
    endGesture();
    // A key that would change nothing (Up at the top) makes no edit for the
    // host to record.
    if (value == edits.value(tag))
        return;
    edits.begin(tag);
    gestureTag = tag;
    edits.change(tag, value);
}

void Keyboard::endGesture()
{
    if (gestureTag < 0)
        return;
    const auto tag = static_cast<ParamID>(gestureTag);
    gestureTag = -1;
    edits.end(tag);
}

void Keyboard::focusAt(std::size_t where, bool showRing)
{
    endGesture();
    place = where;
    ring = showRing;
    edits.window().requestRepaint();
}

}  // namespace Sorvik::Editor
