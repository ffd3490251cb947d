// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik.clap's panel in a CLAP host's X11 window: the panel on screen
// against a full paint through Cairo at each scale, real input
// through XTEST reaching the host as gestures and values of the next block
// or flush, the host's automation reaching the panel, and nothing left
// behind when the panel or the instance goes.
#include "gui_host_posix.h"
#include "panel_fixture.h"

#include "accessibility/quiet_buses.h"
#include "accessibility/reader_session.h"
#include "cairo_paint.h"
#include "editor_host.h"

#include "editor/host_checks.h"
#include "clap_adapter/clap_1_2.h"
#include "panel/layout.h"
#include "params/indication.h"
#include "params/presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Sorvik::ClapGui {

namespace {

using ClapHost::InputEvents;
using Testing::centreAt;

constexpr int frameX = 40, frameY = 30;
constexpr std::uint32_t tabKey = 0xFF09;  // XK_Tab
// Several of the panel's 15 ms ticks: its X events are read on them.
constexpr int tickWait = 80;
// How long a first paint may take on a busy machine.
constexpr int paintWait = 30000;

struct ClapGuiTest : PanelFixture {
    void SetUp() override
    {
        PanelFixture::SetUp();
        descriptors = Testing::openDescriptors();
    }

    void TearDown() override
    {
        PanelFixture::TearDown();
        if (frame != XCB_NONE)
            display->destroy(frame);
        x11().frame = XCB_NONE;
        loop.settle();
    }

    // Made, at the scale, in a frame of its size, and shown; its first
    // paint done.
    void open(double scale)
    {
        ASSERT_TRUE(gui->create(plugin(), CLAP_WINDOW_API_X11, false));
        ASSERT_TRUE(gui->set_scale(plugin(), scale));
        std::uint32_t w = 0, h = 0;
        ASSERT_TRUE(gui->get_size(plugin(), &w, &h));
        if (frame == XCB_NONE)
            frame = display->createFrame(frameX, frameY, static_cast<int>(w), static_cast<int>(h));
        x11().frame = frame;
        clap_window_t window{CLAP_WINDOW_API_X11, {}};
        window.x11 = frame;
        ASSERT_TRUE(gui->set_parent(plugin(), &window));
        ASSERT_TRUE(gui->show(plugin()));
        const std::vector<xcb_window_t> children = display->children(frame);
        ASSERT_EQ(children.size(), 1u);
        editor = children[0];
        display->watchDamage(editor);
        display->damage = 0;
        display->expose(editor);
        ASSERT_TRUE(loop.runUntil([this] { return display->damage > 0; }, paintWait)) << "the panel never painted";
        loop.run(tickWait);
    }

    void click(Panel::Point p)
    {
        display->moveTo(editor, p.x, p.y);
        loop.run(tickWait);
        display->button(1, true);
        loop.run(tickWait);
        display->button(1, false);
        loop.run(tickWait);
    }

    // Pixels of the window that differ from a full paint of the values the
    // host reads (the default look, named a CLAP effect), but for one the
    // panel holds, and the first one's place.
    int differsFromPaint(double scale, std::string& first, Held held = {})
    {
        const Testing::Picture expected =
            Testing::cairoPaint(0, shownValues(held), normalized(ControlMeter), scale, nullptr, PluginFormat::Clap);
        shown = display->pixels(editor, expected.width, expected.height);
        const Testing::Mismatch m =
            Testing::compare({expected.width, expected.height, shown}, expected, expected.width, expected.height);
        first = m.first;
        return m.count;
    }

