// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle in the VST 3 SDK's own editor host (its editorhost sample), as a
// user opens it there: the host is a process of its own on the display, and
// the test knows only what the X server knows. It finds the host's window
// and the editor's inside it in the window tree, reads the screen's pixels,
// presses a preset key through XTEST and closes the host's window.
#include "accessibility/reader_session.h"
#include "cairo_paint.h"
#include "x_display.h"

#include "editor/host_checks.h"
#include "editor/poll.h"
#include "panel/geometry.h"
#include "panel/layout.h"
#include "params/presets.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace Sorvik::Testing {
namespace {

using Box = TestDisplay::Box;

constexpr std::uint32_t tabKey = 0xFF09;  // XK_Tab

TestDisplay* display = nullptr;
std::string editorHost;
std::string bundlePath;
std::string snapshotDir;

// A program started with the test's environment; killed if it is still
// running when the test is done with it.
class Process {
public:
    explicit Process(std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid = -1;
    }
    ~Process()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid > 0 || ended; }
    bool running() { return started() && !ended && !reaped(); }

    // Its exit code once it has ended within the time; -1 for a signal.
    std::optional<int> exitCode(int timeoutMs)
    {
        if (!pollUntil([&] { return ended || reaped(); }, timeoutMs))
            return std::nullopt;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    bool reaped()
    {
        if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid)
            return false;
        pid = -1;
        ended = true;
        return true;
    }

    pid_t pid = -1;
    bool ended = false;
    int status = 0;
};

