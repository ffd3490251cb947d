// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle in the VST 3 SDK's own editor host (its editorhost sample), as a
// user opens it there: the host is a process of its own, and the test knows
// only what the window system knows. It finds the host's window and the
// editor's inside it, reads what the screen shows, presses a preset key
// through the system's input queue and closes the host's window. The
// display's DPI is the wine prefix's (LogPixels); the host is DPI-aware and
// hands the view the display's factor.
#include "editor_host.h"
#include "gdi_paint.h"

#include "editor/host_checks.h"
#include "editor/poll.h"
#include "panel/geometry.h"
#include "panel/layout.h"
#include "params/presets.h"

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
    Sorvik::Testing::editorHost = argv[1];
    Sorvik::Testing::bundlePath = argv[2];
    Sorvik::Testing::displayDpi = std::atoi(argv[3]);
    if (argc > 4)
        Sorvik::Testing::snapshotDir = argv[4];
    return RUN_ALL_TESTS();
}
