// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a real window under a real message loop: a host frame, the
// bundle's controller and its editor, driven through the system's input
// queue (presses, moves, Shift, releases outside the window, double-clicks)
// and posted wheel messages. The host is DPI-aware, so the editor sees the
// display's real DPI; editor_window_144dpi runs the DPI test in a prefix set
// to 144 DPI.
#include "editor_host.h"
#include "gdi_paint.h"
#include "gui_objects.h"

#include "editor/gestures.h"
#include "editor/host_checks.h"

#include "panel/layout.h"
#include "params/presets.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gdiplus.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Sorvik::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ::testing::ElementsAre;
using ::testing::Pair;

Bundle* bundle = nullptr;
std::string snapshotDir;
// The DPI the prefix's display is set to (--display-dpi=N); 0 when not asked.
int displayDpi = 0;

// The frame sits away from the screen's corner, so that screen and client
// coordinates differ.
constexpr int frameX = 40, frameY = 30;

constexpr int columnX(int k) { return 90 + 116 * k; }
constexpr int columnY = 300;

struct EditorWindowTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NE(bundle, nullptr);
        controller = bundle->createController();
        ASSERT_NE(controller, nullptr);
        host.controller = controller;
        controller->setComponentHandler(&host);
        frame = createFrame(frameX, frameY);
        ASSERT_NE(frame, nullptr);
        hostFrame.window = frame;
        view = controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        view->setFrame(&hostFrame);
        attach();
    }

    void TearDown() override
    {
        leftButton(false);
        rightButton(false);
        shiftKey(false);
        parkMouse();
        pump(20);
        if (view) {
            if (editor)
                view->removed();
            view->setFrame(nullptr);
            view->release();
        }
        if (controller) {
            controller->setComponentHandler(nullptr);
            controller->terminate();
            controller->release();
        }
        if (frame)
            DestroyWindow(frame);
        pump(20);
    }

    void attach()
    {
        ASSERT_EQ(view->attached(frame, kPlatformTypeHWND), kResultOk);
        editor = editorWindowIn(frame);
        ASSERT_NE(editor, nullptr);
        watch.reset();
        watchWindow(editor, watch);
        InvalidateRect(editor, nullptr, FALSE);
        ASSERT_TRUE(pumpUntil([&] { return watch.paints > 0; }, 3000)) << "the editor never painted";
        host.events.clear();
    }

    // Away from the editor, so that moves wine makes up touch nothing.
    void parkMouse() { mouseTo(frame, 2000 - frameX, 1250 - frameY); }

    void drag(int x, int fromY, std::initializer_list<int> ys)
    {
        mouseTo(editor, x, fromY);
        leftButton(true);
        pump(20);
        for (int y : ys) {
            mouseTo(editor, x, y);
            pump(20);
        }
    }

    // Two clicks in quick succession at (x, y) of the editor, then time to settle.
    void doubleClick(int x, int y)
    {
        mouseTo(editor, x, y);
        for (int i = 0; i < 2; ++i) {
            leftButton(true);
            pump(10);
            leftButton(false);
            pump(10);
        }
        pump(30);
    }

    double value(ParamID tag) { return controller->getParamNormalized(tag); }

    // The view's content scale, as the host sets it.
    tresult scaleTo(float factor)
    {
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        const tresult result = scaling ? scaling->setContentScaleFactor(factor) : kNoInterface;
        pump(30);
        return result;
    }

    SIZE clientSize() const
    {
        RECT client{};
        GetClientRect(editor, &client);
        return {client.right, client.bottom};
    }

    IEditController* controller = nullptr;
    IPlugView* view = nullptr;
    HostFrame hostFrame{nullptr};
    HWND frame = nullptr;
    HWND editor = nullptr;
    EditRecorder host;
    WindowWatch watch;
};

