// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik.clap's panel in a CLAP host's Win32 window, under a real message
// loop: the panel on screen against a full paint through GDI+ at each
// scale, real input through the system's input queue reaching the host as
// gestures and values of the next block or flush, the host's values
// reaching the panel, and nothing left behind when the panel or the
// instance goes.
#include "gui_host_windows.h"
#include "panel_fixture.h"

#include "windows/editor_host.h"
#include "windows/gdi_paint.h"
#include "windows/gui_objects.h"

#include "editor/host_checks.h"
#include "clap_adapter/clap_1_2.h"
#include "panel/layout.h"
#include "params/indication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Sorvik::ClapGui {

std::string snapshotDir;

namespace {

using ClapHost::InputEvents;
using Testing::centreAt;

constexpr int frameX = 40, frameY = 30;
// Several of the host's 15 ms timer ticks and one of the panel's repaint
// timer: what the host set is on the screen after it.
constexpr int tickWait = 250;
// How long a first paint may take on a busy machine.
constexpr int paintWait = 30000;

struct Win32GuiTest : PanelFixture {
    void TearDown() override
    {
        Testing::leftButton(false);
        parkMouse();
        Testing::pump(20);
        PanelFixture::TearDown();
        closeFrame();
    }

    // Made, at the scale, in a frame of its size, and shown; its first
    // paint done.
    void open(double scale)
    {
        ASSERT_TRUE(gui->is_api_supported(plugin(), CLAP_WINDOW_API_WIN32, false));
        ASSERT_TRUE(gui->create(plugin(), CLAP_WINDOW_API_WIN32, false));
        ASSERT_TRUE(gui->set_scale(plugin(), scale));
        std::uint32_t w = 0, h = 0;
        ASSERT_TRUE(gui->get_size(plugin(), &w, &h));
        if (!frame)
            frame = Testing::createFrame(frameX, frameY, static_cast<int>(w), static_cast<int>(h));
        ASSERT_NE(frame, nullptr);
        win32().frame = frame;
        clap_window_t window{CLAP_WINDOW_API_WIN32, {}};
        window.win32 = frame;
        ASSERT_TRUE(gui->set_parent(plugin(), &window));
        ASSERT_TRUE(gui->show(plugin()));
        editor = Testing::editorWindowIn(frame);
        ASSERT_NE(editor, nullptr);
        watch.reset();
        Testing::watchWindow(editor, watch);
        InvalidateRect(editor, nullptr, FALSE);
        ASSERT_TRUE(Testing::pumpUntil([this] { return watch.paints > 0; }, paintWait)) << "the panel never painted";
        Testing::pump(tickWait);
    }

    void closeFrame()
    {
        if (frame)
            DestroyWindow(frame);
        frame = editor = nullptr;
        win32().frame = nullptr;
        Testing::pump(20);
    }

    // Away from the panel, so that moves wine makes up touch nothing.
    void parkMouse()
    {
        if (frame)
            Testing::mouseTo(frame, 2000 - frameX, 1250 - frameY);
    }

    SIZE clientSize(HWND window) const
    {
        RECT client{};
        GetClientRect(window, &client);
        return {client.right, client.bottom};
    }

    // Pixels of the window that differ from a full paint of the values the
    // host reads (the default look, named a CLAP effect), but for one the
    // panel holds, with the focus ring around `focused` if given, and the
    // first one's place.
    int differsFromPaint(double scale, std::string& first, Held held = {}, const Panel::Element* focused = nullptr)
    {
        const Testing::Picture expected =
            Testing::gdiPaint(0, shownValues(held), normalized(ControlMeter), scale, focused, PluginFormat::Clap);
        shown = Testing::screenPixels(editor);
        const Testing::Mismatch m =
            Testing::compare({expected.width, expected.height, shown}, expected, expected.width, expected.height);
        first = m.first;
        return m.count;
    }

