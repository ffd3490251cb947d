// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gestures.h"

#include "editor/edit_recorder.h"
#include "params/params.h"
#include "skin/skin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Sorvik::Editor {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Testing::describe;
using Testing::EditEvent;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A point inside column k, and the selector keys.
constexpr int columnX(int k) { return 90 + 116 * k; }
constexpr int columnY = 300;
constexpr int modeX = 80, waveformX = 170, rangeX = 250, selectorY = 410;
constexpr int rockerX = 780, rockerY = 410;
constexpr int presetY = 140;
constexpr int syncX = 316, retriggerX = 380, stereoX = 450;
constexpr int phaseX = 740, phaseY = 470;

// The window: its three operations go into the same log as the host's calls,
// so their order against the edits shows.
struct FakeWindow : EditorWindow {
    explicit FakeWindow(Testing::EditRecorder& log_) : log(log_) {}
    void requestRepaint() override { log.events.push_back({EditEvent::Repaint}); }
    void captureMouse() override
    {
        captured = true;
        log.events.push_back({EditEvent::Capture});
    }
    void releaseMouse() override
    {
        if (!captured)
            return;
        captured = false;
        log.events.push_back({EditEvent::Release});
    }
    Testing::EditRecorder& log;
    bool captured = false;
};

struct GesturesTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        host.controller = controller;
        controller->setComponentHandler(&host);
    }
    void TearDown() override { controller->terminate(); }

    double value(ParamID tag) { return controller->getParamNormalized(tag); }
    void set(ParamID tag, double v) { controller->setParamNormalized(tag, v); }
    std::vector<std::string> log() const { return describe(host.events); }
    void forget() { host.events.clear(); }

    // Every performEdit found the controller already holding its value.
    void expectSetBeforePerform() const
    {
        for (const EditEvent& e : host.events) {
            if (e.kind == EditEvent::Perform) {
                EXPECT_EQ(e.controllerValue, e.value) << "tag " << e.tag;
            }
        }
    }

    IPtr<Controller> controller = owned(new Controller());
    Testing::EditRecorder host;
    FakeWindow window{host};
    Edits edits{*controller, window};
    Gestures gestures{edits};
};

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& test)
{
    return test.param.name;
}

// -- Drags ------------------------------------------------------------------

struct DragCase {
    const char* name;
    int appearance;
    bool shift;
    double start;
    std::vector<int> moves;  // successive y positions after a press at columnY
    double expected;
};

class Drag : public GesturesTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, MovesTheValueByThePixelsTravelled)
{
    const DragCase& c = GetParam();
    controller->appearance = c.appearance;
    set(Pan, c.start);
    gestures.press(columnX(Pan), columnY);
    EXPECT_THAT(log(), ElementsAre("begin 1", "capture")) << "a press does not change the value";
    for (int y : c.moves)
        gestures.move(y, c.shift);
    gestures.release();
    EXPECT_NEAR(value(Pan), c.expected, 1e-12);
    // One perform per move, even where the value stood still at an end.
    EXPECT_EQ(host.count(EditEvent::Perform), static_cast<int>(c.moves.size()));
    EXPECT_EQ(host.count(EditEvent::Begin), 1);
    EXPECT_EQ(host.count(EditEvent::End), 1);
    expectSetBeforePerform();
}

INSTANTIATE_TEST_SUITE_P(
    Sensitivities, Drag,
    ::testing::Values(
        DragCase{"FiftyUp", 0, false, 0.5, {250}, 0.8}, DragCase{"FiftyUpInSteps", 0, false, 0.5, {290, 270, 250}, 0.8},
        DragCase{"FiftyDown", 0, false, 0.5, {350}, 0.2}, DragCase{"HundredUpClamps", 0, false, 0.5, {200}, 1.0},
        DragCase{"PastTheBottomClamps", 0, false, 0.5, {500, 600}, 0.0},
        DragCase{"ShiftHundredUp", 0, true, 0.5, {200}, 0.55}, DragCase{"VintageIsNormal", 1, false, 0.5, {250}, 0.8},
        DragCase{"SilverFaderTravel", 2, false, 0.0, {214}, 1.0},
        DragCase{"SilverWithShift", 2, true, 0.0, {214}, 0.043},
        // 200 pixels past the top, then 10 back: down by 0.06 at once.
        DragCase{"ReentryAfterOvershoot", 0, false, 0.5, {100, 110}, 0.94},
        DragCase{"OutsideTheWindow", 0, false, 0.5, {-30, 30}, 0.64},
        DragCase{"NotANumberBecomesZero", 0, false, std::numeric_limits<double>::quiet_NaN(), {290}, 0.0}),
    caseName<DragCase>);