TEST_F(EditorWindowTest, ViewCreationAndAttachment)
{
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);

    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 900);
    EXPECT_EQ(size.getHeight(), 560);
    EXPECT_EQ(view->canResize(), kResultFalse);

    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 900);
    EXPECT_EQ(client.bottom, 560);
    EXPECT_EQ(GetParent(editor), frame);
    EXPECT_NE(GetClassLongW(editor, GCL_STYLE) & CS_DBLCLKS, 0u);
    EXPECT_EQ(view->attached(frame, kPlatformTypeHWND), kResultFalse) << "already attached";

    // A second editor of the same controller, in a frame of its own, lives
    // independently; removing it leaves the first one's window class alone.
    IPlugView* second = controller->createView(ViewType::kEditor);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, view);
    HWND otherFrame = createFrame(frameX + 100, frameY + 100);
    EXPECT_EQ(second->attached(nullptr, kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(second->attached(otherFrame, kPlatformTypeNSView), kResultFalse);
    EXPECT_EQ(editorWindowIn(otherFrame), nullptr);
    ASSERT_EQ(second->attached(otherFrame, kPlatformTypeHWND), kResultOk);
    EXPECT_NE(editorWindowIn(otherFrame), nullptr);
    EXPECT_EQ(second->removed(), kResultOk);
    EXPECT_EQ(editorWindowIn(otherFrame), nullptr);
    second->release();
    DestroyWindow(otherFrame);

    // The first editor still paints what changes.
    SetForegroundWindow(frame);
    watch.reset();
    controller->setParamNormalized(100, 0.9);
    EXPECT_TRUE(pumpUntil([&] { return watch.paints >= 1; }, 3000));
}

TEST_F(EditorWindowTest, DragWithTheMouseShiftAndAReleaseOutside)
{
    controller->setParamNormalized(1, 0.5);
    drag(columnX(1), 300, {250});  // 50 up
    EXPECT_NEAR(value(1), 0.8, 1e-9);
    EXPECT_EQ(GetCapture(), editor);

    shiftKey(true);
    pump(20);
    mouseTo(editor, columnX(1), 150);  // 100 up, fine
    pump(20);
    EXPECT_NEAR(value(1), 0.85, 1e-9);
    shiftKey(false);
    pump(20);

    // Off the right of the window at the same height, then let go there.
    mouseTo(editor, 1100, 150);
    pump(20);
    leftButton(false);
    pump(50);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NEAR(value(1), 0.85, 1e-9);
    expectOneEdit(host, 1, 0.85);

    // Idle again: moves do nothing.
    host.events.clear();
    mouseTo(editor, columnX(1), 100);
    pump(30);
    EXPECT_TRUE(host.edits().empty());
}

TEST_F(EditorWindowTest, DragPastTheTopAndBack)
{
    controller->setParamNormalized(2, 0.5);
    drag(columnX(2), 300, {100, 110});
    EXPECT_NEAR(value(2), 0.94, 1e-9);
    leftButton(false);
    pump(30);
    expectOneEdit(host, 2, 0.94);
}

TEST_F(EditorWindowTest, IdleTicksPaintNothingAndWhatChangesIsRepainted)
{
    parkMouse();
    pump(300);
    watch.reset();
    pump(1000);
    EXPECT_GE(watch.timers, 3);
    EXPECT_EQ(watch.timerRepaints, 0);
    EXPECT_EQ(watch.paints, 0);

    // The host moves the meter (or automation a value): the next tick shows it.
    controller->setParamNormalized(100, 0.2);
    EXPECT_TRUE(pumpUntil([&] { return watch.timerRepaints > 0 && watch.paints > 0; }, 1000));
    controller->setParamNormalized(4, 0.25);
    const int painted = watch.paints;
    EXPECT_TRUE(pumpUntil([&] { return watch.paints > painted; }, 1000));

    // While dragging, the ticks leave the meter alone.
    drag(columnX(0), 300, {});
    watch.reset();
    controller->setParamNormalized(100, 0.7);
    pump(800);
    EXPECT_GE(watch.timers, 3);
    EXPECT_EQ(watch.timerRepaints, 0);

    // Each move repaints instead.
    mouseTo(editor, columnX(0), 280);
    const int before = watch.paints;
    EXPECT_TRUE(pumpUntil([&] { return watch.paints > before; }, 1000));
    leftButton(false);
    pump(30);
    expectOneEdit(host, 0, 0.62 + 20 * 0.006);
}

TEST_F(EditorWindowTest, RemovalDuringADragEndsItAndTheEditorAttachesAgain)
{
    drag(columnX(6), 300, {290});
    ASSERT_EQ(GetCapture(), editor);
    const HWND old = editor;
    EXPECT_EQ(view->removed(), kResultOk);
    editor = nullptr;
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(editorWindowIn(frame), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    expectOneEdit(host, 6, 0.1 + 10 * 0.006);

    // The button comes up after the window is gone: nothing more.
    leftButton(false);
    pump(30);
    EXPECT_EQ(host.count(EditEvent::End), 1);

    attach();
    click(editor, 250, 410);  // Range key
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 10", "perform 10", "end 10"));
    EXPECT_EQ(value(10), 1.0);
}

TEST_F(EditorWindowTest, ReleasingAnAttachedEditorRemovesItFirst)
{
    drag(columnX(3), 300, {310});
    const HWND old = editor;
    view->release();  // a host that skips removed()
    view = nullptr;
    editor = nullptr;
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(GetCapture(), nullptr);
    expectOneEdit(host, 3, 1.0 / 6.0 - 10 * 0.006);
}

TEST_F(EditorWindowTest, DoubleClicks)
{
    // On a column: the first click's drag, then the reset to the default.
    controller->setParamNormalized(5, 0.3);
    doubleClick(columnX(5), 300);
    EXPECT_EQ(value(5), 0.8);
    const std::vector<EditEvent> edits = host.edits();
    ASSERT_GE(edits.size(), 5u);
    EXPECT_EQ(describe(edits.front()), "begin 5");
    EXPECT_THAT(describe(std::vector(edits.end() - 3, edits.end())), ElementsAre("begin 5", "perform 5", "end 5"));
    EXPECT_EQ(edits[edits.size() - 2].value, 0.8);

    // On a key: one step, not two (the window class takes double-clicks).
    host.events.clear();
    doubleClick(100, 410);  // Mode key, at "LFO"
    EXPECT_EQ(value(9), 1.0);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 9", "perform 9", "end 9"));
}

TEST_F(EditorWindowTest, WheelOverTheColumns)
{
    const auto wheel = [&](int x, int y, int delta) {
        POINT p{x, y};
        ClientToScreen(editor, &p);
        PostMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                     MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        pump(30);
    };
    wheel(columnX(2), 300, 120);
    EXPECT_DOUBLE_EQ(value(2), 0.925);
    wheel(columnX(2), 300, -30);
    EXPECT_DOUBLE_EQ(value(2), 0.91875);
    wheel(150, 300, 120);         // the gap
    wheel(columnX(2), 180, 120);  // above the columns
    EXPECT_DOUBLE_EQ(value(2), 0.91875);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 2", "perform 2", "end 2", "begin 2", "perform 2", "end 2"));
}

TEST_F(EditorWindowTest, KeysRockerPresetsAndAppearance)
{
    click(editor, 100, 410);  // Mode: LFO to External
    click(editor, 170, 410);  // Waveform: Triangle to Saw up
    click(editor, 780, 410);  // rocker: to bypass
    EXPECT_EQ(value(9), 1.0);
    EXPECT_DOUBLE_EQ(value(8), 1.0 / 3.0);
    EXPECT_EQ(value(7), 1.0);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 9", "perform 9", "end 9", "begin 8", "perform 8", "end 8",
                                                    "begin 7", "perform 7", "end 7"));

    host.events.clear();
    click(editor, 859, 140);  // "05  CLOSE"
    EXPECT_EQ(describe(host.edits()), presetEdits());
    // Every parameter at the row's value, the ones added after the row was
    // first written too.
    const Preset& close = Mini::presets[4];
    ASSERT_EQ(close.name(), "CLOSE");
    for (ParamID tag = 0; tag < kNumParams; ++tag)
        EXPECT_DOUBLE_EQ(value(tag), close.values[tag]) << "tag " << tag;

    host.events.clear();
    click(editor, 862, 60);
    EXPECT_EQ(savedAppearance(controller), 2);
    EXPECT_TRUE(host.edits().empty());
    EXPECT_EQ(host.count(EditEvent::Dirty), 1);
}

