// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux editor in a real X11 window under a host's run loop: a top-level
// frame, the bundle's controller and its editor, driven by real input
// through XTEST (presses, moves, Shift, releases outside the window,
// double-clicks, the wheel, right-clicks) and watched from outside: the
// window tree, the pointer grab, the window's pixels and every drawing into
// it (DAMAGE). The main tests run twice: with a host that speaks no XEmbed,
// and with one that embeds the editor through XEmbed as the SDK's editor
// host does.
#include "cairo_paint.h"
#include "editor_host.h"
#include "xembed_site.h"

#include "editor/double_click.h"
#include "editor/host_checks.h"
#include "editor/xembed.h"
#include "panel/layout.h"
#include "params/params.h"
#include "params/presets.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ::testing::ElementsAre;

Bundle* bundle = nullptr;
TestDisplay* display = nullptr;
std::string snapshotDir;

// The frame sits away from the screen's corner, so that screen and window
// coordinates differ.
constexpr int frameX = 40, frameY = 30;

constexpr int columnX(int k) { return 90 + 116 * k; }

enum Button { left = 1, right = 3, wheelAway = 4, wheelTowards = 5 };

// The host around the editor: one that speaks no XEmbed, as many do, or one
// that embeds it through XEmbed.
enum class Host { Plain, XEmbed };

std::string hostName(const ::testing::TestParamInfo<Host>& info)
{
    return info.param == Host::Plain ? "Plain" : "XEmbed";
}

struct X11EditorTest : ::testing::TestWithParam<Host> {
    void SetUp() override
    {
        ASSERT_NE(bundle, nullptr);
        loop.watch(display->descriptor(), [] { display->dispatch(); });
        controller = bundle->createController();
        ASSERT_NE(controller, nullptr);
        host.controller = controller;
        controller->setComponentHandler(&host);
        frame = display->createFrame(frameX, frameY, 900, 560);
        hostFrame.window = frame;
        if (GetParam() == Host::XEmbed)
            site = std::make_unique<XEmbedSite>(*display, frame);
        view = controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        view->setFrame(&hostFrame);
        attach();
    }

    void TearDown() override
    {
        if (leftDown)
            leftButton(false);
        shiftKey(false);
        park();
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
            display->destroy(frame);
        loop.settle();
        site = nullptr;
    }

    void attach()
    {
        if (site)
            site->client.reset();
        ASSERT_EQ(view->attached(parentHandle(frame), kPlatformTypeX11EmbedWindowID), kResultOk);
        const std::vector<xcb_window_t> children = display->children(frame);
        ASSERT_EQ(children.size(), 1u);
        editor = children[0];
        if (site) {
            // Embedded as the SDK's editor host does it, which reads the
            // window's XEmbed info as it learns of the window. The notice
            // may have come in with the replies above, where the loop's
            // watch on the connection does not see it.
            display->dispatch();
            ASSERT_TRUE(loop.runUntil([&] { return site->client.has_value(); }, 3000)) << "no window reported";
            EXPECT_EQ(site->client->window, editor);
            EXPECT_TRUE(site->client->info) << "no _XEMBED_INFO when the window was made";
            EXPECT_EQ(site->client->version, Editor::XEmbed::version);
            EXPECT_EQ(site->client->flags & Editor::XEmbed::mapped, 0u) << "the embedder maps the window";
            ASSERT_FALSE(site->client->refused);
        }
        display->watchDamage(editor);
        display->damage = 0;
        display->expose(editor);
        ASSERT_TRUE(loop.runUntil([] { return display->damage > 0; }, 3000)) << "the editor never painted";
        loop.settle();
        host.events.clear();
    }

    // Away from the editor, so that nothing happens over it.
    void park()
    {
        display->moveOnScreen(2000, 1250);
        loop.settle();
    }

    void moveTo(int x, int y)
    {
        display->moveTo(editor, x, y);
        loop.settle();
    }
    void leftButton(bool down)
    {
        display->button(left, down);
        leftDown = down;
        loop.settle();
    }
    void shiftKey(bool down)
    {
        display->shift(down);
        loop.settle();
    }
    void buttonClick(int button)
    {
        display->button(button, true);
        display->button(button, false);
        loop.settle();
    }

    void drag(int x, int fromY, std::initializer_list<int> ys)
    {
        moveTo(x, fromY);
        leftButton(true);
        for (int y : ys)
            moveTo(x, y);
    }

    // A press and release; one close to the last click waits until it can
    // no longer pair with it into a double-click.
    void click(int x, int y)
    {
        if (std::abs(x - lastClick.x) < 16 && std::abs(y - lastClick.y) < 16)
            loop.runUntil([&] { return HostRunLoop::Clock::now() > lastClickTime + pairingTime; }, 2000);
        moveTo(x, y);
        buttonClick(left);
        lastClick = {x, y};
        lastClickTime = HostRunLoop::Clock::now();
    }

    void doubleClick(int x, int y)
    {
        moveTo(x, y);
        display->button(left, true);
        display->button(left, false);
        display->button(left, true);
        display->button(left, false);
        loop.settle();
    }