TEST_F(GesturesTest, DragSpreadsOneEditOverPressMovesAndRelease)
{
    gestures.press(columnX(Depth), columnY);
    EXPECT_TRUE(gestures.dragging());
    EXPECT_EQ(gestures.draggedTag(), Depth);
    gestures.move(columnY - 10, false);
    gestures.move(columnY - 10, false);
    gestures.release();
    // endEdit before the mouse goes, so the capture-loss notice finds no drag.
    EXPECT_THAT(log(),
                ElementsAre("begin 2", "capture", "perform 2", "repaint", "perform 2", "repaint", "end 2", "release"));
    EXPECT_FALSE(gestures.dragging());

    // Nothing is left open: later releases, moves and capture losses are quiet.
    forget();
    gestures.release();
    gestures.move(0, false);
    gestures.captureLost();
    EXPECT_THAT(log(), IsEmpty());
}

TEST_F(GesturesTest, EveryWayOutOfADragSendsExactlyOneEndEdit)
{
    // Capture lost (another window took the mouse): end, nothing to release.
    gestures.press(columnX(Rate), columnY);
    gestures.captureLost();
    gestures.release();
    // Removal of the editor in the middle of a drag.
    gestures.press(columnX(Slew), columnY);
    gestures.move(columnY + 5, false);
    gestures.cancel();
    gestures.captureLost();
    gestures.cancel();
    EXPECT_THAT(log(), ElementsAre("begin 0", "capture", "end 0", "begin 6", "capture", "perform 6", "repaint", "end 6",
                                   "release"));
}

TEST_F(GesturesTest, APressOverAnOrphanedDragClosesItFirst)
{
    // Only if both the release and the capture-loss notice were lost.
    gestures.press(columnX(Rate), columnY);
    gestures.press(columnX(Input), columnY);
    gestures.press(150, 250);  // the gap: nothing but the close
    gestures.press(columnX(Pan), columnY);
    gestures.press(700, 60);  // appearance key
    EXPECT_THAT(log(), ElementsAre("begin 0", "capture", "end 0", "release", "begin 4", "capture", "end 4", "release",
                                   "begin 1", "capture", "end 1", "release", "dirty", "repaint"));
}

TEST_F(GesturesTest, TimerRepaintsOnlyWhileIdle)
{
    gestures.timer();
    gestures.press(columnX(Pan), columnY);
    forget();
    gestures.timer();
    gestures.timer();
    EXPECT_THAT(log(), IsEmpty());
    gestures.release();
    forget();
    gestures.timer();
    EXPECT_THAT(log(), ElementsAre("repaint"));
}

TEST_F(GesturesTest, PressesOutsideEveryAreaSendNothing)
{
    for (auto [x, y] : {std::pair{150, 250}, {100, 180}, {880, 300}, {558, 410}, {-1, -1}, {428, 500}})
        gestures.press(x, y);
    gestures.release();
    EXPECT_THAT(log(), IsEmpty());
    EXPECT_EQ(controller->appearance, 0);
}

// -- Wheel ------------------------------------------------------------------

struct WheelCase {
    const char* name;
    int x, y;
    double start;
    int delta;
    double expected;
    bool responds;
};