// The keyboard under real input: a click focuses the control, the arrows
// (with Shift finer) edit it, Escape and Tab past the last control hand the
// focus back to the host's window.
TEST_F(EditorWindowTest, AClickFocusesAControlAndTheArrowsEditIt)
{
    const auto tap = [](WORD code) {
        virtualKey(code, true);
        virtualKey(code, false);
        pump(30);
    };
    // How many pixels the window shows otherwise than a full paint of the
    // values with the ring around `focused`, if any.
    const auto differs = [&](const Panel::Element* focused) {
        pump(30);
        ParamValues values{};
        for (std::size_t tag = 0; tag < values.size(); ++tag)
            values[tag] = value(static_cast<ParamID>(tag));
        const double scale = clientSize().cx / static_cast<double>(Panel::width);
        const Picture expected = gdiPaint(0, values, value(ControlMeter), scale, focused);
        const Picture shown{expected.width, expected.height, screenPixels(editor)};
        return compare(shown, expected, expected.width, expected.height).count;
    };
    click(editor, 90 + 116 * 2, 300);  // Depth
    EXPECT_EQ(GetFocus(), editor);
    EXPECT_EQ(differs(nullptr), 0) << "a click focuses without the ring";
    host.events.clear();
    controller->setParamNormalized(2, 0.5);
    tap(VK_UP);
    shiftKey(true);
    tap(VK_UP);
    shiftKey(false);
    tap(VK_NEXT);
    EXPECT_NEAR(value(2), 0.411, 1e-12);
    EXPECT_EQ(differs(&Panel::element(Panel::Area::Column, Depth)), 0) << "the ring around Depth after the keys";
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 2", "perform 2", "end 2", "begin 2", "perform 2", "end 2",
                                                    "begin 2", "perform 2", "end 2"));
    tap(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), frame);
    tap(VK_UP);
    EXPECT_EQ(host.edits().size(), 9u) << "the keys are the host's again";
    // Phase is the last control in the reading order.
    click(editor, 740, 470);
    EXPECT_EQ(GetFocus(), editor);
    tap(VK_TAB);
    EXPECT_EQ(GetFocus(), frame);
}

