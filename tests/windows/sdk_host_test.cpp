// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle in the VST 3 SDK's own editor host (its editorhost sample), as a
// user opens it there: the host is a process of its own, and the test knows
// only what the window system knows. It finds the host's window and the
// editor's inside it, reads what the screen shows, presses a preset key
// through the system's input queue and closes the host's window. The
// display's DPI is the wine prefix's (LogPixels); the host is DPI-aware and
// hands the view the display's factor. A screen reader's view of the panel
// is read from this process too, through the object the window system hands
// across.
#include "editor_host.h"
#include "gdi_paint.h"

#include "editor/host_checks.h"
#include "editor/poll.h"
#include "panel/geometry.h"
#include "panel/layout.h"
#include "panel/reading_order.h"
#include "params/presets.h"

#include <windows.h>
// The identifiers defined here: the import library's IID_IAccessible is not
// the one the system's oleacc answers to.
#include <initguid.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace Sorvik::Testing {
namespace {

std::string editorHost;
std::string bundlePath;
int displayDpi = 96;
std::string snapshotDir;

// A program started with the test's environment; ended if it is still
// running when the test is done with it.
class Process {
public:
    explicit Process(std::wstring commandLine)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            info = {};
        else
            CloseHandle(info.hThread);
    }
    ~Process()
    {
        if (!info.hProcess)
            return;
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return info.hProcess != nullptr; }
    bool running() const { return started() && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD id() const { return info.dwProcessId; }

    std::optional<DWORD> exitCode(int timeoutMs) const
    {
        DWORD code = 0;
        if (!started() || WaitForSingleObject(info.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(info.hProcess, &code))
            return std::nullopt;
        return code;
    }

private:
    PROCESS_INFORMATION info{};
};

// The host's top-level window of the process, once it is shown.
HWND hostWindowOf(DWORD process)
{
    struct Search {
        DWORD process;
        HWND found;
    } search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner != s->process || std::wstring(name) != L"VSTSDK WindowClass" || !IsWindowVisible(window))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SIZE clientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// Opened as a user opens it (`editorhost.exe Sorvik.vst3`): the host asks
// the view for its size, makes its window at that size, sets the display's
// scale factor, then gives the view its frame and attaches it.
// The accessible child id of an element: its place in the reading order plus one.
long childIdOf(const Panel::Element& element)
{
    for (std::size_t i = 0; i < Panel::readingOrder.size(); ++i)
        if (&Panel::elements[Panel::readingOrder[i]] == &element)
            return static_cast<long>(i) + 1;
    return -1;
}

std::wstring read(IAccessible& panel, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), long id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    BSTR text = nullptr;
    const HRESULT result = (panel.*get)(child, &text);
    std::wstring out = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : L"(none)";
    SysFreeString(text);
    return out;
}

// What a screen reader in another process reads at the preset CHOP: the
// object comes from the host's process, marshalled by the window system.
void expectReadAcrossProcesses(HWND editor, double scale)
{
    IAccessible* panel = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(editor, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&panel)),
              S_OK);
    long count = 0;
    EXPECT_EQ(panel->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, static_cast<long>(Panel::readingOrder.size()));
    EXPECT_EQ(read(*panel, &IAccessible::get_accName, CHILDID_SELF), L"Sorvik");
    const long chop = childIdOf(Panel::element(Panel::Area::PresetKey, 2));
    const long waveform = childIdOf(Panel::element(Panel::Area::WaveformKey));
    const long rate = childIdOf(Panel::element(Panel::Area::Column, Rate));
    EXPECT_EQ(read(*panel, &IAccessible::get_accName, chop), L"Preset 3: CHOP");
    EXPECT_EQ(read(*panel, &IAccessible::get_accName, waveform), L"Waveform");
    EXPECT_EQ(read(*panel, &IAccessible::get_accValue, waveform), L"Square");
    EXPECT_EQ(read(*panel, &IAccessible::get_accValue, rate), L"0.80 Hz");
    VARIANT child, state;
    VariantInit(&child);
    VariantInit(&state);
    child.vt = VT_I4;
    child.lVal = chop;
    EXPECT_EQ(panel->get_accState(child, &state), S_OK);
    EXPECT_TRUE(state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_PRESSED) != 0) << "the lit key reads as pressed";
    long x = 0, y = 0, w = 0, h = 0;
    child.lVal = rate;
    EXPECT_EQ(panel->accLocation(&x, &y, &w, &h, child), S_OK);
    POINT origin{0, 0};
    ClientToScreen(editor, &origin);
    const Panel::Scale device{scale};
    const Panel::Rect face = Panel::element(Panel::Area::Column, Rate).face;
    EXPECT_EQ(x, origin.x + device.device(face.x));
    EXPECT_EQ(y, origin.y + device.device(face.y));
    panel->Release();
}

