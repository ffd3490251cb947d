// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panel_view.h"

#include "editor/menu_items.h"
#include "panel/control_menu.h"
#include "panel/layout.h"
#include "params/params.h"

#include "pluginterfaces/base/keycodes.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <cmath>

namespace Sorvik::Editor {

using namespace Steinberg;

namespace {

// The SDK's virtual key code (or, for Space, the character some hosts send
// instead) as one of the keys the panel knows.
std::optional<Key> keyOf(char16 character, int16 code)
{
    switch (code) {
    case KEY_TAB:
        return Key::Tab;
    case KEY_ESCAPE:
        return Key::Escape;
    case KEY_SPACE:
        return Key::Space;
    case KEY_RETURN:
    case KEY_ENTER:
        return Key::Enter;
    case KEY_UP:
        return Key::Up;
    case KEY_DOWN:
        return Key::Down;
    case KEY_LEFT:
        return Key::Left;
    case KEY_RIGHT:
        return Key::Right;
    case KEY_PAGEUP:
        return Key::PageUp;
    case KEY_PAGEDOWN:
        return Key::PageDown;
    case KEY_HOME:
        return Key::Home;
    case KEY_END:
        return Key::End;
    case KEY_DELETE:
        return Key::Delete;
    case KEY_BACK:
        return Key::Backspace;
    case 0:
        if (character == ' ')
            return Key::Space;
        break;
    default:
        break;
    }
    return std::nullopt;
}

Modifiers modifiersOf(int16 bits)
{
    return {(bits & kShiftKey) != 0, (bits & (kAlternateKey | kCommandKey | kControlKey)) != 0};
}

}  // namespace

PanelView::PanelView(Controller* owner, Hardware::CanvasMaker makeCanvas)
    : EditorView(owner), skin(owner->format()), layers(std::move(makeCanvas)), edits(*owner, *this), gestures(edits),
      keyboard(edits)
{
    ViewRect size = deviceSize();
    setRect(size);
    known = size;
}

ViewRect PanelView::deviceSize() const
{
    const Panel::Scale device{scale_};
    return ViewRect(0, 0, device.deviceWidth(), device.deviceHeight());
}

tresult PLUGIN_API PanelView::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    // Whatever the host offers, the panel keeps its size at this scale.
    const ViewRect size = deviceSize();
    setRect(size);
    if (isAttached())
        resizeWindow(size.getWidth(), size.getHeight());
    return kResultTrue;
}

tresult PLUGIN_API PanelView::checkSizeConstraint(ViewRect* wanted)
{
    if (!wanted)
        return kInvalidArgument;
    const ViewRect size = deviceSize();
    wanted->right = wanted->left + size.getWidth();
    wanted->bottom = wanted->top + size.getHeight();
    return kResultTrue;
}

tresult PLUGIN_API PanelView::getSize(ViewRect* size)
{
    const tresult result = EditorView::getSize(size);
    if (result == kResultTrue)
        known = rect;
    return result;
}

tresult PLUGIN_API PanelView::setFrame(IPlugFrame* frame)
{
    const tresult result = EditorView::setFrame(frame);
    askHostForSize();
    return result;
}

tresult PLUGIN_API PanelView::setContentScaleFactor(ScaleFactor factor)
{
    if (!rule.fromHost(factor))
        return kResultFalse;
    rescale();
    return kResultTrue;
}

void PanelView::displayChanged()
{
    rule.fromWindow(displayScale());
    rescale();
}

void PanelView::attachedToParent()
{
    EditorView::attachedToParent();
    displayChanged();
    // The window paints from the picture as soon as it shows: whatever
    // changed while detached must be in it by then. A first picture is made
    // by the first paint.
    if (layers.picture())
        refresh();
}

void PanelView::rescale()
{
    const bool changed = rule.scale() != scale_;
    if (changed) {
        scale_ = rule.scale();
        setRect(deviceSize());
        layers.forget();
    }
    // The host resizes its frame and calls onSize; a host without a frame,
    // or one that says no, still gets a window of the panel's size.
    askHostForSize();
    if (changed && isAttached()) {
        const ViewRect size = deviceSize();
        resizeWindow(size.getWidth(), size.getHeight());
        refreshAndShow();
    }
}