    // What reader.py asks of the host.
    bool answerReader(const std::string& what)
    {
        if (what.rfind("tab ", 0) == 0) {
            display->giveFocus(editor);
            loop.run(tickWait);
            for (int n = std::stoi(what.substr(4)); n > 0; --n) {
                display->key(tabKey, true);
                display->key(tabKey, false);
                loop.run(20);
            }
            loop.run(tickWait);
            return true;
        }
        if (what == "host-change") {
            InputEvents events;
            for (const double value : {0.3, 0.35, 0.4})
                events.value(Pan, static_cast<std::uint32_t>(value * 100), value);
            block(&events);
            return true;
        }
        if (what.rfind("edit ", 0) == 0) {
            const std::uint32_t tag = what == "edit Rate" ? Rate : Pan;
            const Lines heard = block();
            return std::find(heard.begin(), heard.end(), "value " + std::to_string(tag)) != heard.end();
        }
        if (what == "close") {
            gui->destroy(plugin());
            loop.run(tickWait);
            return true;
        }
        return false;
    }

    Testing::TestDisplay* const display = &x11().display;
    Testing::HostRunLoop& loop = x11().loop;
    xcb_window_t frame = XCB_NONE;
    xcb_window_t editor = XCB_NONE;
    std::vector<std::uint32_t> shown;
    int descriptors = 0;
};

// Scaled before the window is given, and once it is shown: the host is asked
// for the new size then, and both windows take it.
TEST_F(ClapGuiTest, TheWindowShowsThePanelAtEachScale)
{
    struct Case {
        double first, then;
        int width, height;
        int resizes;
    } cases[] = {{1.0, 1.0, 900, 560, 0}, {2.0, 2.0, 1800, 1120, 0}, {1.0, 2.0, 1800, 1120, 1}};
    for (const Case& c : cases) {
        open(c.first);
        ASSERT_TRUE(gui->set_scale(plugin(), c.then));
        loop.run(tickWait);
        EXPECT_EQ(guiHost().resizeRequests, c.resizes);
        EXPECT_EQ(display->size(editor), (Testing::TestDisplay::Size{c.width, c.height}));
        EXPECT_EQ(display->size(frame), (Testing::TestDisplay::Size{c.width, c.height}));
        std::string first;
        EXPECT_EQ(differsFromPaint(c.then, first), 0) << "scale " << c.then << ", first at " << first;
        gui->destroy(plugin());
        display->destroy(frame);
        frame = XCB_NONE;
        guiHost().resizeRequests = 0;
    }
}

// A drag on a knob, a small control or Seed's window is one gesture with its
// value for the host, in the next block while processing, in a flush while
// not; a press on the Stereo key is one too.
TEST_F(ClapGuiTest, AKnobDragReachesTheHostAsOneGesture)
{
    struct Case {
        Panel::Area area;
        int index;
        std::uint32_t tag;
        int dy;     // panel pixels down
        double by;  // the normalized change
    } cases[] = {
        {Panel::Area::Column, 1, Pan, -50, 0.3},          {Panel::Area::SmallControl, 3, Width, 50, -0.3},
        {Panel::Area::SmallControl, 4, Random, -50, 0.3}, {Panel::Area::SeedDisplay, 0, Seed, -50, 50.0 / 999},
        {Panel::Area::StereoKey, 0, Stereo, 0, 0.5},
    };
    for (const bool processing : {true, false}) {
        if (!processing)
            stopAudio();
        for (const Case& c : cases) {
            open(1.0);
            const double before = normalized(c.tag);
            const int flushes = ClapHost::flushRequests();
            const Panel::Point p = centreAt(c.area, c.index, 1.0);
            display->moveTo(editor, p.x, p.y);
            loop.run(tickWait);
            display->button(1, true);
            loop.run(tickWait);
            display->moveTo(editor, p.x, p.y + c.dy);
            loop.run(tickWait);
            display->button(1, false);
            loop.run(250);  // the panel's repaint timer has come round
            EXPECT_GT(ClapHost::flushRequests(), flushes);
            // Until the host has taken the edit, the panel shows its own value.
            const double edited = std::clamp(before + c.by, 0.0, 1.0);
            std::string first;
            EXPECT_EQ(differsFromPaint(1.0, first, {c.tag, edited}), 0) << "first at " << first;

            const std::string t = std::to_string(c.tag);
            EXPECT_EQ(take(processing), (Lines{"begin " + t, "value " + t, "end " + t}))
                << (processing ? "process" : "flush");
            ASSERT_EQ(out.values.size(), 1u);
            EXPECT_NEAR(out.values[0].value, clapValueOf(c.tag, edited), 1e-9);
            EXPECT_EQ(normalized(c.tag), edited) << "the host reads the panel's value";
            EXPECT_TRUE(take(processing).empty()) << "sent once";
            gui->destroy(plugin());
        }
    }
}

// A preset key: every parameter, each in a gesture of its own, at the
// preset's values; the look is the controller's alone, and the project
// changed.
TEST_F(ClapGuiTest, PresetAndAppearanceKeys)
{
    open(1.0);
    click(centreAt(Panel::Area::PresetKey, 4, 1.0));
    Lines expected;
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag)
        for (const char* what : {"begin ", "value ", "end "})
            expected.push_back(what + std::to_string(tag));
    EXPECT_EQ(block(), expected);
    const Preset& close = Mini::presets[4];
    ASSERT_EQ(out.values.size(), static_cast<std::size_t>(kNumParams));
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag) {
        EXPECT_DOUBLE_EQ(out.values[tag].value, clapValueOf(tag, close.values[tag])) << "tag " << tag;
        EXPECT_DOUBLE_EQ(*instance->value(tag), clapValueOf(tag, close.values[tag])) << "tag " << tag;
    }

    const auto saved = instance->save();
    click(centreAt(Panel::Area::AppearanceKey, 2, 1.0));
    EXPECT_EQ(guiHost().dirtyMarks, 1);
    EXPECT_TRUE(block().empty()) << "no parameter";
    EXPECT_NE(instance->save(), saved) << "the look is in the state";
}