    void pointerAction(int x, int y, int button)
    {
        moveTo(x, y);
        buttonClick(button);
    }

    // A key pressed and let go where the editor has the focus: played on the
    // server in a plain host, forwarded by the embedder under XEmbed.
    void tapKey(std::uint32_t keysym, std::uint16_t state = 0)
    {
        const std::uint8_t code = display->keycode(keysym);
        ASSERT_NE(code, 0) << "no key " << keysym;
        // The modifiers held on the server, or told in the forwarded events.
        const std::uint32_t shiftL = 0xffe1, controlL = 0xffe3;
        const bool shift = (state & XCB_MOD_MASK_SHIFT) != 0, control = (state & XCB_MOD_MASK_CONTROL) != 0;
        for (const bool down : {true, false}) {
            if (site) {
                site->forwardKey(code, down, state);
                continue;
            }
            if (down && shift)
                display->key(shiftL, true);
            if (down && control)
                display->key(controlL, true);
            display->key(keysym, down);
            if (!down && shift)
                display->key(shiftL, false);
            if (!down && control)
                display->key(controlL, false);
        }
        loop.settle();
    }

    double value(ParamID tag) { return controller->getParamNormalized(tag); }

    tresult scaleTo(double factor)
    {
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        const tresult result = scaling ? scaling->setContentScaleFactor(static_cast<float>(factor)) : kNoInterface;
        loop.settle();
        return result;
    }

    // What the view, the host and the controller hold once the editor is
    // gone: no window in the frame, nothing in the run loop, the pointer free.
    void expectNothingLeft()
    {
        if (frame) {
            EXPECT_TRUE(display->children(frame).empty());
        }
        EXPECT_EQ(loop.handlers(), 0);
        EXPECT_TRUE(display->pointerFree());
    }

    // The number of pixels the editor's window shows otherwise than a full
    // paint through Cairo of the controller's state at the scale, with the
    // focus ring around `focused` if given (the first one's place in
    // `first`), and what it shows.
    int differsFromFullPaint(double scale, std::string& first, std::vector<std::uint32_t>& shown,
                             const Panel::Element* focused = nullptr)
    {
        ParamValues values{};
        for (std::size_t tag = 0; tag < values.size(); ++tag)
            values[tag] = value(static_cast<ParamID>(tag));
        const Picture expected = cairoPaint(savedAppearance(controller), values, value(ControlMeter), scale, focused);
        shown = display->pixels(editor, expected.width, expected.height);
        if (shown.empty()) {
            ADD_FAILURE() << "not a 24-bit window";
            return -1;
        }
        const Mismatch mismatch =
            compare({expected.width, expected.height, shown}, expected, expected.width, expected.height);
        first = mismatch.first;
        return mismatch.count;
    }

    HostRunLoop loop;
    IEditController* controller = nullptr;
    IPlugView* view = nullptr;
    HostFrame hostFrame{*display, &loop, XCB_NONE};
    std::unique_ptr<XEmbedSite> site;
    xcb_window_t frame = XCB_NONE;
    xcb_window_t editor = XCB_NONE;
    EditRecorder host;
    bool leftDown = false;
    Panel::Point lastClick{-1000, -1000};
    HostRunLoop::Clock::time_point lastClickTime{};
    const std::chrono::milliseconds pairingTime{Editor::doubleClickMs + 100};
};

// The tests that need no second run with an embedder: the plain host only.
using X11EditorOnce = X11EditorTest;
// What only an XEmbed host sends.
using X11EditorEmbedded = X11EditorTest;

INSTANTIATE_TEST_SUITE_P(Hosts, X11EditorTest, ::testing::Values(Host::Plain, Host::XEmbed), hostName);
INSTANTIATE_TEST_SUITE_P(Hosts, X11EditorOnce, ::testing::Values(Host::Plain), hostName);
INSTANTIATE_TEST_SUITE_P(Hosts, X11EditorEmbedded, ::testing::Values(Host::XEmbed), hostName);