// Keys the panel does not use, and their characters, go on to the window the
// host gave it, so the host's shortcuts work after a click on the panel; a
// key it uses, and that key's character, stay with the panel.
std::vector<std::pair<UINT, WPARAM>> heardByFrame;
WNDPROC frameProcBefore = nullptr;

LRESULT CALLBACK listeningFrame(HWND window, UINT message, WPARAM first, LPARAM second)
{
    if (message == WM_KEYDOWN || message == WM_CHAR)
        heardByFrame.emplace_back(message, first);
    return CallWindowProcW(frameProcBefore, window, message, first, second);
}

TEST_F(EditorWindowTest, KeysThePanelDoesNotUseGoOnToTheHostsWindow)
{
    const auto tap = [](WORD code) {
        virtualKey(code, true);
        virtualKey(code, false);
        pump(30);
    };
    heardByFrame.clear();
    frameProcBefore =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&listeningFrame)));
    const Panel::Point space = centreAt(Panel::Area::RangeKey, 0, 1);
    click(editor, space.x, space.y);
    ASSERT_EQ(GetFocus(), editor);
    host.events.clear();
    tap(VK_SPACE);  // steps the Range key
    tap('A');
    virtualKey(VK_CONTROL, true);
    tap(VK_UP);  // the host's shortcut, not the Range key's step
    virtualKey(VK_CONTROL, false);
    tap(VK_F5);
    pump(30);
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProcBefore));
    EXPECT_THAT(heardByFrame, ElementsAre(Pair(WM_KEYDOWN, 'A'), Pair(WM_CHAR, 'a'), Pair(WM_KEYDOWN, VK_CONTROL),
                                          Pair(WM_KEYDOWN, VK_UP), Pair(WM_KEYDOWN, VK_F5)));
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 10", "perform 10", "end 10"));
}

// The tempo controls under real input: the SYNC key, the Rate column that
// then steps the note value, and the Phase control.
TEST_F(EditorWindowTest, SyncKeyNoteValueAndPhase)
{
    const Panel::Point sync = centreAt(Panel::Area::SyncKey, 0, 1);
    click(editor, sync.x, sync.y);
    EXPECT_EQ(value(Sync), 1.0);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 11", "perform 11", "end 11"));

    // 50 pixels up from 1/1: 0.3 of the range, five steps of 1/17, to 1/4.
    host.events.clear();
    drag(columnX(Rate), 300, {290, 270, 250});
    leftButton(false);
    pump(30);
    expectOneEdit(host, Note, 8.0 / 17);
    EXPECT_EQ(value(Rate), 0.62) << "Rate stays as it was";

    host.events.clear();
    const Panel::Point phase = centreAt(Panel::Area::SmallControl, 0, 1);
    drag(phase.x, phase.y, {phase.y - 50});
    leftButton(false);
    pump(30);
    expectOneEdit(host, Phase, 0.3);
    doubleClick(phase.x, phase.y);
    EXPECT_EQ(value(Phase), 0.0);
}

