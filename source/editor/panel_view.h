// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's view without its window: its size at the current scale and
// the host's calls about size and scale, the picture (the panel's cached
// paint), the mouse in panel pixels for the gestures, and what the host asks
// of the controls (which parameter is under a point, its context menu).
// MiniEditor (Win32) and X11View add the window; the platform part tells it the
// window's display scale, shows the rectangles that changed, and resizes its
// window when asked.
//
// Hosts call setContentScaleFactor, setFrame, getSize and attached in any
// order, and some make their window before the scale is known. The view keeps
// the size the host last learned (from getSize, or a resizeView it accepted),
// and whenever it is attached with a frame and its size is another, it asks
// the frame for its own.
#pragma once

#include "controller/controller.h"
#include "editor/gestures.h"
#include "editor/keyboard.h"
#include "editor/scale_rule.h"
#include "skin/layers.h"
#include "skin/skin.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <optional>

namespace Sorvik::Editor {

class PanelView : public Steinberg::Vst::EditorView,
                  public Steinberg::IPlugViewContentScaleSupport,
                  public Steinberg::Vst::IParameterFinder,
                  protected EditorWindow {
public:
    PanelView(Controller* owner, Hardware::CanvasMaker makeCanvas);

    // The size is the panel's at the current scale, and the host cannot
    // change it: onSize keeps it, checkSizeConstraint hands it back.
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* wanted) override;
    // What getSize hands out is what the host now knows.
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    // A frame given once attached is asked for the view's size.
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;

    // The host's factor: refused (kResultFalse) outside 0.5 to 4; see ScaleRule.
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    // The parameter of the knob, fader, selector key or rocker at a point of
    // the view (device pixels), as it edits it now (the Rate column's is
    // Note at Tempo); kResultFalse elsewhere, the preset and appearance keys
    // included.
    Steinberg::tresult PLUGIN_API findParameter(Steinberg::int32 xPos, Steinberg::int32 yPos,
                                                Steinberg::Vst::ParamID& resultTag) override;

    // Keys from hosts that route them through the view, while the panel has
    // the focus; kResultTrue only for a key the panel used, so the host's
    // own shortcuts keep working.
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    // The host says the view gained or lost the focus.
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;

    double scale() const { return scale_; }
    // Which control has the keyboard focus and whether its ring shows.
    const Keyboard& focus() const { return keyboard; }

    OBJ_METHODS(PanelView, EditorView)
    DEFINE_INTERFACES
    DEF_INTERFACE(IPlugViewContentScaleSupport)
    DEF_INTERFACE(Steinberg::Vst::IParameterFinder)
    END_DEFINE_INTERFACES(EditorView)
    REFCOUNT_METHODS(EditorView)

protected:
    // The window's part: resize it to this many device pixels; show these
    // device rectangles of the picture again (they changed).
    virtual void resizeWindow(int width, int height) = 0;
    virtual void showChanges(const Hardware::Region& region) = 0;

    // The display scale of the window the host gave us (its DPI over 96), 1
    // where the platform cannot tell; asked once the window is attached and
    // again on displayChanged.
    virtual double displayScale() const { return 1; }
    // The window moved to a display of another scale.
    void displayChanged();

    // Once the platform's window exists: the display's scale, the host asked
    // for the size, and the picture brought up to date before the window's
    // first paint (the scale or the values may have changed while it was
    // detached).
    void attachedToParent() override;

    // Brings the picture up to date with the controller's values, look and
    // meter and the keyboard's focus ring, and returns the device rectangles
    // that changed.
    Hardware::Region refresh();
    // Up to date and shown: what a repaint request and the timer do.
    void refreshAndShow() { showChanges(refresh()); }
    // The picture, made first if there is none yet; null if it could not be.
    const Hardware::Canvas* picture();

    // A key made the focus leave the panel: the window hands it to the
    // host's next or previous control, or back to the host (Escape).
    virtual void handFocusBack(KeyResult /*how*/) {}
    // The keyboard's focus moved to the control at this place of
    // Panel::readingOrder, or left the panel (nothing); told as the picture
    // is brought up to date after the move.
    virtual void focusMoved(std::optional<std::size_t> /*place*/) {}
    // A key from the window system, and what it did.
    KeyResult keyDown(Key key, Modifiers modifiers);

    // A right-click at a device position of the view: over a control, the
    // host's own menu for its parameter (automation, MIDI learn, reset...)
    // with Sorvik's entries below (panel/control_menu.h), popped up there;
    // nothing elsewhere or without IComponentHandler3. No drag and no edit
    // begins, and one in progress ends before the menu.
    void contextMenu(int deviceX, int deviceY);
    // One of Sorvik's entries chosen in that menu: one whole edit.
    void performMenuAction(Steinberg::Vst::ParamID tag, std::uint32_t action);

    // A device position of the window in panel pixels.
    double panelX(int deviceX) const { return deviceX / scale_; }
    double panelY(int deviceY) const { return deviceY / scale_; }

    // Hardware::Skin starts the drawing library, so it comes before the
    // picture's canvases and goes after them.
    Hardware::Skin skin;
    Hardware::Layers layers;
    Edits edits;
    Gestures gestures;
    Keyboard keyboard;

private:
    // The parameter of the control at a device position, if any.
    std::optional<Steinberg::Vst::ParamID> parameterAt(int deviceX, int deviceY) const;
    // Follows the rule's scale: a new size and picture, asked of the host's
    // frame.
    void rescale();
    // Asks the frame for the view's size if the host knows another.
    void askHostForSize();
    Steinberg::ViewRect deviceSize() const;
    // Tells focusMoved of a move since the last time.
    void followFocus();

    ScaleRule rule;
    double scale_ = 1;
    // The size the host last learned. A host that never asked knows the
    // panel's size at scale 1, the size the view reports from the start.
    Steinberg::ViewRect known;
    std::optional<std::size_t> toldFocus;
};

}  // namespace Sorvik::Editor