    void snapshot(const std::string& name)
    {
        if (!snapshotDir.empty()) {
            EXPECT_TRUE(Testing::screenshot(editor, snapshotDir + "/" + name + ".png")) << name;
        }
    }

    HWND frame = nullptr;
    HWND editor = nullptr;
    Testing::WindowWatch watch;
    std::vector<std::uint32_t> shown;
};

// Scaled before the window is given, and once it is shown: the host is asked
// for the new size then, and both windows take it.
TEST_F(Win32GuiTest, TheWindowShowsThePanelAtEachScale)
{
    struct Case {
        double first, then;
        LONG width, height;
        int resizes;
    } cases[] = {{1.0, 1.0, 900, 560, 0}, {2.0, 2.0, 1800, 1120, 0}, {1.0, 2.0, 1800, 1120, 1}};
    for (const Case& c : cases) {
        open(c.first);
        ASSERT_TRUE(gui->set_scale(plugin(), c.then));
        Testing::pump(tickWait);
        EXPECT_EQ(guiHost().resizeRequests, c.resizes);
        for (HWND window : {editor, frame}) {
            EXPECT_EQ(clientSize(window).cx, c.width) << c.first << " then " << c.then;
            EXPECT_EQ(clientSize(window).cy, c.height) << c.first << " then " << c.then;
        }
        EXPECT_EQ(GetParent(editor), frame);
        std::string first;
        EXPECT_EQ(differsFromPaint(c.then, first), 0) << "scale " << c.then << ", first at " << first;
        snapshot("clap-panel-" + std::to_string(static_cast<int>(c.first)) + "-" +
                 std::to_string(static_cast<int>(c.then)));
        gui->destroy(plugin());
        closeFrame();
        guiHost().resizeRequests = 0;
    }
}

// A drag on the Pan knob is one gesture with its value for the host, in the
// next block while processing, in a flush while not.
TEST_F(Win32GuiTest, AKnobDragReachesTheHostAsOneGesture)
{
    for (const bool processing : {true, false}) {
        if (!processing)
            stopAudio();
        open(1.0);
        const double before = normalized(Pan);
        const int flushes = ClapHost::flushRequests();
        const Panel::Point pan = centreAt(Panel::Area::Column, 1, 1.0);
        Testing::mouseTo(editor, pan.x, pan.y);
        Testing::leftButton(true);
        Testing::pump(30);
        Testing::mouseTo(editor, pan.x, pan.y - 50);  // 0.3 up
        Testing::pump(30);
        Testing::leftButton(false);
        Testing::pump(tickWait);
        EXPECT_GT(ClapHost::flushRequests(), flushes);
        // Until the host has taken the edit, the panel shows its own value.
        const double dragged = std::min(1.0, before + 0.3);
        std::string first;
        EXPECT_EQ(differsFromPaint(1.0, first, {Pan, dragged}), 0) << "first at " << first;

        // The system's input queue may hand the move over in steps: a value
        // for each.
        const Lines lines = take(processing);
        ASSERT_GE(lines.size(), 3u) << (processing ? "process" : "flush");
        EXPECT_EQ(lines.front(), "begin 1");
        EXPECT_EQ(lines.back(), "end 1");
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end() - 1), Lines(lines.size() - 2, "value 1"));
        EXPECT_NEAR(out.values.back().value, dragged, 1e-9);
        EXPECT_EQ(normalized(Pan), out.values.back().value) << "the host reads the panel's value";
        EXPECT_TRUE(take(processing).empty()) << "sent once";
        gui->destroy(plugin());
    }
}

