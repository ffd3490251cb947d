// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_host.h"

#include "pluginterfaces/base/funknown.h"
#include "skin/gdi_canvas.h"

#include <gdiplus.h>

#include <chrono>
#include <cstdlib>

namespace Sorvik::Testing {

using namespace Steinberg;

// "/tmp/a.png" becomes "Z:\tmp\a.png"; a path without a leading slash gets no drive and only has
// its slashes turned.
std::wstring windowsPath(const std::string& unixPath)
{
    std::wstring path = unixPath.empty() || unixPath[0] != '/' ? L"" : L"Z:";
    for (char c : unixPath)
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

namespace {

// The watch and the original procedure hang on the window itself as properties, so several windows
// can be watched at once without a global table.
const wchar_t* const watchProperty = L"SorvikTestWatch";
const wchar_t* const originalProperty = L"SorvikTestOriginal";

// Counts around the original procedure and passes every message on to it, so the editor behaves as
// if unwatched.
LRESULT CALLBACK watchProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    auto* watch = static_cast<WindowWatch*>(GetPropW(window, watchProperty));
    auto original = reinterpret_cast<WNDPROC>(GetPropW(window, originalProperty));
    if (message == WM_TIMER) {
        // A repaint that was already pending isn't the timer's doing, so the update region is
        // looked at before and after. FALSE keeps the question itself from erasing the background.
        const bool before = GetUpdateRect(window, nullptr, FALSE) != 0;
        const LRESULT result = CallWindowProcW(original, window, message, first, second);
        ++watch->timers;
        if (!before && GetUpdateRect(window, nullptr, FALSE) != 0)
            ++watch->timerRepaints;
        return result;
    }
    // The last message a window gets, so the properties have to go now. The original was read at
    // the top and still receives this message below.
    if (message == WM_NCDESTROY) {
        RemovePropW(window, watchProperty);
        RemovePropW(window, originalProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    }
    // The two time stamps enclose the original's handling of WM_PAINT, so their difference is the
    // time of one paint.
    if (message == WM_PAINT)
        QueryPerformanceCounter(&watch->lastPaintStart);
    const LRESULT result = CallWindowProcW(original, window, message, first, second);
    if (message == WM_PAINT) {
        ++watch->paints;
        QueryPerformanceCounter(&watch->lastPaintEnd);
    }
    return result;
}

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    return DefWindowProcW(window, message, first, second);
}

void send(INPUT input) { SendInput(1, &input, sizeof input); }

}  // namespace

tresult PLUGIN_API HostFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    // Counts every valid request, including those for a size the view already has.
    ++resizes;
    // As the SDK's editor host: a size the view reports already needs
    // nothing.
    ViewRect now;
    view->getSize(&now);
    if (now.getWidth() == newSize->getWidth() && now.getHeight() == newSize->getHeight())
        return kResultTrue;
    // SWP_NOMOVE makes the zero position ignored. The window has to have its new size before the
    // view is told, and the view's answer becomes the result.
    SetWindowPos(window, nullptr, 0, 0, newSize->getWidth(), newSize->getHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return view->onSize(newSize);
}

// Any failure returns before the thread starts, so running() stays false and tells the caller that
// there is no loop.
AudioLoop::AudioLoop(IPluginFactory* factory)
{
    if (!factory || !instance.create(*factory).empty())
        return;
    // The order is the one VST 3 asks for: set up while inactive, then activate, then start
    // processing. The buffers have to match the setup's 256 frames and 32-bit samples.
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 256, 48000.0};
    if (instance.processor->setupProcessing(setup) != kResultOk ||
        !data.prepare(*instance.component, 256, Vst::kSample32))
        return;
    instance.component->setActive(true);
    instance.processor->setProcessing(true);
    data.numSamples = 256;
    // A block of 256 frames every 5 ms, about the pace of 48 kHz.
    worker = std::thread([this] {
        // Once started, the thread alone uses `data` until the destructor has joined it; only the
        // two atomics are shared.
        while (!stopping.load()) {
            instance.processor->process(data);
            ++processed;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

// Joins the thread first, since no block may be in progress while processing stops and the buffers
// go. The rest undoes the constructor in reverse.
AudioLoop::~AudioLoop()
{
    stopping = true;
    if (worker.joinable())
        worker.join();
    if (instance.processor) {
        instance.processor->setProcessing(false);
        instance.component->setActive(false);
    }
    data.unprepare();
    instance.destroy();
}

// `watch` is kept by address and has to outlive the window. Call this once per window: a second
// call would store watchProc as its own original, and it would call itself without end.
void watchWindow(HWND editorWindow, WindowWatch& watch)
{
    // Both properties have to be there before the procedure is switched, because watchProc reads
    // them on every message.
    SetPropW(editorWindow, watchProperty, &watch);
    SetPropW(editorWindow, originalProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(editorWindow, GWLP_WNDPROC)));
    SetWindowLongPtrW(editorWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchProc));
}

HWND createFrame(int x, int y, int width, int height)
{
    // A window class can be registered only once per process, so the static does it on the first
    // call. A failure is remembered too, and every later call returns null.
    static const bool registered = [] {
        WNDCLASSW frameClass{};
        frameClass.lpfnWndProc = &frameProc;
        frameClass.hInstance = GetModuleHandleW(nullptr);
        frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        frameClass.lpszClassName = L"SorvikTestFrame";
        return RegisterClassW(&frameClass) != 0;
    }();
    if (!registered)
        return nullptr;
    // A popup without borders, so the width and height given are those of the client area.
    HWND frame = CreateWindowExW(0, L"SorvikTestFrame", L"Sorvik host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                                 width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (frame) {
        // Keyboard input from SendInput goes to the foreground window, so the frame has to be in
        // front.
        SetForegroundWindow(frame);
        pump(50);
    }
    return frame;
}

HWND editorWindowIn(HWND frame) { return FindWindowExW(frame, nullptr, L"SorvikEditor_vst3", nullptr); }

void pump(int milliseconds)
{
    // The condition never holds, so this always runs for the full time.
    pumpUntil([] { return false; }, milliseconds);
}

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        MSG msg;
        // Empties the queue before waiting, because the wait below wakes only for messages that
        // are new since the last look.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Tested at least once, even with a timeout of 0, and once more after the time has run
        // out.
        if (condition())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        // Sleeps until a message comes or the time is up. A condition that another thread makes
        // true without a message is noticed only then.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

void mouseTo(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    // Absolute coordinates span the primary screen, so the window has to be on it.
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Rounded up, so that the system's (v * size) >> 16 lands on the pixel.
    input.mi.dx = (p.x * 65536 + width - 1) / width;
    // For a width of 1920, x 100 gives 3414, and 3414 x 1920 >> 16 is 100 again; rounded down it
    // would be 3413, which lands on 99.
    input.mi.dy = (p.y * 65536 + height - 1) / height;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(input);
}

// Acts wherever the pointer is, so mouseTo comes first. It only queues the input: the window sees
// it once the caller pumps.
void leftButton(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    send(input);
}

void rightButton(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    send(input);
}

// Changes the system's key state, so each press needs its release or Shift stays down for later
// input.
void shiftKey(bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_SHIFT;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(input);
}

void virtualKey(WORD code, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(input);
}

void click(HWND window, int x, int y)
{
    // Two clicks close together in time and place would make a double-click.
    static POINT last{-1000, -1000};
    static ULONGLONG lastTime = 0;
    // Waits out the double-click time for a click within 16 pixels of the last. With a time of 500
    // ms, a click 200 ms after the last one waits another 400. The starting place is far outside
    // any window, so the first click doesn't wait.
    if (std::abs(x - last.x) < 16 && std::abs(y - last.y) < 16) {
        const ULONGLONG ready = lastTime + GetDoubleClickTime() + 100;
        const ULONGLONG now = GetTickCount64();
        if (now < ready)
            pump(static_cast<int>(ready - now));
    }
    mouseTo(window, x, y);
    leftButton(true);
    pump(10);
    leftButton(false);
    pump(40);
    last = {x, y};
    lastTime = GetTickCount64();
}

// Reads the screen, so a window lying on top shows here too. The result is a COLORREF, 0x00BBGGRR,
// the reverse of screenPixels' order.
COLORREF screenPixel(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

std::vector<std::uint32_t> screenPixels(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = client.right, height = client.bottom;
    Hardware::GdiCanvas canvas(width, height);
    std::vector<std::uint32_t> pixels;
    // Without a bitmap the result is empty, so callers should check the size before they index.
    if (!canvas.bits())
        return pixels;
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc(), 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may hold drawing calls back in a batch; they have to be finished before the bits are
    // read directly.
    GdiFlush();
    pixels.assign(canvas.bits(), canvas.bits() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The top byte holds no colour and may be anything after the copy. Clearing it lets two
    // captures be compared as plain numbers.
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// GDI+ has to be running already, otherwise no image can be made and the result is false.
bool screenshot(HWND window, const std::string& unixPath)
{
    const std::wstring target = windowsPath(unixPath);
    // Makes each folder on the way in turn, starting after the drive: for "Z:\out\a\b.png" first
    // "Z:\out", then "Z:\out\a". One that exists makes the call fail, which does no harm.
    for (std::size_t slash = target.find(L'\\', 3); slash != std::wstring::npos; slash = target.find(L'\\', slash + 1))
        CreateDirectoryW(target.substr(0, slash).c_str(), nullptr);

    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI+ must not be given a bitmap that is still selected into a device context.
    SelectObject(memory, previous);

    bool saved = false;
    Gdiplus::GpBitmap* image = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == Gdiplus::Ok) {
        // The PNG encoder's class ID.
        const CLSID png{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
        saved = Gdiplus::DllExports::GdipSaveImageToFile(image, target.c_str(), &png, nullptr) == Gdiplus::Ok;
        Gdiplus::DllExports::GdipDisposeImage(image);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

// Takes two counter readings, such as a watch's lastPaintStart and lastPaintEnd; the result is
// negative if they are swapped.
double secondsBetween(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace Sorvik::Testing