// A host that neither processes nor flushes for a long while: the queue
// fills, the panel's edits beyond it are dropped whole (no gesture left
// open), and once the host has taken the rest the panel shows its values.
TEST_F(ClapGuiTest, AFullQueueLeavesNoGestureOpen)
{
    open(1.0);
    const Panel::Point keys[] = {centreAt(Panel::Area::PresetKey, 0, 1.0), centreAt(Panel::Area::PresetKey, 1, 1.0)};
    for (int i = 0; i < 24; ++i) {  // some 1200 begins, values and ends
        display->moveTo(editor, keys[i % 2].x, keys[i % 2].y);
        display->button(1, true);
        display->button(1, false);
        loop.run(40);
    }
    const Lines lines = block();
    EXPECT_LT(out.values.size(), 24u * kNumParams) << "the queue never filled";
    std::vector<int> open(kNumParams, 0);
    for (const std::string& line : lines) {
        const auto tag = static_cast<std::size_t>(std::stoi(line.substr(line.find(' ') + 1)));
        ASSERT_LT(tag, open.size()) << line;
        if (line.starts_with("begin"))
            EXPECT_EQ(open[tag]++, 0) << line;
        else if (line.starts_with("end"))
            EXPECT_EQ(--open[tag], 0) << line;
        else
            EXPECT_EQ(open[tag], 1) << line << " outside a gesture";
    }
    EXPECT_EQ(open, std::vector<int>(kNumParams, 0)) << "a gesture left open";
    loop.run(250);
    std::string first;
    EXPECT_EQ(differsFromPaint(1.0, first), 0) << "first at " << first;
}

// A state loaded while the panel's edits wait for the host: the state's
// values stand, and the host still sees each gesture closed.
TEST_F(ClapGuiTest, ALoadedStateOutlivesEditsMadeBeforeIt)
{
    open(1.0);
    const auto saved = instance->save();
    ASSERT_TRUE(saved);
    click(centreAt(Panel::Area::PresetKey, 4, 1.0));
    ASSERT_TRUE(instance->load(*saved));
    Lines expected;
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag)
        for (const char* what : {"begin ", "end "})
            expected.push_back(what + std::to_string(tag));
    EXPECT_EQ(block(), expected);
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag)
        EXPECT_DOUBLE_EQ(normalized(tag), Mini::defaults()[tag]) << "tag " << tag;
    EXPECT_EQ(instance->save(), saved);

    // An edit after the load counts (another key: the same again would be
    // a double-click).
    click(centreAt(Panel::Area::PresetKey, 3, 1.0));
    block();
    EXPECT_EQ(out.values.size(), static_cast<std::size_t>(kNumParams));
    loop.run(250);
    std::string first;
    EXPECT_EQ(differsFromPaint(1.0, first), 0) << "first at " << first;
}