void PanelView::askHostForSize()
{
    const ViewRect size = deviceSize();
    const bool hostKnows = known.getWidth() == size.getWidth() && known.getHeight() == size.getHeight();
    // Kept through the call, which may run the host's own code to its end.
    const IPtr<IPlugFrame> frame = plugFrame;
    if (!isAttached() || !frame || hostKnows)
        return;
    // Hosts compare the size asked for with what getSize says, and some
    // resize nothing when the two agree (the SDK's own editor host does):
    // until the host has resized its frame, the view reports the size it
    // knows.
    setRect(known);
    ViewRect asked = size;
    if (frame->resizeView(this, &asked) == kResultTrue)
        known = size;
    setRect(size);
}

std::optional<Vst::ParamID> PanelView::parameterAt(int deviceX, int deviceY) const
{
    const Panel::Point p{static_cast<int>(std::floor(panelX(deviceX))), static_cast<int>(std::floor(panelY(deviceY)))};
    const Panel::Element* element = Panel::elementAt(p);
    if (!element)
        return std::nullopt;
    const Panel::Target target = Panel::targetAt(*element, getController()->getParamNormalized(Sync));
    if (target.kind != Panel::Target::Kind::Parameter)
        return std::nullopt;
    return target.value;
}

tresult PLUGIN_API PanelView::findParameter(int32 xPos, int32 yPos, Vst::ParamID& resultTag)
{
    const std::optional<Vst::ParamID> tag = parameterAt(xPos, yPos);
    if (!tag)
        return kResultFalse;
    resultTag = *tag;
    return kResultTrue;
}

void PanelView::contextMenu(int deviceX, int deviceY)
{
    const std::optional<Vst::ParamID> tag = parameterAt(deviceX, deviceY);
    if (!tag)
        return;
    FUnknownPtr<Vst::IComponentHandler3> host(getController()->getComponentHandler());
    if (!host)
        return;
    // The menu takes the mouse: a drag still holding it lets go first, and
    // its edit ends rather than stay open under the menu.
    gestures.cancel();
    // The host hands over a reference of its own, released with the menu.
    const IPtr<Vst::IContextMenu> menu = owned(host->createContextMenu(this, &*tag));
    if (!menu)
        return;
    // The view stays as long as the host's menu may call back into it.
    const IPtr<PanelView> self(this);
    addMenuItems(*menu, *tag, getController()->getParamNormalized(*tag),
                 [self, param = *tag](std::uint32_t action) { self->performMenuAction(param, action); });
    menu->popup(deviceX, deviceY);
}

void PanelView::performMenuAction(Vst::ParamID tag, std::uint32_t action)
{
    if (const std::optional<double> value = Panel::actionValue(tag, action))
        edits.oneShot(tag, *value);
}

tresult PLUGIN_API PanelView::onKeyDown(char16 character, int16 keyCode, int16 modifiers)
{
    const std::optional<Key> key = keyOf(character, keyCode);
    if (!key)
        return kResultFalse;
    return keyDown(*key, modifiersOf(modifiers)) == KeyResult::Unused ? kResultFalse : kResultTrue;
}

tresult PLUGIN_API PanelView::onKeyUp(char16 character, int16 keyCode, int16 /*modifiers*/)
{
    const std::optional<Key> key = keyOf(character, keyCode);
    return key && keyboard.keyUp(*key) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PanelView::onFocus(TBool state)
{
    if (state)
        keyboard.focusIn(FocusFrom::Current);
    else
        keyboard.focusOut();
    return kResultTrue;
}

KeyResult PanelView::keyDown(Key key, Modifiers modifiers)
{
    const KeyResult result = keyboard.keyDown(key, modifiers);
    if (result != KeyResult::Used && result != KeyResult::Unused)
        handFocusBack(result);
    return result;
}

Hardware::Region PanelView::refresh()
{
    auto& owner = static_cast<Controller&>(*getController());
    ParamValues values{};
    for (std::size_t tag = 0; tag < values.size(); ++tag)
        values[tag] = owner.getParamNormalized(static_cast<Vst::ParamID>(tag));
    const double meter = owner.getParamNormalized(ControlMeter);
    followFocus();
    const Panel::Element* ring = keyboard.ringShows() ? keyboard.focusedElement() : nullptr;
    try {
        const Indications* marks = owner.indications.any() ? &owner.indications : nullptr;
        return layers.update(skin, owner.appearance, values, meter, scale_, ring, marks);
    } catch (...) {
        // A drawing that failed shows what it drew; nothing unwinds into the
        // window system.
        return {};
    }
}

void PanelView::followFocus()
{
    const std::optional<std::size_t> place = keyboard.focusPosition();
    if (place == toldFocus)
        return;
    toldFocus = place;
    focusMoved(place);
}

const Hardware::Canvas* PanelView::picture()
{
    if (!layers.picture())
        refresh();
    return layers.picture();
}

}  // namespace Sorvik::Editor