TEST_P(X11EditorTest, ViewCreationAndAttachment)
{
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);

    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 900);
    EXPECT_EQ(size.getHeight(), 560);
    EXPECT_EQ(view->canResize(), kResultFalse);
    EXPECT_EQ(display->size(editor), (TestDisplay::Size{900, 560}));
    EXPECT_EQ(loop.handlers(), 2) << "a timer and the connection";
    EXPECT_EQ(view->attached(parentHandle(frame), kPlatformTypeX11EmbedWindowID), kResultFalse) << "already attached";
    EXPECT_EQ(display->children(frame).size(), 1u);

    // A second editor of the same controller, in a frame of its own, lives
    // independently.
    IPlugView* second = controller->createView(ViewType::kEditor);
    ASSERT_NE(second, nullptr);
    const xcb_window_t otherFrame = display->createFrame(frameX + 100, frameY + 100, 900, 560);
    HostFrame otherHost(*display, &loop, otherFrame);
    second->setFrame(&otherHost);
    EXPECT_EQ(second->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(second->attached(parentHandle(otherFrame), kPlatformTypeHWND), kResultFalse);
    EXPECT_TRUE(display->children(otherFrame).empty());
    ASSERT_EQ(second->attached(parentHandle(otherFrame), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(display->children(otherFrame).size(), 1u);
    EXPECT_EQ(loop.handlers(), 4);
    EXPECT_EQ(second->removed(), kResultOk);
    EXPECT_TRUE(display->children(otherFrame).empty());
    EXPECT_EQ(loop.handlers(), 2);
    second->setFrame(nullptr);
    second->release();
    display->destroy(otherFrame);

    // The first editor still paints what changes.
    display->damage = 0;
    controller->setParamNormalized(ControlMeter, 0.9);
    EXPECT_TRUE(loop.runUntil([] { return display->damage > 0; }, 3000));
}

// Without what it needs the view does not attach, and leaves nothing behind:
// no window, no handler in the run loop, no connection. It attaches once
// given it.
TEST_P(X11EditorOnce, RefusedWithoutARunLoopADisplayOrAParent)
{
    struct Case {
        const char* what;
        bool frame = true;
        bool runLoop = true;
        bool timers = true;
        bool display = true;
        bool parent = true;
    } cases[] = {
        {"no frame", false},
        {"a frame without a run loop", true, false},
        {"a run loop without timers", true, true, false},
        {"no display (DISPLAY unset)", true, true, true, false},
        {"a parent window that does not exist", true, true, true, true, false},
    };
    const char* const displayVariable = std::getenv("DISPLAY");
    ASSERT_NE(displayVariable, nullptr);
    const std::string displayName = displayVariable;
    for (const Case& c : cases) {
        HostRunLoop otherLoop;
        otherLoop.refuseTimers = !c.timers;
        const xcb_window_t otherFrame = display->createFrame(frameX + 100, frameY + 100, 900, 560);
        HostFrame otherHost(*display, c.runLoop ? &otherLoop : nullptr, otherFrame);
        IPlugView* other = controller->createView(ViewType::kEditor);
        ASSERT_NE(other, nullptr);
        if (c.frame)
            other->setFrame(&otherHost);
        if (!c.display)
            unsetenv("DISPLAY");
        const int descriptors = openDescriptors();
        const xcb_window_t parent = c.parent ? otherFrame : otherFrame + 0x100000;
        EXPECT_EQ(other->attached(parentHandle(parent), kPlatformTypeX11EmbedWindowID), kResultFalse) << c.what;
        setenv("DISPLAY", displayName.c_str(), 1);
        EXPECT_EQ(openDescriptors(), descriptors) << c.what;
        EXPECT_EQ(otherLoop.handlers(), 0) << c.what;
        EXPECT_TRUE(display->children(otherFrame).empty()) << c.what;

        otherLoop.refuseTimers = false;
        other->setFrame(&otherHost);
        otherHost.loop = &otherLoop;
        EXPECT_EQ(other->attached(parentHandle(otherFrame), kPlatformTypeX11EmbedWindowID), kResultOk) << c.what;
        EXPECT_EQ(otherLoop.handlers(), 2) << c.what;
        other->removed();
        other->setFrame(nullptr);
        other->release();
        display->destroy(otherFrame);
    }
}

TEST_P(X11EditorTest, DragWithTheMouseShiftAndAReleaseOutside)
{
    controller->setParamNormalized(Pan, 0.5);
    drag(columnX(1), 300, {250});  // 50 up
    EXPECT_NEAR(value(Pan), 0.8, 1e-9);
    EXPECT_FALSE(display->pointerFree()) << "the editor holds the pointer";

    shiftKey(true);
    moveTo(columnX(1), 150);  // 100 up, fine
    EXPECT_NEAR(value(Pan), 0.85, 1e-9);
    shiftKey(false);

    // Off the right of the window at the same height, then let go there.
    moveTo(1100, 150);
    leftButton(false);
    EXPECT_TRUE(display->pointerFree());
    EXPECT_NEAR(value(Pan), 0.85, 1e-9);
    expectOneEdit(host, Pan, 0.85);

    // Idle again: moves do nothing.
    host.events.clear();
    moveTo(columnX(1), 100);
    EXPECT_TRUE(host.edits().empty());
}

TEST_P(X11EditorTest, DragPastTheTopAndBack)
{
    controller->setParamNormalized(Depth, 0.5);
    drag(columnX(2), 300, {100, 110});
    EXPECT_NEAR(value(Depth), 0.94, 1e-9);
    leftButton(false);
    expectOneEdit(host, Depth, 0.94);
}

// The run loop's ticks seen from the host, the window's drawings seen from
// the server: an idle editor is called and draws nothing.
TEST_P(X11EditorOnce, IdleTicksPaintNothingAndWhatChangesIsRepainted)
{
    park();
    loop.run(300);
    display->damage = 0;
    const int ticks = loop.timerCalls;
    loop.run(1000);
    EXPECT_GE(loop.timerCalls - ticks, 8);
    EXPECT_EQ(display->damage, 0);

    // The host moves the meter (or automation a value): the next tick shows it.
    controller->setParamNormalized(ControlMeter, 0.2);
    EXPECT_TRUE(loop.runUntil([] { return display->damage > 0; }, 1000));
    loop.settle();
    const int painted = display->damage;
    controller->setParamNormalized(Input, 0.25);
    EXPECT_TRUE(loop.runUntil([&] { return display->damage > painted; }, 1000));

    // While dragging, the ticks leave the meter alone.
    drag(columnX(0), 300, {});
    display->damage = 0;
    const int dragTicks = loop.timerCalls;
    controller->setParamNormalized(ControlMeter, 0.7);
    loop.run(800);
    EXPECT_GE(loop.timerCalls - dragTicks, 5);
    EXPECT_EQ(display->damage, 0);

    // Each move repaints instead.
    moveTo(columnX(0), 280);
    EXPECT_GT(display->damage, 0);
    leftButton(false);
    expectOneEdit(host, Rate, 0.62 + 20 * 0.006);
}

TEST_P(X11EditorTest, RemovalDuringADragEndsItAndTheEditorAttachesAgain)
{
    drag(columnX(6), 300, {290});
    ASSERT_FALSE(display->pointerFree());
    EXPECT_EQ(view->removed(), kResultOk);
    editor = XCB_NONE;
    expectNothingLeft();
    expectOneEdit(host, Slew, 0.1 + 10 * 0.006);

    // The button comes up after the window is gone: nothing more.
    leftButton(false);
    EXPECT_EQ(host.count(EditEvent::End), 1);

    attach();
    click(250, 410);  // Range key
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 10", "perform 10", "end 10"));
    EXPECT_EQ(value(Range), 1.0);
}

TEST_P(X11EditorTest, ReleasingAnAttachedEditorRemovesItFirst)
{
    drag(columnX(3), 300, {310});
    view->release();  // a host that skips removed()
    view = nullptr;
    editor = XCB_NONE;
    expectNothingLeft();
    expectOneEdit(host, Contour, 1.0 / 6.0 - 10 * 0.006);
}

// The host destroys its window, and ours with it, in the middle of a drag:
// the edit ends, and the view is still removed cleanly afterwards.
TEST_P(X11EditorTest, TheHostDestroyingItsWindowEndsADrag)
{
    controller->setParamNormalized(Pan, 0.5);
    drag(columnX(1), 300, {280});
    display->destroy(frame);
    frame = XCB_NONE;
    loop.settle();
    expectOneEdit(host, Pan, 0.62);
    EXPECT_TRUE(display->pointerFree());
    EXPECT_EQ(view->removed(), kResultOk);
    editor = XCB_NONE;
    expectNothingLeft();
}

// The host hides its window during a drag: the server takes the pointer
// grab away with the window, and the edit ends as when Windows takes the
// capture.
TEST_P(X11EditorTest, LosingThePointerGrabEndsTheDrag)
{
    controller->setParamNormalized(Pan, 0.5);
    drag(columnX(1), 300, {290});
    display->map(frame, false);
    loop.settle();
    expectOneEdit(host, Pan, 0.56);
    EXPECT_TRUE(display->pointerFree());

    // Shown again, it works as before.
    display->map(frame, true);
    leftButton(false);
    host.events.clear();
    click(250, 410);  // Range key
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 10", "perform 10", "end 10"));
}

TEST_P(X11EditorTest, DoubleClicks)
{
    // On a column: the first click's drag, then the reset to the default.
    controller->setParamNormalized(Output, 0.3);
    doubleClick(columnX(5), 300);
    EXPECT_EQ(value(Output), 0.8);
    const std::vector<EditEvent> edits = host.edits();
    ASSERT_GE(edits.size(), 5u);
    EXPECT_EQ(describe(edits.front()), "begin 5");
    EXPECT_THAT(describe(std::vector(edits.end() - 3, edits.end())), ElementsAre("begin 5", "perform 5", "end 5"));
    EXPECT_EQ(edits[edits.size() - 2].value, 0.8);

    // On a key: one step, not two.
    host.events.clear();
    doubleClick(100, 410);  // Mode key, at "LFO"
    EXPECT_EQ(value(Mode), 1.0);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 9", "perform 9", "end 9"));

    // Slower than a double-click: two steps.
    host.events.clear();
    click(100, 410);
    click(100, 410);
    EXPECT_EQ(value(Mode), 0.5);
    EXPECT_EQ(host.count(EditEvent::Begin), 2);
}

TEST_P(X11EditorTest, WheelOverTheColumns)
{
    pointerAction(columnX(2), 300, wheelAway);
    EXPECT_DOUBLE_EQ(value(Depth), 0.925);
    pointerAction(columnX(2), 300, wheelTowards);
    pointerAction(columnX(2), 300, wheelTowards);
    EXPECT_DOUBLE_EQ(value(Depth), 0.875);
    pointerAction(150, 300, wheelAway);         // the gap
    pointerAction(columnX(2), 180, wheelAway);  // above the columns
    EXPECT_DOUBLE_EQ(value(Depth), 0.875);
    EXPECT_EQ(host.count(EditEvent::Begin), 3);
    EXPECT_EQ(host.count(EditEvent::End), 3);
}

TEST_P(X11EditorTest, KeysRockerPresetsAndAppearance)
{
    click(100, 410);  // Mode: LFO to External
    click(170, 410);  // Waveform: Triangle to Saw up
    click(780, 410);  // rocker: to bypass
    EXPECT_EQ(value(Mode), 1.0);
    EXPECT_DOUBLE_EQ(value(Waveform), 1.0 / 3.0);
    EXPECT_EQ(value(Bypass), 1.0);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 9", "perform 9", "end 9", "begin 8", "perform 8", "end 8",
                                                    "begin 7", "perform 7", "end 7"));

    host.events.clear();
    click(859, 140);  // "05  CLOSE"
    EXPECT_EQ(describe(host.edits()), presetEdits());
    // Every parameter at the row's value, the ones added after the row was
    // first written too.
    const Preset& close = Mini::presets[4];
    ASSERT_EQ(close.name(), "CLOSE");
    for (ParamID tag = 0; tag < kNumParams; ++tag)
        EXPECT_DOUBLE_EQ(value(tag), close.values[tag]) << "tag " << tag;

    host.events.clear();
    click(862, 60);
    EXPECT_EQ(savedAppearance(controller), 2);
    EXPECT_TRUE(host.edits().empty());
    EXPECT_EQ(host.count(EditEvent::Dirty), 1);
}