// A click on a key, and an arrow key on the control a click focused: each a
// gesture of its own for the host, and the panel shows the result with the
// focus ring the keys bring.
TEST_F(Win32GuiTest, AKeyClickAndAnArrowKeyReachTheHost)
{
    open(1.0);
    const int flushes = ClapHost::flushRequests();
    const Panel::Point mode = centreAt(Panel::Area::ModeKey, 0, 1.0);
    Testing::click(editor, mode.x, mode.y);
    EXPECT_GT(ClapHost::flushRequests(), flushes);
    EXPECT_EQ(block(), (Lines{"begin 9", "value 9", "end 9"}));
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(out.values[0].value, clapValueOf(Mode, 1.0)) << "LFO to External";

    const Panel::Point depth = centreAt(Panel::Area::Column, Depth, 1.0);
    Testing::click(editor, depth.x, depth.y);
    EXPECT_EQ(GetFocus(), editor);
    block();
    const double before = normalized(Depth);
    Testing::virtualKey(VK_UP, true);
    Testing::virtualKey(VK_UP, false);
    Testing::pump(tickWait);
    EXPECT_EQ(block(), (Lines{"begin 2", "value 2", "end 2"}));
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_GT(out.values[0].value, before);
    Testing::pump(tickWait);
    std::string first;
    EXPECT_EQ(differsFromPaint(1.0, first, {}, &Panel::element(Panel::Area::Column, Depth)), 0) << "first at " << first;
}

// The host's values, through a block while processing and a flush while
// not, reach the panel on its timer.
TEST_F(Win32GuiTest, HostValuesMoveTheKnobs)
{
    for (const bool processing : {true, false}) {
        if (!processing)
            stopAudio();
        open(1.0);
        std::string first;
        ASSERT_EQ(differsFromPaint(1.0, first), 0) << first;
        const std::vector<std::uint32_t> before = shown;
        InputEvents events;
        events.value(Pan, 0, processing ? 0.9 : 0.1);
        events.value(Depth, 10, processing ? 0.2 : 0.7);
        take(processing, &events);
        Testing::pump(tickWait);
        EXPECT_EQ(normalized(Pan), processing ? 0.9 : 0.1);
        EXPECT_EQ(differsFromPaint(1.0, first), 0) << (processing ? "process" : "flush") << ", first at " << first;
        EXPECT_NE(shown, before);
        snapshot(std::string("clap-panel-host-values-") + (processing ? "process" : "flush"));
        gui->destroy(plugin());
    }
}

// Hidden, the panel's window is out of sight inside the host's, which
// stays; shown again, it shows the values the host set meanwhile.
TEST_F(Win32GuiTest, HiddenAndShownAgain)
{
    open(1.0);
    ASSERT_TRUE(gui->hide(plugin()));
    Testing::pump(50);
    EXPECT_FALSE(IsWindowVisible(editor));
    EXPECT_TRUE(IsWindowVisible(frame));
    InputEvents events;
    events.value(Pan, 0, 0.2);
    block(&events);
    Testing::pump(tickWait);
    const int paints = watch.paints;
    ASSERT_TRUE(gui->show(plugin()));
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_TRUE(Testing::pumpUntil([&] { return watch.paints > paints; }, paintWait));
    Testing::pump(tickWait);
    std::string first;
    EXPECT_EQ(differsFromPaint(1.0, first), 0) << "first at " << first;
    EXPECT_EQ(Testing::editorWindowIn(frame), editor) << "the same window";
}