class Wheel : public GesturesTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(Wheel, TurnsTheColumnUnderThePointer)
{
    const WheelCase& c = GetParam();
    set(Depth, c.start);
    gestures.wheel(c.x, c.y, c.delta);
    EXPECT_NEAR(value(Depth), c.expected, 1e-12);
    if (c.responds) {
        EXPECT_THAT(log(), ElementsAre("begin 2", "perform 2", "repaint", "end 2"));
        expectSetBeforePerform();
    } else {
        EXPECT_THAT(log(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Notches, Wheel,
                         ::testing::Values(WheelCase{"OneNotchUp", columnX(Depth), columnY, 0.9, 120, 0.925, true},
                                           WheelCase{"QuarterNotch", columnX(Depth), columnY, 0.9, 30, 0.90625, true},
                                           WheelCase{"TwoNotchesDown", columnX(Depth), columnY, 0.9, -240, 0.85, true},
                                           WheelCase{"ClampsAtTheTop", columnX(Depth), columnY, 0.99, 120, 1.0, true},
                                           WheelCase{"ColumnTopEdge", 272, 203, 0.5, 120, 0.525, true},
                                           WheelCase{"OverTheGap", 150, columnY, 0.9, 120, 0.9, false},
                                           WheelCase{"AboveTheColumns", columnX(Depth), 180, 0.9, 120, 0.9, false},
                                           WheelCase{"OverAKey", modeX, selectorY, 0.9, 120, 0.9, false}),
                         caseName<WheelCase>);

TEST_F(GesturesTest, WheelDuringADrag)
{
    set(Input, 0.5);
    gestures.press(columnX(Pan), columnY);
    gestures.wheel(columnX(Input), columnY, 120);  // another column: an edit of its own
    gestures.wheel(columnX(Pan), columnY, 120);    // the dragged one: inside the drag's edit
    gestures.release();
    EXPECT_THAT(log(), ElementsAre("begin 1", "capture", "begin 4", "perform 4", "repaint", "end 4", "perform 1",
                                   "repaint", "end 1", "release"));
    EXPECT_DOUBLE_EQ(value(Input), 0.525);
    EXPECT_DOUBLE_EQ(value(Pan), 0.525);
}

// -- Selector keys and the rocker ---------------------------------------------

struct StepCase {
    const char* name;
    ParamID tag;
    int x, y;
    double start;
    double expected;
};

class Step : public GesturesTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Step, AdvancesOneValueAndWraps)
{
    const StepCase& c = GetParam();
    set(c.tag, c.start);
    gestures.press(c.x, c.y);
    gestures.release();
    EXPECT_EQ(value(c.tag), c.expected);
    const std::string t = std::to_string(c.tag);
    EXPECT_THAT(log(), ElementsAre("begin " + t, "perform " + t, "repaint", "end " + t));
    expectSetBeforePerform();
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Keys, Step,
    ::testing::Values(
        StepCase{"ManualToLfo", Mode, modeX, selectorY, 0.0, 0.5},
        StepCase{"LfoToExternal", Mode, modeX, selectorY, 0.5, 1.0},
        StepCase{"ExternalToManual", Mode, 129, 428, 1.0, 0.0}, StepCase{"ModeNotANumber", Mode, 40, 399, nan, 0.5},
        StepCase{"TriangleToSawUp", Waveform, waveformX, selectorY, 0.0, 1.0 / 3.0},
        StepCase{"SquareToTriangle", Waveform, waveformX, selectorY, 1.0, 0.0},
        StepCase{"OffGridToSawDown", Waveform, 213, selectorY, 0.4, 2.0 / 3.0},
        StepCase{"X1ToX10", Range, rangeX, selectorY, 0.0, 1.0}, StepCase{"X10ToX1", Range, 285, selectorY, 1.0, 0.0},
        StepCase{"RangeOffGrid", Range, rangeX, selectorY, 0.3, 1.0},
        StepCase{"RockerAtHalfBypassed", Bypass, rockerX, rockerY, 0.5, 0.0},
        StepCase{"RockerJustBelowHalf", Bypass, 706, 396, 0.49, 1.0}, StepCase{"RockerOff", Bypass, 851, 433, 0.0, 1.0},
        StepCase{"RockerNotANumber", Bypass, rockerX, rockerY, nan, 1.0},
        StepCase{"FreeToTempo", Sync, syncX, selectorY, 0.0, 1.0}, StepCase{"TempoToFree", Sync, 347, 428, 1.0, 0.0},
        StepCase{"OffToPlay", Retrigger, retriggerX, selectorY, 0.0, 0.5},
        StepCase{"PlayToNote", Retrigger, 348, 399, 0.5, 1.0}, StepCase{"NoteToOff", Retrigger, 417, 428, 1.0, 0.0},
        StepCase{"RetriggerOffGrid", Retrigger, retriggerX, selectorY, 0.3, 1.0},
        StepCase{"RetriggerNotANumber", Retrigger, retriggerX, selectorY, nan, 0.5},
        StepCase{"SumToBalance", Stereo, stereoX, selectorY, 0.0, 0.5},
        StepCase{"BalanceToDual", Stereo, 418, 399, 0.5, 1.0}, StepCase{"DualToSum", Stereo, 493, 428, 1.0, 0.0},
        StepCase{"StereoOffGrid", Stereo, stereoX, selectorY, 0.3, 1.0},
        StepCase{"StereoNotANumber", Stereo, stereoX, selectorY, nan, 0.5}),
    caseName<StepCase>);

TEST_F(GesturesTest, ModeKeyWalksThroughAllValues)
{
    set(Mode, 0.5);
    std::vector<double> seen;
    for (int i = 0; i < 3; ++i) {
        gestures.press(modeX, selectorY);
        gestures.release();
        seen.push_back(value(Mode));
    }
    EXPECT_THAT(seen, ElementsAre(1.0, 0.0, 0.5));
}

// -- Tempo sync: the Rate column sets Note, the Phase control ---------------

// The note value of an index, 0 "4/1" to 17 "1/32", as the table snaps it.
constexpr double note(int index) { return index / 17.0; }

struct NoteDragCase {
    const char* name;
    int appearance;
    bool shift;
    int start;               // the note's index, 0 "4/1" to 17 "1/32"
    std::vector<int> moves;  // successive y positions after a press at columnY
    int expected;
};

class NoteDrag : public GesturesTest, public ::testing::WithParamInterface<NoteDragCase> {};

TEST_P(NoteDrag, StepsThroughTheNoteValues)
{
    const NoteDragCase& c = GetParam();
    controller->appearance = c.appearance;
    set(Sync, 1);
    set(Note, note(c.start));
    gestures.press(columnX(Rate), columnY);
    for (int y : c.moves)
        gestures.move(y, c.shift);
    gestures.release();
    EXPECT_EQ(value(Note), note(c.expected));
    EXPECT_EQ(value(Rate), 0.62) << "Rate stays as it was";
    std::vector<std::string> expected{"begin 12", "capture"};
    for (std::size_t i = 0; i < c.moves.size(); ++i)
        expected.insert(expected.end(), {"perform 12", "repaint"});
    expected.insert(expected.end(), {"end 12", "release"});
    EXPECT_THAT(log(), ElementsAreArray(expected));
    expectSetBeforePerform();
}

std::vector<int> pixelByPixel(int from, int to)
{
    std::vector<int> ys;
    for (int y = from; y != to;)
        ys.push_back(y += from < to ? 1 : -1);
    return ys;
}

// A step is 1/17 of the range: 9.8 pixels at 0.006 a pixel, the first one
// half as far; 5.06 pixels of SILVER's 86-pixel travel.
INSTANTIATE_TEST_SUITE_P(
    Steps, NoteDrag,
    ::testing::Values(NoteDragCase{"UnderHalfAStep", 0, false, 3, {columnY - 4}, 3},
                      NoteDragCase{"HalfAStep", 0, false, 3, {columnY - 5}, 4},
                      NoteDragCase{"OnePixelAtATimeAddsUp", 0, false, 3, pixelByPixel(columnY, columnY - 20), 5},
                      NoteDragCase{"SlowlyDownAddsUpToo", 1, false, 9, pixelByPixel(columnY, columnY + 30), 6},
                      NoteDragCase{"WithShift", 0, true, 3, {columnY - 100}, 4},
                      NoteDragCase{"SilverFollowsTheCap", 2, false, 0, {columnY - 86}, 17},
                      NoteDragCase{"SilverOnePixelAtATime", 2, false, 0, pixelByPixel(columnY, columnY - 43), 9},
                      // 300 pixels past the top, then 10 back: one step down at once.
                      NoteDragCase{"ReentryAfterOvershoot", 0, false, 3, {columnY - 300, columnY - 290}, 16}),
    caseName<NoteDragCase>);

TEST_F(GesturesTest, AtTempoTheRateColumnResetsAndWheelsTheNote)
{
    set(Sync, 1);
    set(Note, 0);
    set(Rate, 0.3);
    gestures.doubleClick(columnX(Rate), columnY);
    EXPECT_EQ(value(Note), note(3)) << "the default, 1/1";
    EXPECT_THAT(log(), ElementsAre("begin 12", "perform 12", "repaint", "end 12"));

    // One note value per notch either way; a small turn adds up, stepping
    // once it has come nearer the next value.
    std::vector<double> seen;
    for (int delta : {120, 120, -360, 40, 40, 40}) {
        gestures.wheel(columnX(Rate), columnY, delta);
        seen.push_back(value(Note));
    }
    EXPECT_THAT(seen, ElementsAre(note(4), note(5), note(2), note(2), note(3), note(3)));
    EXPECT_EQ(value(Rate), 0.3);

    // Back at Free the column is Rate's again.
    set(Sync, 0);
    forget();
    gestures.wheel(columnX(Rate), columnY, 120);
    gestures.doubleClick(columnX(Rate), columnY);
    EXPECT_THAT(log(),
                ElementsAre("begin 0", "perform 0", "repaint", "end 0", "begin 0", "perform 0", "repaint", "end 0"));
    EXPECT_EQ(value(Rate), 0.62);
    EXPECT_EQ(value(Note), note(3));
}

// Phase, Smooth, Mix and Width: a drag, a double-click back to the default and the
// wheel, each at its knob; Sync changes nothing of them.
TEST_F(GesturesTest, TheSmallControlsDragResetAndWheel)
{
    struct Case {
        ParamID tag;
        int x;
        double start;
        double notchDownAndUp;  // from the default, clamped at the ends
    } cases[] = {{Phase, phaseX, 0.0, 0.025}, {Smooth, 64, 0.0, 0.025}, {Mix, 194, 0.2, 1.0}, {Width, 324, 0.2, 1.0}};
    for (const Case& c : cases) {
        const std::string t = std::to_string(c.tag);
        controller->appearance = 0;
        set(Sync, 0);
        set(c.tag, c.start);
        forget();
        gestures.press(c.x, phaseY);
        gestures.move(phaseY - 50, false);
        gestures.release();
        EXPECT_NEAR(value(c.tag), c.start + 0.3, 1e-12) << t;
        EXPECT_THAT(log(), ElementsAre("begin " + t, "capture", "perform " + t, "repaint", "end " + t, "release"));

        // In SILVER its short fader's cap follows the mouse too.
        controller->appearance = Silver;
        set(c.tag, c.start);
        gestures.press(c.x, phaseY);
        gestures.move(phaseY - 20, false);
        gestures.release();
        EXPECT_NEAR(value(c.tag), c.start + 0.5, 1e-12) << t;

        gestures.wheel(c.x, phaseY, 120);
        EXPECT_NEAR(value(c.tag), c.start + 0.525, 1e-12) << t;
        gestures.doubleClick(c.x, phaseY);
        EXPECT_EQ(value(c.tag), specOf(c.tag).defaultNormalized) << t;
        set(Sync, 1);
        gestures.wheel(c.x, phaseY, -120);
        gestures.wheel(c.x, phaseY, 120);
        EXPECT_NEAR(value(c.tag), c.notchDownAndUp, 1e-12) << t;
    }
}

// Seed's window: a notch of the wheel is one number, and a drag one number a
// pixel in every look, so a drag reaches a chosen number; a double-click
// goes back to 1.
TEST_F(GesturesTest, SeedStepsOneNumberANotchAndAPixel)
{
    constexpr double one = 1.0 / 999;
    const int x = 525, y = selectorY;
    set(Seed, 0);
    gestures.wheel(x, y, 120);
    EXPECT_NEAR(value(Seed), one, 1e-12);
    gestures.wheel(x, y, -240);
    EXPECT_EQ(value(Seed), 0.0) << "clamped at 1";
    for (const int look : {0, int{Silver}}) {
        controller->appearance = look;
        set(Seed, 0);
        forget();
        gestures.press(x, y);
        gestures.move(y - 20, false);
        gestures.move(y - 50, false);
        gestures.release();
        EXPECT_NEAR(value(Seed), 50 * one, 1e-12) << "look " << look;
        EXPECT_THAT(log(), ElementsAre("begin 20", "capture", "perform 20", "repaint", "perform 20", "repaint",
                                       "end 20", "release"));
    }
    controller->appearance = 0;
    gestures.doubleClick(x, y);
    EXPECT_EQ(value(Seed), 0.0);
}

// -- Presets ----------------------------------------------------------------

struct PresetCase {
    int x;
    int row;
};

class PresetKey : public GesturesTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetKey, AppliesItsRowAsElevenSeparateEdits)
{
    const PresetCase& c = GetParam();
    // Start away from every row, with Waveform off the grid.
    for (ParamID tag = 0; tag < kNumParams; ++tag)
        set(tag, 0.37);
    gestures.press(c.x, presetY);
    gestures.release();