// The motion rows under real input: the RETRIGGER and STEREO keys step
// through their three values, one edit a press; the small controls drag 0.3
// of their range in 50 pixels and go back to their defaults on a
// double-click; SEED steps one value a pixel.
TEST_F(EditorWindowTest, RetriggerAndStereoKeysTheSmallControlsAndSeed)
{
    for (const auto& [area, tag] :
         {std::pair{Panel::Area::RetriggerKey, Retrigger}, {Panel::Area::StereoKey, Stereo}}) {
        const Panel::Point key = centreAt(area, 0, 1);
        const std::string t = std::to_string(tag);
        for (double expected : {0.5, 1.0, 0.0}) {
            host.events.clear();
            click(editor, key.x, key.y);
            EXPECT_EQ(value(tag), expected);
            EXPECT_THAT(describe(host.edits()), ElementsAre("begin " + t, "perform " + t, "end " + t));
        }
    }

    host.events.clear();
    const Panel::Point seed = centreAt(Panel::Area::SeedDisplay, 0, 1);
    drag(seed.x, seed.y, {seed.y - 20, seed.y - 50});
    leftButton(false);
    pump(30);
    expectOneEdit(host, Seed, 50.0 / 999);
    doubleClick(seed.x, seed.y);
    EXPECT_EQ(value(Seed), 0.0);

    struct Case {
        int index;
        ParamID tag;
        int dy;
        double dragged;
    } cases[] = {{1, Smooth, -50, 0.3}, {2, Mix, 50, 0.7}, {3, Width, 50, 0.7}, {4, Random, -50, 0.3}};
    for (const Case& c : cases) {
        host.events.clear();
        const Panel::Point p = centreAt(Panel::Area::SmallControl, c.index, 1);
        drag(p.x, p.y, {p.y + c.dy / 2, p.y + c.dy});
        leftButton(false);
        pump(30);
        expectOneEdit(host, c.tag, c.dragged);
        doubleClick(p.x, p.y);
        EXPECT_EQ(value(c.tag), specOf(c.tag).defaultNormalized) << "tag " << c.tag;
        EXPECT_EQ(host.count(EditEvent::Begin), host.count(EditEvent::End)) << "tag " << c.tag;
    }
}

// The live panel on screen in each appearance, saved for a look and checked
// in a flat stretch of the nameplate (dark in "ORIGINAL", light otherwise).
TEST_F(EditorWindowTest, ScreenshotsOfEachAppearance)
{
    const char* names[] = {"original", "vintage", "silver"};
    const int keyX[] = {640, 730, 820};
    controller->setParamNormalized(100, 0.8);  // the meter off centre
    for (int appearance = 0; appearance < 3; ++appearance) {
        const int before = watch.paints;
        click(editor, keyX[appearance], 60);
        parkMouse();
        ASSERT_EQ(savedAppearance(controller), appearance);
        ASSERT_TRUE(pumpUntil([&] { return watch.paints > before; }, 2000));
        pump(50);
        const COLORREF plate = screenPixel(editor, 515, 90);
        const int brightness = GetRValue(plate) + GetGValue(plate) + GetBValue(plate);
        if (appearance == 0)
            EXPECT_LT(brightness, 3 * 80) << std::hex << plate;
        else
            EXPECT_GT(brightness, 3 * 120) << std::hex << plate;
        if (!snapshotDir.empty()) {
            const std::string path = snapshotDir + "/editor-" + names[appearance] + ".png";
            EXPECT_TRUE(screenshot(editor, path)) << path;
        }
    }
}

