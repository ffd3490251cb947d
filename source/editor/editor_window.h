// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's platform-free parts (the gestures, the keyboard, the
// edits they share) ask of the window that shows the panel; each window
// shell implements it.
#pragma once

namespace Sorvik::Editor {

class EditorWindow {
public:
    // The whole client area, without erasing; the window system merges requests.
    virtual void requestRepaint() = 0;
    virtual void captureMouse() = 0;
    // Lets the mouse go if this window holds it.
    virtual void releaseMouse() = 0;

protected:
    ~EditorWindow() = default;
};

}  // namespace Sorvik::Editor