// The tempo controls under real input: the SYNC key, the Rate column that
// then steps the note value, and the Phase control.
TEST_P(X11EditorOnce, SyncKeyNoteValueAndPhase)
{
    const Panel::Point sync = centreAt(Panel::Area::SyncKey, 0, 1);
    click(sync.x, sync.y);
    EXPECT_EQ(value(Sync), 1.0);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 11", "perform 11", "end 11"));

    // 50 pixels up from 1/1: 0.3 of the range, five steps of 1/17, to 1/4.
    host.events.clear();
    drag(columnX(Rate), 300, {290, 270, 250});
    leftButton(false);
    expectOneEdit(host, Note, 8.0 / 17);
    EXPECT_EQ(value(Rate), 0.62) << "Rate stays as it was";

    host.events.clear();
    const Panel::Point phase = centreAt(Panel::Area::SmallControl, 0, 1);
    drag(phase.x, phase.y, {phase.y - 50});
    leftButton(false);
    expectOneEdit(host, Phase, 0.3);
    doubleClick(phase.x, phase.y);
    EXPECT_EQ(value(Phase), 0.0);
}

// The motion rows under real input: the RETRIGGER and STEREO keys step
// through their three values, one edit a press; the small controls drag 0.3
// of their range in 50 pixels and go back to their defaults on a
// double-click; SEED steps one value a pixel.
TEST_P(X11EditorOnce, RetriggerAndStereoKeysTheSmallControlsAndSeed)
{
    for (const auto& [area, tag] :
         {std::pair{Panel::Area::RetriggerKey, Retrigger}, {Panel::Area::StereoKey, Stereo}}) {
        const Panel::Point key = centreAt(area, 0, 1);
        const std::string t = std::to_string(tag);
        for (double expected : {0.5, 1.0, 0.0}) {
            host.events.clear();
            click(key.x, key.y);
            EXPECT_EQ(value(tag), expected);
            EXPECT_THAT(describe(host.edits()), ElementsAre("begin " + t, "perform " + t, "end " + t));
        }
    }

    host.events.clear();
    const Panel::Point seed = centreAt(Panel::Area::SeedDisplay, 0, 1);
    drag(seed.x, seed.y, {seed.y - 20, seed.y - 50});
    leftButton(false);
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
        expectOneEdit(host, c.tag, c.dragged);
        doubleClick(p.x, p.y);
        EXPECT_EQ(value(c.tag), specOf(c.tag).defaultNormalized) << "tag " << c.tag;
        EXPECT_EQ(host.count(EditEvent::Begin), host.count(EditEvent::End)) << "tag " << c.tag;
    }
}