    std::vector<std::string> expected;
    for (int tag = 0; tag < kNumParams; ++tag) {
        const std::string t = std::to_string(tag);
        expected.insert(expected.end(), {"begin " + t, "perform " + t, "repaint", "end " + t});
    }
    EXPECT_THAT(log(), ElementsAreArray(expected));
    expectSetBeforePerform();

    const ParamValues& row = Hardware::Skin::presets[static_cast<std::size_t>(c.row)].values;
    ParamValues now{};
    for (ParamID tag = 0; tag < kNumParams; ++tag)
        now[tag] = value(tag);
    for (ParamID tag = 0; tag < kNumParams; ++tag)
        EXPECT_EQ(now[tag], snapToStep(tag, row[tag])) << "tag " << tag;
    // The faceplate then lights that row's key.
    EXPECT_EQ(Hardware::Skin::matchPreset(now), c.row);
}

INSTANTIATE_TEST_SUITE_P(Rows, PresetKey,
                         ::testing::Values(PresetCase{40, 0}, PresetCase{200, 0}, PresetCase{203, 0},
                                           PresetCase{204, 1}, PresetCase{400, 2}, PresetCase{532, 3},
                                           PresetCase{859, 4}));

TEST_F(GesturesTest, RowZeroIsTheTableDefaults)
{
    gestures.press(100, presetY);
    for (ParamID tag = 0; tag < kNumParams; ++tag)
        EXPECT_EQ(value(tag), Mini::specs[tag].defaultNormalized) << "tag " << tag;
}

// -- Appearance keys ----------------------------------------------------------

TEST_F(GesturesTest, AppearanceKeysMarkTheProjectWithoutAnEdit)
{
    const ParamValues before = [&] {
        ParamValues v{};
        for (ParamID tag = 0; tag < kNumParams; ++tag)
            v[tag] = value(tag);
        return v;
    }();
    for (auto [x, expected] : {std::pair{862, 2}, {600, 0}, {688, 1}, {775, 1}, {863, 2}, {687, 0}}) {
        gestures.press(x, 60);
        gestures.release();
        EXPECT_EQ(controller->appearance, expected) << "x " << x;
    }
    EXPECT_EQ(host.edits().size(), 0u);
    EXPECT_EQ(host.count(EditEvent::Dirty), 6);
    const std::vector<std::string> first = log();
    EXPECT_THAT(std::vector(first.begin(), first.begin() + 2), ElementsAre("dirty", "repaint"));
    for (ParamID tag = 0; tag < kNumParams; ++tag)
        EXPECT_EQ(value(tag), before[tag]);
}

TEST_F(GesturesTest, AppearanceKeyEndsADragInProgress)
{
    gestures.press(columnX(Output), columnY);
    gestures.press(776, 44);
    EXPECT_THAT(log(), ElementsAre("begin 5", "capture", "end 5", "release", "dirty", "repaint"));
    EXPECT_EQ(controller->appearance, 2);
}

// -- Double-click ---------------------------------------------------------------

TEST_F(GesturesTest, DoubleClickResetsEachColumnToItsDefault)
{
    const double defaults[] = {0.62, 0.5, 0.9, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1};
    for (ParamID k = 0; k < 7; ++k) {
        set(k, 0.0);
        forget();
        gestures.doubleClick(columnX(static_cast<int>(k)), columnY);
        EXPECT_EQ(value(k), defaults[k]) << "column " << k;
        const std::string t = std::to_string(k);
        EXPECT_THAT(log(), ElementsAre("begin " + t, "perform " + t, "repaint", "end " + t));
    }
}

TEST_F(GesturesTest, DoubleClickElsewhereDoesNothing)
{
    for (auto [x, y] : {std::pair{modeX, selectorY}, {rockerX, rockerY}, {200, presetY}, {700, 60}, {150, 250}})
        gestures.doubleClick(x, y);
    EXPECT_THAT(log(), IsEmpty());
    EXPECT_EQ(controller->appearance, 0);
}

TEST_F(GesturesTest, QuickDoubleClickOnAKeyAdvancesItOnce)
{
    // The window system turns the second press into a double-click.
    set(Mode, 0.5);
    gestures.press(modeX, selectorY);
    gestures.release();
    gestures.doubleClick(modeX, selectorY);
    gestures.release();
    EXPECT_EQ(value(Mode), 1.0);

    // On a column: press, release, then the reset.
    set(Output, 0.3);
    forget();
    gestures.press(columnX(Output), columnY);
    gestures.release();
    gestures.doubleClick(columnX(Output), columnY);
    gestures.release();
    EXPECT_EQ(value(Output), 0.8);
    EXPECT_THAT(log(),
                ElementsAre("begin 5", "capture", "end 5", "release", "begin 5", "perform 5", "repaint", "end 5"));
}

}  // namespace
}  // namespace Sorvik::Editor