// At a host's scale the window is the panel at that scale, the frame is asked
// for it, and presses at the scaled places find the keys, the rocker and the
// presets; a drag moves a value as far per panel pixel as at scale 1.
TEST_F(EditorWindowTest, AtTheHostsScaleEverythingScales)
{
    struct Case {
        float factor;
        LONG width, height;
    } cases[] = {{2.0f, 1800, 1120}, {1.5f, 1350, 840}};
    for (const Case& c : cases) {
        const int resizes = hostFrame.resizes;
        ASSERT_EQ(scaleTo(c.factor), kResultTrue);
        EXPECT_EQ(hostFrame.resizes, resizes + 1);
        const SIZE client = clientSize();
        EXPECT_EQ(client.cx, c.width);
        EXPECT_EQ(client.cy, c.height);
        ViewRect size;
        view->getSize(&size);
        EXPECT_EQ(size.getWidth(), c.width);
        EXPECT_EQ(size.getHeight(), c.height);

        host.events.clear();
        for (Panel::Area key :
             {Panel::Area::ModeKey, Panel::Area::WaveformKey, Panel::Area::RangeKey, Panel::Area::BypassRocker}) {
            const Panel::Point p = centreAt(key, 0, c.factor);
            click(editor, p.x, p.y);
        }
        const Panel::Point chop = centreAt(Panel::Area::PresetKey, 2, c.factor);
        click(editor, chop.x, chop.y);
        std::vector<std::string> expected{"begin 9",  "perform 9",  "end 9",  "begin 8", "perform 8", "end 8",
                                          "begin 10", "perform 10", "end 10", "begin 7", "perform 7", "end 7"};
        const std::vector<std::string> preset = presetEdits();
        expected.insert(expected.end(), preset.begin(), preset.end());
        EXPECT_EQ(describe(host.edits()), expected) << "scale " << c.factor;
        EXPECT_EQ(value(Depth), 1.0) << "CHOP applied";

        // 50 panel pixels up is 0.3, whatever the scale.
        host.events.clear();
        controller->setParamNormalized(Pan, 0.5);
        const Panel::Point pan = centreAt(Panel::Area::Column, 1, c.factor);
        drag(pan.x, pan.y, {pan.y - static_cast<int>(50 * c.factor)});
        leftButton(false);
        pump(30);
        expectOneEdit(host, Pan, 0.8);
    }
    // Nonsense is refused and changes nothing.
    EXPECT_EQ(scaleTo(0.25f), kResultFalse);
    EXPECT_EQ(scaleTo(8.0f), kResultFalse);
    EXPECT_EQ(clientSize().cx, 1350);
}

// Without a factor from the host, the display's DPI decides, and a move to a
// display of another scale (the message Windows sends child windows after
// their parent moved) resizes through the frame; a host's factor then wins.
TEST_F(EditorWindowTest, TheDisplaysScaleWhenTheHostSaysNothing)
{
    playDisplayDpi(144);
    SendMessageW(editor, 0x02E3 /* WM_DPICHANGED_AFTERPARENT */, 0, 0);
    pump(30);
    EXPECT_EQ(clientSize().cx, 1350);
    EXPECT_EQ(clientSize().cy, 840);
    EXPECT_EQ(hostFrame.resizes, 1);

    ASSERT_EQ(scaleTo(2.0f), kResultTrue);
    playDisplayDpi(96);
    SendMessageW(editor, 0x02E3, 0, 0);
    pump(30);
    EXPECT_EQ(clientSize().cx, 1800) << "the host's factor, not the display's, and never both";
    playDisplayDpi(0);
}

// The display's own DPI, with no factor from the host: the window and the
// host's frame take the panel at that scale, and presses at scaled centres
// find their elements.
TEST_F(EditorWindowTest, AtTheDisplaysRealDpi)
{
    if (displayDpi == 0)
        GTEST_SKIP() << "for a prefix set to a DPI (--display-dpi=N)";
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, displayDpi) << "the prefix's display";
    const double scale = dpi / 96.0;
    const LONG width = std::lround(900 * scale), height = std::lround(560 * scale);
    EXPECT_EQ(clientSize().cx, width);
    EXPECT_EQ(clientSize().cy, height);
    RECT framed{};
    GetClientRect(frame, &framed);
    EXPECT_EQ(framed.right, width);
    EXPECT_EQ(framed.bottom, height);
    EXPECT_EQ(hostFrame.resizes, 1);

    for (Panel::Area key : {Panel::Area::ModeKey, Panel::Area::RangeKey, Panel::Area::BypassRocker}) {
        const Panel::Point p = centreAt(key, 0, scale);
        click(editor, p.x, p.y);
    }
    const Panel::Point chop = centreAt(Panel::Area::PresetKey, 2, scale);
    click(editor, chop.x, chop.y);
    std::vector<std::string> expected{"begin 9", "perform 9", "end 9",     "begin 10", "perform 10",
                                      "end 10",  "begin 7",   "perform 7", "end 7"};
    const std::vector<std::string> preset = presetEdits();
    expected.insert(expected.end(), preset.begin(), preset.end());
    EXPECT_EQ(describe(host.edits()), expected);
}