// A right-click over a control pops up the host's menu for its parameter at
// the pointer, in the view's device pixels; elsewhere nothing. No drag
// begins either way.
TEST_P(X11EditorOnce, RightClicksOpenTheHostsMenuOverControls)
{
    struct Case {
        Panel::Area area;
        int index;
        std::optional<ParamID> tag;
    } cases[] = {
        {Panel::Area::Column, 1, Pan},
        {Panel::Area::ModeKey, 0, Mode},
        {Panel::Area::BypassRocker, 0, Bypass},
        {Panel::Area::SmallControl, 2, Mix},
        {Panel::Area::RetriggerKey, 0, Retrigger},
        {Panel::Area::StereoKey, 0, Stereo},
        {Panel::Area::SmallControl, 3, Width},
        {Panel::Area::SmallControl, 4, Random},
        {Panel::Area::SeedDisplay, 0, Seed},
        {Panel::Area::PresetKey, 2, std::nullopt},
        {Panel::Area::AppearanceKey, 1, std::nullopt},
    };
    for (double scale : {1.0, 2.0}) {
        ASSERT_EQ(scaleTo(scale), kResultTrue);
        for (const Case& c : cases) {
            const Panel::Point p = centreAt(c.area, c.index, scale);
            host.events.clear();
            pointerAction(p.x, p.y, right);
            moveTo(p.x, p.y - 40);
            std::vector<std::string> expected;
            if (c.tag)
                expected = {"menu " + std::to_string(*c.tag),
                            "popup " + std::to_string(p.x) + "," + std::to_string(p.y)};
            EXPECT_EQ(describe(host.events), expected) << "area " << static_cast<int>(c.area) << " at " << scale;
        }
    }
    EXPECT_EQ(host.menusHeld(), 0) << "every menu let go";
}