// The host's automation and the meter reach the panel on its timer.
TEST_F(ClapGuiTest, HostAutomationMovesTheKnob)
{
    open(1.0);
    std::string first;
    ASSERT_EQ(differsFromPaint(1.0, first), 0) << first;
    const std::vector<std::uint32_t> before = shown;
    InputEvents events;
    events.value(Pan, 0, 0.9);
    events.value(Depth, 10, 0.2);
    block(&events);
    loop.run(250);  // the panel's repaint timer has come round
    EXPECT_EQ(normalized(Pan), 0.9);
    EXPECT_EQ(differsFromPaint(1.0, first), 0) << "first at " << first;
    EXPECT_NE(shown, before);
}

// A screen reader in another process reads the panel on the accessibility
// bus (run by with-accessibility-bus.sh): every control at each scale; at
// scale 1 a Tab through them, one value event for several changes by the
// host within a tick, a value set and a key pressed as edits the host
// hears, and the application gone with the panel.
TEST_F(ClapGuiTest, AScreenReaderReadsThePanel)
{
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no session bus";
    for (const double scale : {2.0, 1.0}) {
        open(scale);
        const Testing::TestDisplay::Box box = display->onScreen(editor);
        Testing::ReaderRun run;
        run.serve = [&](int ms) { loop.run(ms); };
        run.answer = [&](const std::string& what) { return answerReader(what); };
        const std::vector<std::string> flags{scale == 1.0 ? "--host-changes" : "--tree-only"};
        EXPECT_EQ(Testing::runReader(Testing::expectedPanel(scale, {box.x, box.y}), flags, run), "ok")
            << "scale " << scale;
        if (frame != XCB_NONE)
            display->destroy(frame);
        frame = XCB_NONE;
    }
}

// Where no screen reader can be reached the panel opens, draws, takes a
// click and closes as without a bus, nothing of the buses left behind: no
// session bus; one on which no accessibility bus is to be had; a session
// bus, and an accessibility bus, that take the connection and never answer.
TEST_F(ClapGuiTest, QuietBusesChangeNothing)
{
    const Testing::SilentSocket silent;
    const Testing::PlainSessionBus plain;
    ASSERT_FALSE(silent.address().empty());
    ASSERT_FALSE(plain.address().empty());
    using Variables = std::vector<Testing::ScopedEnvironment::Variable>;
    const struct Case {
        const char* what;
        Variables variables;
    } cases[] = {
        {"no session bus", {{"DBUS_SESSION_BUS_ADDRESS", {}}, {"AT_SPI_BUS_ADDRESS", {}}}},
        {"no accessibility bus", {{"DBUS_SESSION_BUS_ADDRESS", plain.address()}, {"AT_SPI_BUS_ADDRESS", {}}}},
        {"a silent session bus", {{"DBUS_SESSION_BUS_ADDRESS", silent.address()}, {"AT_SPI_BUS_ADDRESS", {}}}},
        {"a silent accessibility bus", {{"DBUS_SESSION_BUS_ADDRESS", {}}, {"AT_SPI_BUS_ADDRESS", silent.address()}}},
    };
    for (const Case& c : cases) {
        const Testing::ScopedEnvironment environment(c.variables);
        const int before = Testing::openDescriptors();
        open(1.0);
        std::string first;
        EXPECT_EQ(differsFromPaint(1.0, first), 0) << c.what << ", first at " << first;
        click(centreAt(Panel::Area::PresetKey, 2, 1.0));
        EXPECT_FALSE(block().empty()) << c.what << ": the click reached no host";
        loop.run(250);
        gui->destroy(plugin());
        display->sync();
        EXPECT_EQ(loop.handlers(), 0) << c.what;
        EXPECT_EQ(Testing::openDescriptors(), before) << c.what;
        display->destroy(frame);
        frame = XCB_NONE;
    }
}