// The panel hidden and destroyed, destroyed while shown, made again and
// again, or going with its instance: no window in the host's, no timer, and
// no window, timer, GDI or GDI+ object of the plug-in's left.
TEST_F(Win32GuiTest, NothingIsLeftBehind)
{
    enum class End { HideAndDestroy, Destroy, Instance };
    struct Case {
        const char* what;
        int rounds;
        End end;
    } cases[] = {{"hidden, then destroyed", 1, End::HideAndDestroy},
                 {"destroyed while shown", 1, End::Destroy},
                 {"made and destroyed again", 4, End::Destroy},
                 {"with its instance", 1, End::Instance}};  // the last: no instance after it
    const Testing::GuiObjects before = Testing::liveGuiObjects();
    for (const Case& c : cases) {
        for (int i = 0; i < c.rounds; ++i) {
            open(i % 2 == 0 ? 1.0 : 2.0);
            EXPECT_EQ(guiHost().timers(), 1) << c.what;
            const HWND shownEditor = editor;
            if (c.end == End::HideAndDestroy) {
                EXPECT_TRUE(gui->hide(plugin())) << c.what;
            }
            if (c.end == End::Instance)
                instance = nullptr;
            else
                gui->destroy(plugin());
            Testing::pump(50);
            EXPECT_FALSE(IsWindow(shownEditor)) << c.what;
            EXPECT_EQ(Testing::editorWindowIn(frame), nullptr) << c.what;
            EXPECT_EQ(guiHost().timers(), 0) << c.what;
            EXPECT_EQ(Testing::liveGuiObjects(), before) << c.what;
        }
        closeFrame();
    }
}

// The host's marks on the controls: the picture is a full paint with the
// same marks, and once the host has cleared them, today's panel again.
TEST_F(Win32GuiTest, TheHostsIndicationsMarkTheControlsAndGoWhenCleared)
{
    const auto* marks = instance->extension<clap_plugin_param_indication_t>("clap.param-indication/4");
    ASSERT_TRUE(marks);
    open(1.0);
    const clap_color_t red{255, 220, 30, 40};
    marks->set_mapping(plugin(), Pan, true, &red, "CC 7", nullptr);
    marks->set_automation(plugin(), Waveform, CLAP_PARAM_INDICATION_AUTOMATION_RECORDING, nullptr);
    marks->set_automation(plugin(), Mix, CLAP_PARAM_INDICATION_AUTOMATION_OVERRIDING, &red);
    Testing::pump(tickWait);
    Indications expected;
    expected.of[Pan] = {true, 0xFFDC1E28, Automation::None, 0};
    expected.of[Waveform] = {false, 0, Automation::Recording, 0};
    expected.of[Mix] = {false, 0, Automation::Overriding, 0xFFDC1E28};
    const Testing::Picture marked =
        Testing::gdiPaint(0, shownValues(), normalized(ControlMeter), 1.0, nullptr, PluginFormat::Clap, &expected);
    shown = Testing::screenPixels(editor);
    const Testing::Mismatch m =
        Testing::compare({marked.width, marked.height, shown}, marked, marked.width, marked.height);
    EXPECT_EQ(m.count, 0) << "first at " << m.first;

    marks->set_mapping(plugin(), Pan, false, nullptr, nullptr, nullptr);
    for (const std::uint32_t tag : {Waveform, Mix})
        marks->set_automation(plugin(), tag, CLAP_PARAM_INDICATION_AUTOMATION_NONE, nullptr);
    Testing::pump(tickWait);
    std::string first;
    EXPECT_EQ(differsFromPaint(1.0, first), 0) << "first at " << first;
}

// A right-click on a control pops up the host's menu for its parameter at
// the mouse, in the window's pixels; between the controls, none.
TEST_F(Win32GuiTest, ARightClickPopsUpTheHostsMenuForTheControlsParameter)
{
    open(1.0);
    guiHost().menus.clear();
    const Panel::Point key = centreAt(Panel::Area::WaveformKey, 0, 1.0);
    for (const Panel::Point p : {key, Panel::Point{150, 250}}) {
        Testing::mouseTo(editor, p.x, p.y);
        Testing::pump(30);
        Testing::rightButton(true);
        Testing::rightButton(false);
        Testing::pump(tickWait);
    }
    EXPECT_EQ(guiHost().menus, (std::vector<std::string>{"param " + std::to_string(Waveform) + " at " +
                                                         std::to_string(key.x) + "," + std::to_string(key.y)}));
    EXPECT_TRUE(block().empty()) << "no edit";
}

}  // namespace

}  // namespace Sorvik::ClapGui