// A right-click in the middle of a drag: the drag ends, its edit closed and
// the pointer let go, before the host is asked for its menu, which can then
// take the pointer; the left button's release later sends nothing.
TEST_P(X11EditorTest, ARightClickDuringADragEndsItBeforeTheMenu)
{
    std::optional<bool> freeForTheMenu;
    host.onMenu = [&] { freeForTheMenu = display->pointerFree(); };
    controller->setParamNormalized(Pan, 0.5);
    drag(columnX(1), 300, {280});
    buttonClick(right);
    EXPECT_EQ(freeForTheMenu, std::optional<bool>(true)) << "the menu asked for, and the pointer free for it";
    const std::vector<std::string> events = describe(host.events);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector(events.end() - 3, events.end()),
              (std::vector<std::string>{"end 1", "menu 1", "popup " + std::to_string(columnX(1)) + ",280"}));
    moveTo(columnX(1), 250);
    leftButton(false);
    expectOneEdit(host, Pan, 0.62);
    EXPECT_TRUE(display->pointerFree());
    host.onMenu = nullptr;
}

// At a host's scale the window is the panel at that scale, the frame is asked
// for it, and presses at the scaled places find the keys, the rocker and the
// presets; a drag moves a value as far per panel pixel as at scale 1.
TEST_P(X11EditorOnce, AtTheHostsScaleEverythingScales)
{
    struct Case {
        double factor;
        int width, height;
    } cases[] = {{2.0, 1800, 1120}, {1.5, 1350, 840}};
    for (const Case& c : cases) {
        const int resizes = hostFrame.resizes;
        ASSERT_EQ(scaleTo(c.factor), kResultTrue);
        EXPECT_EQ(hostFrame.resizes, resizes + 1);
        EXPECT_EQ(display->size(editor), (TestDisplay::Size{c.width, c.height}));
        EXPECT_EQ(display->size(frame), (TestDisplay::Size{c.width, c.height}));

        host.events.clear();
        for (Panel::Area key :
             {Panel::Area::ModeKey, Panel::Area::WaveformKey, Panel::Area::RangeKey, Panel::Area::BypassRocker}) {
            const Panel::Point p = centreAt(key, 0, c.factor);
            click(p.x, p.y);
        }
        const Panel::Point chop = centreAt(Panel::Area::PresetKey, 2, c.factor);
        click(chop.x, chop.y);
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
        expectOneEdit(host, Pan, 0.8);
    }
    EXPECT_EQ(scaleTo(0.25), kResultFalse);
    EXPECT_EQ(display->size(editor), (TestDisplay::Size{1350, 840}));
}

// What the window shows after a new look and a drag is, pixel for pixel, a
// full paint of the same state through Cairo (sorvik-snapshot's path); saved
// as the Linux editor's screenshots when the test is given a folder.
TEST_P(X11EditorTest, TheWindowShowsTheFullPaint)
{
    struct Case {
        double scale;
        int appearance;
        const char* screenshot;
    } cases[] = {
        {1.0, 0, "linux-editor-original.png"},
        {2.0, 0, "linux-editor-original-2x.png"},
        {1.5, 2, nullptr},
    };
    controller->setParamNormalized(Pan, 0.3);
    controller->setParamNormalized(Mode, 0.0);
    controller->setParamNormalized(ControlMeter, 0.8);
    for (const Case& c : cases) {
        ASSERT_EQ(scaleTo(c.scale), kResultTrue);
        const Panel::Point key = centreAt(Panel::Area::AppearanceKey, c.appearance, c.scale);
        click(key.x, key.y);
        park();
        ASSERT_EQ(savedAppearance(controller), c.appearance);
        // A drag, each move copying only the rectangles it changed.
        const Panel::Point pan = centreAt(Panel::Area::Column, 1, c.scale);
        drag(pan.x, pan.y, {pan.y - 7, pan.y - 19, pan.y - 30});
        leftButton(false);
        park();
        loop.run(250);  // a tick has shown the meter
        loop.settle();

        std::string first;
        std::vector<std::uint32_t> shown;
        EXPECT_EQ(differsFromFullPaint(c.scale, first, shown), 0) << "scale " << c.scale << ", first at " << first;
        const Panel::Scale device{c.scale};
        if (c.screenshot && !snapshotDir.empty() && GetParam() == Host::Plain) {
            EXPECT_TRUE(writePng(shown, device.deviceWidth(), device.deviceHeight(), snapshotDir + "/" + c.screenshot));
        }
    }
}