// The panel destroyed while shown, made again and again, or going with
// its instance: no window in the host's, no timer, no connection left.
TEST_F(ClapGuiTest, NothingIsLeftBehind)
{
    enum class End { Destroy, Instance };
    struct Case {
        const char* what;
        int rounds;
        End end;
    } cases[] = {{"destroyed while shown", 1, End::Destroy},
                 {"made and destroyed again", 4, End::Destroy},
                 {"with its instance", 1, End::Instance}};  // the last: no instance after it
    for (const Case& c : cases) {
        for (int i = 0; i < c.rounds; ++i) {
            open(1.0);
            EXPECT_EQ(guiHost().timers(), 1) << c.what;
            if (c.end == End::Destroy)
                gui->destroy(plugin());
            else
                instance = nullptr;
            display->sync();
            EXPECT_TRUE(display->children(frame).empty()) << c.what;
            EXPECT_EQ(guiHost().timers(), 0) << c.what;
            EXPECT_EQ(loop.handlers(), 0) << c.what;
            EXPECT_EQ(Testing::openDescriptors(), descriptors) << c.what;
        }
        display->destroy(frame);
        frame = XCB_NONE;
    }
}

// The panel on the host's descriptor loop: its X connection watched through
// posix-fd-support where the host offers it, its ticks on the host's timers
// or, without them, on a descriptor of its own there. It paints, takes the
// mouse and the host's values alike, and leaves nothing registered.
TEST_F(ClapGuiTest, TheHostsDescriptorLoopServesThePanel)
{
    struct Case {
        const char* what;
        bool timers, descriptors;
        int timersUsed;
        std::size_t descriptorsUsed;
    } cases[] = {{"timers only (polled)", true, false, 1, 0},
                 {"timers and descriptors", true, true, 1, 1},
                 {"descriptors only", false, true, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guiHost().offersTimers = c.timers;
        guiHost().offersDescriptors = c.descriptors;
        makeInstance();
        open(1.0);
        EXPECT_EQ(guiHost().timers(), c.timersUsed);
        EXPECT_EQ(guiHost().descriptors.size(), c.descriptorsUsed);
        const int fdCalls = guiHost().fdCalls;

        InputEvents events;
        events.value(Pan, 0, 0.9);
        block(&events);
        loop.run(250);
        std::string first;
        EXPECT_EQ(differsFromPaint(1.0, first), 0) << "first at " << first;
        click(centreAt(Panel::Area::PresetKey, 4, 1.0));
        EXPECT_EQ(block().size(), 3u * kNumParams) << "the press reached the panel";
        if (c.descriptors)
            EXPECT_GT(guiHost().fdCalls, fdCalls);
        else
            EXPECT_EQ(guiHost().fdCalls, 0);

        gui->destroy(plugin());
        display->sync();
        EXPECT_TRUE(guiHost().descriptors.empty());
        EXPECT_EQ(guiHost().timers(), 0);
        EXPECT_EQ(loop.handlers(), 0);
        EXPECT_EQ(Testing::openDescriptors(), descriptors);
        display->destroy(frame);
        frame = XCB_NONE;
    }
}

// A right-click on a control pops up the host's menu for its parameter at
// the mouse, in the window's pixels at any scale; between the controls,
// none. (What the menu holds is the host's and the plug-in's
// context-menu extension's.)
TEST_F(ClapGuiTest, ARightClickPopsUpTheHostsMenuForTheControlsParameter)
{
    for (const double scale : {1.0, 2.0}) {
        open(scale);
        guiHost().menus.clear();
        const Panel::Point key = centreAt(Panel::Area::WaveformKey, 0, scale);
        const Panel::Point nowhere{static_cast<int>(150 * scale), static_cast<int>(250 * scale)};
        for (const Panel::Point p : {key, nowhere}) {
            display->moveTo(editor, p.x, p.y);
            loop.run(tickWait);
            display->button(3, true);
            display->button(3, false);
            loop.run(tickWait);
        }
        EXPECT_EQ(guiHost().menus, (std::vector<std::string>{"param " + std::to_string(Waveform) + " at " +
                                                             std::to_string(key.x) + "," + std::to_string(key.y)}))
            << "scale " << scale;
        EXPECT_TRUE(block().empty()) << "no edit";
        gui->destroy(plugin());
        display->destroy(frame);
        frame = XCB_NONE;
    }
}

// The host's marks on the controls: a mapping in the host's colour or the
// panel's own, each automation state; the picture is a full paint with the
// same marks, and once the host has cleared them, today's panel again.
TEST_F(ClapGuiTest, TheHostsIndicationsMarkTheControlsAndGoWhenCleared)
{
    const auto* marks = instance->extension<clap_plugin_param_indication_t>("clap.param-indication/4");
    ASSERT_TRUE(marks);
    open(1.0);
    const clap_color_t red{255, 220, 30, 40}, blue{255, 20, 60, 230};
    marks->set_mapping(plugin(), Pan, true, &red, "CC 7", "Fader 1");
    marks->set_mapping(plugin(), Phase, true, nullptr, nullptr, nullptr);
    marks->set_automation(plugin(), Depth, CLAP_PARAM_INDICATION_AUTOMATION_PRESENT, &blue);
    marks->set_automation(plugin(), Waveform, CLAP_PARAM_INDICATION_AUTOMATION_PLAYING, nullptr);
    marks->set_automation(plugin(), Bypass, CLAP_PARAM_INDICATION_AUTOMATION_RECORDING, &red);
    marks->set_automation(plugin(), Mix, CLAP_PARAM_INDICATION_AUTOMATION_OVERRIDING, nullptr);
    marks->set_automation(plugin(), Pan, CLAP_PARAM_INDICATION_AUTOMATION_PLAYING, &blue);
    marks->set_mapping(plugin(), ControlMeter, true, &red, nullptr, nullptr);  // no control: ignored
    loop.run(250);

    Indications expected;
    expected.of[Pan] = {true, 0xFFDC1E28, Automation::Playing, 0xFF143CE6};
    expected.of[Phase] = {true, 0, Automation::None, 0};
    expected.of[Depth] = {false, 0, Automation::Present, 0xFF143CE6};
    expected.of[Waveform] = {false, 0, Automation::Playing, 0};
    expected.of[Bypass] = {false, 0, Automation::Recording, 0xFFDC1E28};
    expected.of[Mix] = {false, 0, Automation::Overriding, 0};
    const Testing::Picture marked =
        Testing::cairoPaint(0, shownValues(), normalized(ControlMeter), 1.0, nullptr, PluginFormat::Clap, &expected);
    shown = display->pixels(editor, marked.width, marked.height);
    const Testing::Mismatch m =
        Testing::compare({marked.width, marked.height, shown}, marked, marked.width, marked.height);
    EXPECT_EQ(m.count, 0) << "first at " << m.first;
    std::string first;
    EXPECT_GT(differsFromPaint(1.0, first), 0) << "the marks show";

    for (const std::uint32_t tag : {Pan, Phase})
        marks->set_mapping(plugin(), tag, false, nullptr, nullptr, nullptr);
    for (const std::uint32_t tag : {Depth, Waveform, Bypass, Mix, Pan})
        marks->set_automation(plugin(), tag, CLAP_PARAM_INDICATION_AUTOMATION_NONE, nullptr);
    loop.run(250);
    EXPECT_EQ(differsFromPaint(1.0, first), 0) << "first at " << first;
}

// A host with neither timers nor descriptors to give gets no panel.
TEST_F(ClapGuiTest, NoPanelWithoutTimersOrDescriptors)
{
    guiHost().offersTimers = false;
    makeInstance();
    EXPECT_FALSE(gui->create(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_EQ(loop.handlers(), 0);
}

}  // namespace

}  // namespace Sorvik::ClapGui
