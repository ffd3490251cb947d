// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal Windows host for the editor: loads the built bundle through its
// entry points, creates its controller, gives the editor a top-level frame
// window, watches the editor's window from outside (paints and timer ticks)
// and plays the mouse through the system's input queue.
#pragma once

#include "editor/edit_recorder.h"
#include "editor/saved_appearance.h"

#include "torture/plugin_module.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/hosting/processdata.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Sorvik::Testing {

// The bundle's DLL, entered with InitDll and left with ExitDll.
using Bundle = Torture::EnteredModule;

// The host's frame around a view: resizeView sizes the frame window to the
// view's new size and tells the view (onSize), as a host does, unless the
// view reports that size already (as the SDK's editor host, which then
// changes nothing).
class HostFrame : public Steinberg::IPlugFrame {
public:
    explicit HostFrame(HWND frameWindow) : window(frameWindow) {}

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    HWND window;
    int resizes = 0;
};

// A processor of the bundle processing blocks of silence on a thread of its
// own, as a host's audio thread does while the editor is open.
class AudioLoop {
public:
    explicit AudioLoop(Steinberg::IPluginFactory* factory);
    ~AudioLoop();
    AudioLoop(const AudioLoop&) = delete;
    AudioLoop& operator=(const AudioLoop&) = delete;

    bool running() const { return worker.joinable(); }
    long blocks() const { return processed.load(); }

private:
    Torture::Instance instance;
    Steinberg::Vst::HostProcessData data;
    std::atomic<bool> stopping{false};
    std::atomic<long> processed{0};
    std::thread worker;
};

// What the editor's window went through, seen from a subclass procedure.
struct WindowWatch {
    int paints = 0;
    int timers = 0;
    // Timer messages that left the window needing a repaint it did not need before.
    int timerRepaints = 0;
    LARGE_INTEGER lastPaintStart{};
    LARGE_INTEGER lastPaintEnd{};
    void reset() { *this = WindowWatch{}; }
};

// Puts a subclass procedure on the editor's window that counts into `watch`.
void watchWindow(HWND editorWindow, WindowWatch& watch);

// A borderless top-level window at (x, y) of the screen whose client area
// the editor fills (900 x 560 unless given, until a view resizes it).
HWND createFrame(int x = 0, int y = 0, int width = 900, int height = 560);

// The editor's child window inside a frame, or null.
HWND editorWindowIn(HWND frame);

// Dispatches messages for the given time.
void pump(int milliseconds);
// Dispatches messages until the condition holds or the time is up.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs);

// Real input through SendInput, at client coordinates of `window`.
void mouseTo(HWND window, int x, int y);
void leftButton(bool down);
void rightButton(bool down);
void shiftKey(bool down);
// A key by its virtual-key code, pressed or let go.
void virtualKey(WORD code, bool down);
// A press and release at one place, with the messages dispatched.
void click(HWND window, int x, int y);

// The colour the screen shows at a client point of the window.
COLORREF screenPixel(HWND window, int x, int y);
// What the screen shows of the window's client area, as 0x00RRGGBB rows
// from the top.
std::vector<std::uint32_t> screenPixels(HWND window);

// Writes the pixels that the screen shows in the window's rectangle as a PNG,
// making the folder if needed.
bool screenshot(HWND window, const std::string& unixPath);

// A Unix path as wine's programs see it (the Unix root is drive Z:).
std::wstring windowsPath(const std::string& unixPath);

double secondsBetween(LARGE_INTEGER from, LARGE_INTEGER to);

}  // namespace Sorvik::Testing
