// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mini_editor.h"

#include "editor/view.h"
#include "editor/win32_keys.h"
#include "skin/gdi_canvas.h"
#include "params/params.h"

#include "pluginterfaces/gui/iplugview.h"

#include <windows.h>

#include <optional>
#include <type_traits>

// The linker's name for the start of the module this code is linked into:
// in the plug-in that is the DLL's own instance handle (the value DllMain
// keeps in ghInst); in a test program that links the editor, the program's.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace Sorvik {

using namespace Steinberg;

static_assert(std::is_same_v<std::intptr_t, LRESULT> && std::is_same_v<std::intptr_t, LPARAM> &&
              std::is_same_v<std::uintptr_t, WPARAM>);
static_assert(std::is_same_v<decltype(&MiniEditor::proc), WNDPROC>);

namespace {

HINSTANCE moduleInstance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// Sent to child windows after their parent moved to a display of another
// scale (Windows 10 1703 and later).
constexpr unsigned dpiChangedAfterParent = 0x02E3;

// Client coordinates and wheel rotation are signed 16-bit halves of the
// message parameters.
int lowSigned(std::uintptr_t packed) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(packed)); }
int highSigned(std::uintptr_t packed) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(packed >> 16)); }

}  // namespace

IPlugView* Editor::makeView(Controller& controller) { return new MiniEditor(&controller); }

MiniEditor::MiniEditor(Controller* owner) : PanelView(owner, Hardware::GdiCanvas::maker()) {}

MiniEditor::~MiniEditor()
{
    // A host that releases the view without removing it first.
    if (window)
        removed();
}

tresult PLUGIN_API MiniEditor::isPlatformTypeSupported(FIDString type)
{
    return FIDStringsEqual(type, kPlatformTypeHWND) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API MiniEditor::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue || !parent || window)
        return kResultFalse;

    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &MiniEditor::proc;
    windowClass.hInstance = moduleInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    // Fails harmlessly while another editor's window still holds the class.
    RegisterClassW(&windowClass);

    const ViewRect& size = getRect();
    window = CreateWindowExW(0, className, L"Sorvik", WS_CHILD | WS_VISIBLE, 0, 0, size.getWidth(), size.getHeight(),
                             static_cast<HWND>(parent), nullptr, moduleInstance(), this);
    if (!window)
        return kResultFalse;
    accessibility.windowMade(window);
    SetTimer(window, Editor::repaintTimerId, Editor::repaintPeriodMs, nullptr);
    return EditorView::attached(parent, type);
}

tresult PLUGIN_API MiniEditor::removed()
{
    closeWindow();
    // Fails harmlessly while another editor's window still uses the class.
    UnregisterClassW(className, moduleInstance());
    return EditorView::removed();
}

void MiniEditor::closeWindow()
{
    if (!window)
        return;
    KillTimer(window, Editor::repaintTimerId);
    gestures.cancel();
    keyboard.cancel();
    accessibility.windowGone();
    DestroyWindow(window);
    window = nullptr;
}