// Attached again after the scale and the values changed while it was away:
// the window's first paint, before any tick of the timer, is already a full
// paint of the new state, at the new size.
TEST_P(X11EditorOnce, TheFirstPaintAfterAttachingAgainIsAFullPaint)
{
    ASSERT_EQ(view->removed(), kResultOk);
    editor = XCB_NONE;
    ASSERT_EQ(scaleTo(2.0), kResultTrue);
    controller->setParamNormalized(Pan, 0.9);
    controller->setParamNormalized(ControlMeter, 0.2);
    loop.holdTimers = true;
    const int ticks = loop.timerCalls;
    attach();
    EXPECT_EQ(loop.timerCalls, ticks);
    EXPECT_EQ(display->size(editor), (TestDisplay::Size{1800, 1120}));
    EXPECT_EQ(display->size(frame), (TestDisplay::Size{1800, 1120}));
    std::string first;
    std::vector<std::uint32_t> shown;
    EXPECT_EQ(differsFromFullPaint(2.0, first, shown), 0) << "first at " << first;
    loop.holdTimers = false;
}

// XEmbed's focus: Tab from before the panel lands on its first control and
// Tab past the last hands the focus on to the embedder, Shift+Tab the same
// way back; focus given outright keeps the control focused before.
// Activation and focus leaving change nothing else, and the editor works on.
TEST_P(X11EditorEmbedded, TabMovesThroughThePanelAndOnToTheEmbedder)
{
    namespace XEmbed = Editor::XEmbed;
    constexpr std::uint32_t tab = 0xff09, up = 0xff52;
    loop.settle();
    EXPECT_TRUE(site->received.empty()) << "the embedder's first messages want no answer";
    site->send(XEmbed::focusIn, XEmbed::focusLast);
    loop.settle();
    EXPECT_TRUE(site->received.empty()) << "the panel keeps the focus";
    tapKey(tab);
    EXPECT_THAT(site->received, ElementsAre(XEmbed::focusNext));
    site->send(XEmbed::focusIn, XEmbed::focusFirst);
    tapKey(tab, XCB_MOD_MASK_SHIFT);
    EXPECT_THAT(site->received, ElementsAre(XEmbed::focusNext, XEmbed::focusPrev));
    // Into the first control and on to the Pan column, after the looks'
    // keys, the preset keys and the Rate column.
    site->send(XEmbed::focusIn, XEmbed::focusFirst);
    for (int i = 0; i < Panel::appearanceCount + Panel::presetCount + static_cast<int>(Pan); ++i)
        tapKey(tab);
    controller->setParamNormalized(Pan, 0.5);
    tapKey(up);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 1", "perform 1", "end 1"));
    EXPECT_NEAR(value(Pan), 0.51, 1e-12);
    // The window shows the ring around the Pan column, pixel for pixel.
    loop.settle();
    std::string first;
    std::vector<std::uint32_t> shown;
    EXPECT_EQ(differsFromFullPaint(1.0, first, shown, &Panel::element(Panel::Area::Column, Pan)), 0)
        << "first at " << first;
    for (std::uint32_t message : {XEmbed::windowDeactivate, XEmbed::focusOut, XEmbed::windowActivate})
        site->send(message);
    tapKey(up);
    EXPECT_EQ(host.edits().size(), 3u) << "without the focus the keys are the embedder's";
    site->send(XEmbed::focusIn, XEmbed::focusCurrent);
    tapKey(up);
    EXPECT_NEAR(value(Pan), 0.52, 1e-12) << "back on the same control";
    host.events.clear();
    click(250, 410);  // Range key
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 10", "perform 10", "end 10"));
    // A click takes the ring away.
    loop.settle();
    EXPECT_EQ(differsFromFullPaint(1.0, first, shown), 0) << "first at " << first;
}

// A click gives the panel the focus (from the server in a plain host, asked
// of the embedder under XEmbed) on the control clicked; the arrows then edit
// it, and Escape gives the focus back.
TEST_P(X11EditorTest, AClickFocusesAControlAndTheArrowsEditIt)
{
    constexpr std::uint32_t up = 0xff52, pageDown = 0xff56, escape = 0xff1b;
    click(90 + 116 * Depth, 300);
    host.events.clear();
    if (site) {
        EXPECT_THAT(site->received, ElementsAre(Editor::XEmbed::requestFocus));
        site->send(Editor::XEmbed::focusIn, Editor::XEmbed::focusCurrent);
    } else {
        EXPECT_EQ(display->focus(), editor);
    }
    controller->setParamNormalized(Depth, 0.5);
    tapKey(up);
    tapKey(up, XCB_MOD_MASK_SHIFT);
    tapKey(pageDown);
    EXPECT_THAT(describe(host.edits()), ElementsAre("begin 2", "perform 2", "end 2", "begin 2", "perform 2", "end 2",
                                                    "begin 2", "perform 2", "end 2"));
    EXPECT_NEAR(value(Depth), 0.411, 1e-12);
    tapKey(up, XCB_MOD_MASK_CONTROL);
    EXPECT_NEAR(value(Depth), 0.411, 1e-12) << "Control+Up is the host's";
    tapKey(escape);
    if (!site) {
        EXPECT_EQ(display->focus(), frame) << "back to the host's window";
    }
    tapKey(up);
    EXPECT_EQ(host.edits().size(), 9u) << "the keys are the host's again";
}