Box overlap(const Box& a, const Box& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The host's windows, top down: its top-level window (titled after what it
// shows), the window it gives a plug-in as its parent, and the editor's.
struct HostWindows {
    xcb_window_t frame = XCB_NONE;
    xcb_window_t plugParent = XCB_NONE;
    xcb_window_t editor = XCB_NONE;
};

std::optional<HostWindows> findEditor()
{
    for (xcb_window_t top : display->children(display->root())) {
        if (display->name(top) != "Editor")
            continue;
        const std::vector<xcb_window_t> parents = display->children(top);
        if (parents.size() != 1)
            return std::nullopt;
        const std::vector<xcb_window_t> editors = display->children(parents[0]);
        if (editors.size() != 1 || !display->viewable(editors[0]))
            return std::nullopt;
        return HostWindows{top, parents[0], editors[0]};
    }
    return std::nullopt;
}

void save(const Box& area, const std::string& name)
{
    if (snapshotDir.empty())
        return;
    EXPECT_TRUE(writePng(display->pixels(display->root(), area), area.width, area.height, snapshotDir + "/" + name));
}

// Opened as a user opens it (`editorhost Sorvik.vst3`): the host asks the
// view for its size, makes its window at that size and attaches the view
// when the window is mapped. The host sets no content scale on Linux.
TEST(SdkEditorHost, ShowsTheWholePanelAndAPresetKeyChangesTheValues)
{
    // A desktop's toolkits have made the XEmbed atoms long before; the host
    // only looks them up, and gives up on a server where nobody made them.
    display->atom("_XEMBED_INFO");
    display->atom("_XEMBED");
    Process host({editorHost, bundlePath});
    ASSERT_TRUE(host.started()) << editorHost;
    std::optional<HostWindows> windows;
    pollUntil([&] { return (windows = findEditor()).has_value() || !host.running(); }, 30000);
    ASSERT_TRUE(windows) << "no editor in the host's window; the host "
                         << (host.running() ? "still runs" : "has ended");

    const Box frame = display->onScreen(windows->frame);
    const Box editor = display->onScreen(windows->editor);
    const Panel::Scale device{1.0};
    EXPECT_EQ(frame.width, device.deviceWidth());
    EXPECT_EQ(frame.height, device.deviceHeight());
    EXPECT_EQ(editor.width, device.deviceWidth());
    EXPECT_EQ(editor.height, device.deviceHeight());
    // The host puts its plug-in parent, one pixel of border round it, at
    // its window's corner: its last column and row lie under the window's
    // edge for any plug-in. Nothing more of the panel may be lost.
    const Box shown = overlap(overlap(editor, display->onScreen(windows->plugParent)), frame);
    EXPECT_EQ(shown.x, editor.x);
    EXPECT_EQ(shown.y, editor.y);
    EXPECT_GE(shown.width, editor.width - 1);
    EXPECT_GE(shown.height, editor.height - 1);

    Mismatch mismatch;
    const auto shows = [&](const Picture& expected) {
        const Picture screen{shown.width, shown.height, display->pixels(display->root(), shown)};
        mismatch = compare(screen, expected, shown.width, shown.height);
        return mismatch.count == 0;
    };
    const Picture defaults = cairoPaint(0, Mini::defaults(), Mini::meterDefault, device.factor);
    EXPECT_TRUE(pollUntil([&] { return shows(defaults) || !host.running(); }, 5000) && mismatch.count == 0)
        << mismatch.count << " pixels differ from the default panel, first at " << mismatch.first;
    ASSERT_TRUE(host.running()) << "the host has ended, exit code " << host.exitCode(0).value_or(-1);
    save(frame, "sdk-editorhost-linux.png");

    const Panel::Point key = centreAt(Panel::Area::PresetKey, 2, device.factor);
    display->moveOnScreen(editor.x + key.x, editor.y + key.y);
    display->button(1, true);
    display->button(1, false);
    const Picture chop = cairoPaint(0, Mini::presets[2].values, Mini::meterDefault, device.factor);
    EXPECT_TRUE(pollUntil([&] { return shows(chop); }, 5000))
        << mismatch.count << " pixels differ from the panel at the preset CHOP, first at " << mismatch.first;
    save(frame, "sdk-editorhost-linux-chop.png");

    // Closed as a window manager's close button does: the host removes the
    // view (and quits with an error if that fails), then ends.
    display->askToClose(windows->frame);
    EXPECT_EQ(host.exitCode(10000), std::optional<int>(0));
}

// A screen reader in another process reads the panel on the accessibility
// bus while the host shows it (run by with-accessibility-bus.sh): every
// control, a Tab through them, a value set and a key pressed; the
// application goes with the editor. The SDK's host sends no automation
// and sets no scale on Linux.
TEST(SdkEditorHost, AScreenReaderReadsThePanel)
{
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no session bus";
    display->atom("_XEMBED_INFO");
    display->atom("_XEMBED");
    Process host({editorHost, bundlePath});
    ASSERT_TRUE(host.started()) << editorHost;
    std::optional<HostWindows> windows;
    pollUntil([&] { return (windows = findEditor()).has_value() || !host.running(); }, 30000);
    ASSERT_TRUE(windows) << "no editor in the host's window";
    const Box editor = display->onScreen(windows->editor);

    ReaderRun run;
    run.serve = [](int ms) { usleep(static_cast<useconds_t>(ms) * 1000); };
    run.answer = [&](const std::string& what) {
        if (what.rfind("tab ", 0) == 0) {
            // The host gives its plug-in window the keyboard as a click in
            // it would; the SDK's host answers no XEmbed focus request.
            display->giveFocus(windows->editor);
            usleep(100000);
            for (int n = std::stoi(what.substr(4)); n > 0; --n) {
                display->key(tabKey, true);
                display->key(tabKey, false);
                usleep(30000);
            }
            return true;
        }
        if (what == "close") {
            display->askToClose(windows->frame);
            return host.exitCode(10000) == std::optional<int>(0);
        }
        return false;
    };
    EXPECT_EQ(runReader(expectedPanel(1.0, {editor.x, editor.y}), {}, run), "ok");
}

}  // namespace
}  // namespace Sorvik::Testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: sdk_host_test EDITORHOST BUNDLE [SNAPSHOT_DIR]\n");
        return 2;
    }
    Sorvik::Testing::editorHost = argv[1];
    Sorvik::Testing::bundlePath = argv[2];
    if (argc > 3)
        Sorvik::Testing::snapshotDir = argv[3];
    Sorvik::Testing::TestDisplay display;
    if (!display.usable()) {
        std::fprintf(stderr, "no X display with XTEST and DAMAGE (run under tests/linux/run-on-display.sh)\n");
        return 1;
    }
    Sorvik::Testing::display = &display;
    const int result = RUN_ALL_TESTS();
    Sorvik::Testing::display = nullptr;
    return result;
}
