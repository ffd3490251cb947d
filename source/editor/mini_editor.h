// SPDX-License-Identifier: GPL-3.0-or-later
// MiniEditor: the Win32 child window that shows the faceplate and hands the
// mouse to the gesture logic and screen readers to the panel's accessible
// object, at the scale of its display or the one the
// host asks for. Windows only.
#pragma once

#include "editor/accessible_windows.h"
#include "editor/panel_view.h"

#include <cstddef>
#include <cstdint>
#include <optional>

struct HWND__;

namespace Sorvik {

class MiniEditor : public Editor::PanelView {
public:
    static constexpr const wchar_t* className = L"SorvikEditor_vst3";

    explicit MiniEditor(Controller* controller);
    ~MiniEditor() override;

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;

    // The window procedure of the class: finds the editor in the window's
    // user data and passes the message on.
    static std::intptr_t __stdcall proc(HWND__* window, unsigned message, std::uintptr_t first, std::intptr_t second);
    std::intptr_t message(HWND__* target, unsigned message, std::uintptr_t first, std::intptr_t second);

private:
    void paint(HWND__* target);
    void closeWindow();
    // The window's DPI over 96, 1 where Windows cannot tell.
    double displayScale() const override;

    // Keys while the window has the focus; false for one the panel did not use.
    bool key(unsigned message, std::uintptr_t virtualKey);
    // A key message the panel did not use goes on to the window the host
    // gave us, so the host's shortcuts keep working once a click has given
    // the panel the focus.
    std::intptr_t passOn(HWND__* target, unsigned message, std::uintptr_t first, std::intptr_t second);
    void focusGained();
    void handFocusBack(Editor::KeyResult how) override;
    // Screen readers are told of each move.
    void focusMoved(std::optional<std::size_t> place) override { accessibility.setFocus(place); }

    void requestRepaint() override;
    void captureMouse() override;
    void releaseMouse() override;
    void resizeWindow(int width, int height) override;
    void showChanges(const Hardware::Region& region) override;

    HWND__* window = nullptr;
    // Whether the panel used the last key to go down; its character (which
    // the host's message loop makes of it) is then the panel's too.
    bool keyUsed = false;
    Editor::Accessibility accessibility{*static_cast<Controller*>(getController()), gestures, keyboard, *this};
};

}  // namespace Sorvik