TEST(SdkEditorHost, ShowsTheWholePanelAndAPresetKeyChangesTheValues)
{
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), displayDpi) << "the prefix's display DPI";
    ReleaseDC(nullptr, screen);

    // The module loader takes the module's name from after the last '/'.
    Process host(L"\"" + windowsPath(editorHost) + L"\" \"Z:" + std::wstring(bundlePath.begin(), bundlePath.end()) +
                 L"\"");
    ASSERT_TRUE(host.started()) << editorHost;
    HWND frame = nullptr, editor = nullptr;
    pollUntil(
        [&] { return ((frame = hostWindowOf(host.id())) && (editor = editorWindowIn(frame))) || !host.running(); },
        30000);
    ASSERT_NE(editor, nullptr) << "no editor in the host's window; the host "
                               << (host.running() ? "still runs" : "has ended");

    // The whole panel at the display's scale fills the host's window.
    const double scale = displayDpi / 96.0;
    const Panel::Scale device{scale};
    const SIZE frameSize = clientSize(frame), editorSize = clientSize(editor);
    EXPECT_EQ(frameSize.cx, device.deviceWidth());
    EXPECT_EQ(frameSize.cy, device.deviceHeight());
    EXPECT_EQ(editorSize.cx, device.deviceWidth());
    EXPECT_EQ(editorSize.cy, device.deviceHeight());
    POINT origin{0, 0};
    MapWindowPoints(editor, frame, &origin, 1);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);

    // Read from the host's window, so a panel larger than it shows cut.
    Mismatch mismatch;
    const auto shows = [&](const Picture& expected) {
        const Picture shown{frameSize.cx, frameSize.cy, screenPixels(frame)};
        mismatch = compare(shown, expected, expected.width, expected.height);
        return mismatch.count == 0;
    };
    const std::string dpi = std::to_string(displayDpi) + "dpi";
    const Picture defaults = gdiPaint(0, Mini::defaults(), Mini::meterDefault, scale);
    EXPECT_TRUE(pollUntil([&] { return shows(defaults) || !host.running(); }, 5000) && mismatch.count == 0)
        << mismatch.count << " pixels differ from the default panel, first at " << mismatch.first;
    ASSERT_TRUE(host.running()) << "the host has ended, exit code " << host.exitCode(0).value_or(~0ul);
    if (!snapshotDir.empty()) {
        EXPECT_TRUE(screenshot(frame, snapshotDir + "/sdk-editorhost-windows-" + dpi + ".png"));
    }

    const Panel::Point key = centreAt(Panel::Area::PresetKey, 2, scale);
    click(editor, key.x, key.y);
    const Picture chop = gdiPaint(0, Mini::presets[2].values, Mini::meterDefault, scale);
    EXPECT_TRUE(pollUntil([&] { return shows(chop); }, 5000))
        << mismatch.count << " pixels differ from the panel at the preset CHOP, first at " << mismatch.first;
    if (!snapshotDir.empty()) {
        EXPECT_TRUE(screenshot(frame, snapshotDir + "/sdk-editorhost-windows-" + dpi + "-chop.png"));
    }
    expectReadAcrossProcesses(editor, scale);

    // Closed as its close button does: the host removes the view (and says
    // so in a message box if that fails), then ends.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(host.exitCode(10000), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace Sorvik::Testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: sdk_host_test EDITORHOST BUNDLE DPI [SNAPSHOT_DIR]\n");
        return 2;
    }
    // Device pixels, as the DPI-aware host sees them.
    SetProcessDPIAware();
    // A screen reader's thread is a single-threaded apartment.
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    Sorvik::Testing::editorHost = argv[1];
    Sorvik::Testing::bundlePath = argv[2];
    Sorvik::Testing::displayDpi = std::atoi(argv[3]);
    if (argc > 4)
        Sorvik::Testing::snapshotDir = argv[4];
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