// Whatever the order of the host's calls about size and scale, its window
// ends at the view's size and so does the editor's, asked for at most once.
TEST(X11EditorSizeOrders, TheHostsWindowTakesTheViewsSize)
{
    for (const SizeOrder& order : sizeOrders()) {
        if (!x11CanTake(order))
            continue;
        HostRunLoop loop;
        loop.watch(display->descriptor(), [] { display->dispatch(); });
        IEditController* controller = bundle->createController();
        ASSERT_NE(controller, nullptr);
        IPlugView* view = controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        HostFrame host(*display, &loop, XCB_NONE);
        for (HostCall call : order.calls) {
            ViewRect size;
            switch (call) {
            case HostCall::GetSize:
                view->getSize(&size);
                host.window = display->createFrame(frameX, frameY, size.getWidth(), size.getHeight());
                break;
            case HostCall::Factor:
                FUnknownPtr<IPlugViewContentScaleSupport>(view)->setContentScaleFactor(
                    static_cast<float>(*order.factor));
                break;
            case HostCall::Frame:
                view->setFrame(&host);
                break;
            case HostCall::Attach:
                EXPECT_EQ(view->attached(parentHandle(host.window), kPlatformTypeX11EmbedWindowID), kResultOk)
                    << order.what;
                break;
            }
        }
        loop.settle();
        const TestDisplay::Size expected{order.width, order.height};
        EXPECT_EQ(display->size(host.window), expected) << order.what;
        const std::vector<xcb_window_t> children = display->children(host.window);
        ASSERT_EQ(children.size(), 1u) << order.what;
        EXPECT_EQ(display->size(children[0]), expected) << order.what;
        EXPECT_EQ(host.resizes, order.resizes) << order.what;
        view->removed();
        view->setFrame(nullptr);
        view->release();
        controller->terminate();
        controller->release();
        display->destroy(host.window);
        loop.settle();
    }
}

// Attach, paint, rescale and remove many times over: no descriptor, window
// or run-loop handler of the editor's outlives it.
TEST(X11EditorCycles, LeaveNothingBehind)
{
    HostRunLoop loop;
    loop.watch(display->descriptor(), [] { display->dispatch(); });
    IEditController* controller = bundle->createController();
    ASSERT_NE(controller, nullptr);
    const xcb_window_t frame = display->createFrame(frameX, frameY, 900, 560);
    HostFrame hostFrame(*display, &loop, frame);
    const int descriptors = openDescriptors();

    const float factors[] = {1.0f, 2.0f, 1.5f};
    for (int cycle = 0; cycle < 50; ++cycle) {
        IPlugView* view = controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        view->setFrame(&hostFrame);
        ASSERT_EQ(view->attached(parentHandle(frame), kPlatformTypeX11EmbedWindowID), kResultOk);
        FUnknownPtr<IPlugViewContentScaleSupport>(view)->setContentScaleFactor(factors[cycle % 3]);
        controller->setParamNormalized(ControlMeter, (cycle % 10) / 10.0);
        controller->setParamNormalized(static_cast<ParamID>(cycle % 7), (cycle % 5) / 5.0);
        loop.run(cycle % 10 == 0 ? 150 : 5);
        EXPECT_EQ(view->removed(), kResultOk);
        view->setFrame(nullptr);
        view->release();
    }
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(loop.handlers(), 0);
    EXPECT_TRUE(display->children(frame).empty());
    controller->terminate();
    controller->release();
    display->destroy(frame);
}

}  // namespace
}  // namespace Sorvik::Testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: x11_editor_test BUNDLE_BINARY [SNAPSHOT_DIR]\n");
        return 2;
    }
    if (argc > 2)
        Sorvik::Testing::snapshotDir = argv[2];
    Sorvik::Testing::TestDisplay display;
    if (!display.usable()) {
        std::fprintf(stderr, "no X display with XTEST and DAMAGE (run under tests/linux/run-on-display.sh)\n");
        return 1;
    }
    Sorvik::Testing::Bundle bundle(argv[1]);
    if (!bundle) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    Sorvik::Testing::display = &display;
    Sorvik::Testing::bundle = &bundle;
    const int result = RUN_ALL_TESTS();
    Sorvik::Testing::bundle = nullptr;
    Sorvik::Testing::display = nullptr;
    return result;
}