double MiniEditor::displayScale() const
{
    // Windows 10 (1607) and later; looked up so the plug-in still loads on
    // older systems, where the scale is the host's or 1.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = dpiForWindow && window ? dpiForWindow(window) : 0;
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

std::intptr_t __stdcall MiniEditor::proc(HWND target, unsigned message, std::uintptr_t first, std::intptr_t second)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(second);
        SetWindowLongPtrW(target, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* editor = reinterpret_cast<MiniEditor*>(GetWindowLongPtrW(target, GWLP_USERDATA));
    if (!editor)
        return DefWindowProcW(target, message, first, second);
    return editor->message(target, message, first, second);
}

std::intptr_t MiniEditor::message(HWND target, unsigned message, std::uintptr_t first, std::intptr_t second)
{
    // Mouse positions come in device pixels; the gestures take panel pixels.
    const auto packed = static_cast<std::uintptr_t>(second);
    const double x = panelX(lowSigned(packed));
    const double y = panelY(highSigned(packed));
    switch (message) {
    case WM_PAINT:
        paint(target);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_TIMER:
        gestures.timer();
        accessibility.tick();
        return 0;
    case WM_GETOBJECT:
        if (const std::intptr_t object = accessibility.getObject(first, second))
            return object;
        return DefWindowProcW(target, message, first, second);
    case dpiChangedAfterParent:
        displayChanged();
        return 0;
    case WM_LBUTTONDOWN:
        // The control clicked takes the focus, without its ring.
        keyboard.clicked(x, y);
        if (GetFocus() != target)
            SetFocus(target);
        gestures.press(x, y);
        return 0;
    case WM_SETFOCUS:
        focusGained();
        return 0;
    case WM_KILLFOCUS:
        keyboard.focusOut();
        return 0;
    case WM_GETDLGCODE:
        // In a host's dialog the arrows, Tab, Enter and Escape are the
        // panel's while it has the focus; it hands Tab on itself.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (key(message, first))
            return 0;
        return passOn(target, message, first, second);
    case WM_CHAR:
        if (keyUsed)
            return 0;
        return passOn(target, message, first, second);
    case WM_MOUSEMOVE:
        gestures.move(y, (first & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONUP:
        gestures.release();
        return 0;
    case WM_CAPTURECHANGED:
        gestures.captureLost();
        return 0;
    case WM_LBUTTONDBLCLK:
        gestures.doubleClick(x, y);
        return 0;
    case WM_RBUTTONUP:
        // Where the mouse is, in the view's device pixels, as hosts expect.
        contextMenu(lowSigned(packed), highSigned(packed));
        return 0;
    case WM_MOUSEWHEEL: {
        POINT pointer{lowSigned(packed), highSigned(packed)};  // in screen coordinates
        ScreenToClient(target, &pointer);
        gestures.wheel(panelX(pointer.x), panelY(pointer.y), highSigned(first));
        return 0;
    }
    default:
        return DefWindowProcW(target, message, first, second);
    }
}

bool MiniEditor::key(unsigned message, std::uintptr_t virtualKey)
{
    const std::optional<Editor::Key> pressed = Editor::keyOfVirtualKey(static_cast<unsigned>(virtualKey));
    if (message == WM_KEYUP)
        return pressed && keyboard.keyUp(*pressed);
    keyUsed = pressed && keyDown(*pressed, Editor::heldModifiers()) != Editor::KeyResult::Unused;
    return keyUsed;
}

std::intptr_t MiniEditor::passOn(HWND target, unsigned message, std::uintptr_t first, std::intptr_t second)
{
    HWND parent = GetParent(target);
    if (!parent)
        return DefWindowProcW(target, message, first, second);
    return SendMessageW(parent, message, first, second);
}

void MiniEditor::focusGained()
{
    // Tab held as the focus arrives: the host's dialog moved it here, going
    // forward onto the first control or, with Shift, back onto the last.
    using Editor::FocusFrom;
    const bool byTab = GetKeyState(VK_TAB) < 0;
    keyboard.focusIn(!byTab ? FocusFrom::Current : GetKeyState(VK_SHIFT) < 0 ? FocusFrom::Last : FocusFrom::First);
}

void MiniEditor::handFocusBack(Editor::KeyResult how)
{
    if (!window)
        return;
    HWND parent = GetParent(window);
    // The host window's tab stop after (or before) the panel; where it has
    // none but the panel, its window that holds the panel.
    HWND next = nullptr;
    if (how != Editor::KeyResult::FocusBack) {
        HWND top = GetAncestor(window, GA_ROOT);
        next = GetNextDlgTabItem(top, window, how == Editor::KeyResult::FocusToPrevious);
    }
    SetFocus(next && next != window ? next : parent);
}

// The picture is brought up to date when values change; a paint only copies
// what the window asks for.
void MiniEditor::paint(HWND target)
{
    PAINTSTRUCT ps{};
    HDC screen = BeginPaint(target, &ps);
    if (const auto* canvas = static_cast<const Hardware::GdiCanvas*>(picture())) {
        const RECT& r = ps.rcPaint;
        BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, canvas->dc(), r.left, r.top, SRCCOPY);
    }
    EndPaint(target, &ps);
}

// At once: the picture is brought up to date where the values changed and
// those rectangles are invalidated; the window system merges them into one
// paint.
void MiniEditor::requestRepaint()
{
    if (window)
        refreshAndShow();
}

void MiniEditor::showChanges(const Hardware::Region& region)
{
    if (!window)
        return;
    for (const Panel::Rect& r : region) {
        const RECT changed{r.x, r.y, r.right(), r.bottom()};
        InvalidateRect(window, &changed, FALSE);
    }
}

void MiniEditor::resizeWindow(int width, int height)
{
    if (window)
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MiniEditor::captureMouse()
{
    if (window)
        SetCapture(window);
}

void MiniEditor::releaseMouse()
{
    if (window && GetCapture() == window)
        ReleaseCapture();
}

}  // namespace Sorvik