// Attached again after the scale and the values changed while it was away:
// the window's first paint, which comes before any tick of its timer, shows
// all of what a later repaint of the same state shows.
TEST_F(EditorWindowTest, TheFirstPaintAfterAttachingAgainIsComplete)
{
    ASSERT_EQ(view->removed(), kResultOk);
    editor = nullptr;
    ASSERT_EQ(scaleTo(2.0f), kResultTrue);
    controller->setParamNormalized(Pan, 0.9);
    controller->setParamNormalized(ControlMeter, 0.2);
    ASSERT_EQ(view->attached(frame, kPlatformTypeHWND), kResultOk);
    editor = editorWindowIn(frame);
    ASSERT_NE(editor, nullptr);
    // Its timer held back, so that what shows is the window's first paint
    // and no tick's.
    KillTimer(editor, Editor::repaintTimerId);
    watch.reset();
    watchWindow(editor, watch);
    ASSERT_TRUE(pumpUntil([&] { return watch.paints > 0; }, 3000));
    pump(100);
    EXPECT_EQ(watch.timers, 0);
    EXPECT_EQ(clientSize().cx, 1800);
    EXPECT_EQ(clientSize().cy, 1120);
    const std::vector<std::uint32_t> first = screenPixels(editor);

    SetTimer(editor, Editor::repaintTimerId, Editor::repaintPeriodMs, nullptr);
    pump(250);  // ticks: the picture as the timer keeps it
    const int paints = watch.paints;
    InvalidateRect(editor, nullptr, FALSE);
    ASSERT_TRUE(pumpUntil([&] { return watch.paints > paints; }, 2000));
    const std::vector<std::uint32_t> again = screenPixels(editor);
    ASSERT_EQ(first.size(), again.size());
    ASSERT_EQ(first.size(), 1800u * 1120u);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        differ += first[i] != again[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u);
}

// The live panel at scale 2 in each look, for a look at full size.
TEST_F(EditorWindowTest, ScreenshotsAtScaleTwo)
{
    ASSERT_EQ(scaleTo(2.0f), kResultTrue);
    const char* names[] = {"original", "vintage", "silver"};
    controller->setParamNormalized(100, 0.8);
    for (int appearance = 0; appearance < 3; ++appearance) {
        const Panel::Point key = centreAt(Panel::Area::AppearanceKey, appearance, 2.0);
        click(editor, key.x, key.y);
        parkMouse();
        ASSERT_EQ(savedAppearance(controller), appearance);
        pump(300);
        if (!snapshotDir.empty()) {
            const std::string path = snapshotDir + "/editor-" + names[appearance] + "-2x.png";
            EXPECT_TRUE(screenshot(editor, path)) << path;
        }
    }
}

// A right-click over a control brings the host's menu for its parameter,
// popped up at the click in the view's device pixels, at every scale;
// elsewhere nothing, and never an edit.
TEST_F(EditorWindowTest, RightClicksAskTheHostForItsMenu)
{
    for (float factor : {1.0f, 2.0f}) {
        if (factor != 1.0f) {
            ASSERT_EQ(scaleTo(factor), kResultTrue);
        }
        for (const Panel::Element& e : Panel::elements) {
            if (e.hit.empty())
                continue;
            const Panel::Point p = centreAt(e.area, e.index, factor);
            host.events.clear();
            mouseTo(editor, p.x, p.y);
            rightButton(true);
            pump(10);
            rightButton(false);
            pump(30);
            std::vector<std::string> expected;
            if (e.target.kind == Panel::Target::Kind::Parameter)
                expected = {"menu " + std::to_string(e.target.value),
                            "popup " + std::to_string(p.x) + "," + std::to_string(p.y)};
            EXPECT_EQ(describe(host.events), expected)
                << "element " << static_cast<int>(e.area) << " " << e.index << " at scale " << factor;
        }
    }
    EXPECT_EQ(host.menusHeld(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Whatever the order of the host's calls about size and scale, and whatever
// the display's DPI, the host's window ends at the view's size and so does
// the editor's, asked for at most once.
TEST(EditorSizeOrders, TheHostsWindowTakesTheViewsSize)
{
    for (const SizeOrder& order : sizeOrders()) {
        playDisplayDpi(static_cast<UINT>(std::lround(order.display * 96)));
        IEditController* controller = bundle->createController();
        ASSERT_NE(controller, nullptr);
        IPlugView* view = controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        HostFrame host(nullptr);
        for (HostCall call : order.calls) {
            ViewRect size;
            switch (call) {
            case HostCall::GetSize:
                view->getSize(&size);
                host.window = createFrame(frameX, frameY, size.getWidth(), size.getHeight());
                break;
            case HostCall::Factor:
                FUnknownPtr<IPlugViewContentScaleSupport>(view)->setContentScaleFactor(
                    static_cast<float>(*order.factor));
                break;
            case HostCall::Frame:
                view->setFrame(&host);
                break;
            case HostCall::Attach:
                EXPECT_EQ(view->attached(host.window, kPlatformTypeHWND), kResultOk) << order.what;
                break;
            }
        }
        pump(30);
        RECT framed{}, shown{};
        GetClientRect(host.window, &framed);
        GetClientRect(editorWindowIn(host.window), &shown);
        for (const RECT& r : {framed, shown}) {
            EXPECT_EQ(r.right, order.width) << order.what;
            EXPECT_EQ(r.bottom, order.height) << order.what;
        }
        EXPECT_EQ(host.resizes, order.resizes) << order.what;
        view->removed();
        view->setFrame(nullptr);
        view->release();
        controller->terminate();
        controller->release();
        DestroyWindow(host.window);
    }
    playDisplayDpi(0);
}

// The classic editor leak: hundreds of attach, paint, scale change and
// removal cycles, with the audio thread processing all along, leave the
// plug-in holding no more windows, timers, GDI or GDI+ objects than before.
TEST(EditorCycles, LeaveNothingBehind)
{
    AudioLoop audio(bundle->factory());
    ASSERT_TRUE(audio.running());
    IEditController* controller = bundle->createController();
    ASSERT_NE(controller, nullptr);
    HWND frame = createFrame(frameX, frameY);
    HostFrame hostFrame(frame);
    const GuiObjects before = liveGuiObjects();
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userBefore = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);

    const float factors[] = {1.0f, 2.0f, 1.5f};
    for (int cycle = 0; cycle < 200; ++cycle) {
        IPlugView* view = controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        view->setFrame(&hostFrame);
        ASSERT_EQ(view->attached(frame, kPlatformTypeHWND), kResultOk);
        FUnknownPtr<IPlugViewContentScaleSupport>(view)->setContentScaleFactor(factors[cycle % 3]);
        controller->setParamNormalized(100, (cycle % 10) / 10.0);
        controller->setParamNormalized(cycle % 7, (cycle % 5) / 5.0);
        HWND editor = editorWindowIn(frame);
        UpdateWindow(editor);
        pump(5);
        EXPECT_EQ(view->removed(), kResultOk);
        view->setFrame(nullptr);
        view->release();
    }
    pump(50);

    EXPECT_EQ(liveGuiObjects(), before);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userBefore);
    EXPECT_GT(audio.blocks(), 100);
    controller->terminate();
    controller->release();
    DestroyWindow(frame);
}

}  // namespace
}  // namespace Sorvik::Testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // --display-dpi=N: the DPI the prefix's display is set to.
    const char* const dpiOption = "--display-dpi=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], dpiOption, std::strlen(dpiOption)) != 0)
            continue;
        Sorvik::Testing::displayDpi = std::atoi(argv[i] + std::strlen(dpiOption));
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        break;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_window_test BUNDLE_BINARY [SNAPSHOT_DIR] [--display-dpi=N]\n");
        return 2;
    }
    if (argc > 2)
        Sorvik::Testing::snapshotDir = argv[2];
    // A DPI-aware host, as hosts today are: its windows report the display's
    // DPI, where a DPI-unaware one's report 96 and are stretched.
    SetProcessDPIAware();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int result = 1;
    {
        Sorvik::Testing::Bundle bundle(argv[1]);
        if (!bundle) {
            std::fprintf(stderr, "cannot load %s\n", argv[1]);
        } else if (!Sorvik::Testing::watchGuiObjects(static_cast<HMODULE>(bundle.nativeHandle()))) {
            std::fprintf(stderr, "cannot watch the imports of %s\n", argv[1]);
        } else {
            Sorvik::Testing::bundle = &bundle;
            result = RUN_ALL_TESTS();
            Sorvik::Testing::bundle = nullptr;
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return result;
}
