// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/keyboard.h"

#include "editor/edit_recorder.h"
#include "editor/gestures.h"
#include "panel/reading_order.h"
#include "params/params.h"
#include "params/presets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Sorvik::Editor {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Panel::Area;
using Testing::describe;
using Testing::EditEvent;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct FakeWindow : EditorWindow {
    void requestRepaint() override { ++repaints; }
    void captureMouse() override {}
    void releaseMouse() override {}
    int repaints = 0;
};

struct KeyboardTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        host.controller = controller;
        controller->setComponentHandler(&host);
    }
    void TearDown() override { controller->terminate(); }

    double value(ParamID tag) { return controller->getParamNormalized(tag); }
    void set(ParamID tag, double v) { controller->setParamNormalized(tag, v); }
    std::vector<std::string> edits() const { return describe(host.edits()); }

    // Focus by a click at the centre of the element's face.
    void clickOn(Area area, int index = 0)
    {
        const Panel::Point c = Panel::element(area, index).face.centre();
        keyboard.clicked(c.x, c.y);
    }
    KeyResult tap(Key key, bool shift = false)
    {
        const KeyResult result = keyboard.keyDown(key, {shift, false});
        keyboard.keyUp(key);
        return result;
    }

    IPtr<Controller> controller = owned(new Controller());
    Testing::EditRecorder host;
    FakeWindow window;
    Edits shared{*controller, window};
    Gestures gestures{shared};
    Keyboard keyboard{shared};
};

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& test)
{
    return test.param.name;
}

// -- One key on each kind of control ------------------------------------------

struct KeyCase {
    const char* name;
    Area area;
    int index;
    Key key;
    bool shift;
    double sync;  // 1: the Rate column edits Note
    ParamID tag;  // the parameter the key edits
    double start;
    double expected;
    bool used;
};

class OneKey : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(OneKey, SetsTheValueInOneEdit)
{
    const KeyCase& c = GetParam();
    set(Sync, c.sync);
    set(c.tag, c.start);
    clickOn(c.area, c.index);
    EXPECT_EQ(tap(c.key, c.shift), c.used ? KeyResult::Used : KeyResult::Unused);
    EXPECT_NEAR(value(c.tag), c.expected, 1e-12);
    if (c.expected == c.start)
        EXPECT_THAT(edits(), IsEmpty()) << "a key that changes nothing is no edit";
    else {
        const std::string t = std::to_string(c.tag);
        EXPECT_THAT(edits(), ElementsAre("begin " + t, "perform " + t, "end " + t));
        EXPECT_EQ(host.edits()[1].value, c.expected);
        EXPECT_EQ(host.edits()[1].controllerValue, c.expected);
    }
}

constexpr double third = 1.0 / 3.0;
constexpr double note = 1.0 / 17.0;  // one value of Note's 18

INSTANTIATE_TEST_SUITE_P(
    Controls, OneKey,
    ::testing::Values(
        // Continuous: a hundredth, a thousandth with Shift, a tenth by page.
        KeyCase{"PanUp", Area::Column, Pan, Key::Up, false, 0, Pan, 0.5, 0.51, true},
        KeyCase{"PanRight", Area::Column, Pan, Key::Right, false, 0, Pan, 0.5, 0.51, true},
        KeyCase{"PanDown", Area::Column, Pan, Key::Down, false, 0, Pan, 0.5, 0.49, true},
        KeyCase{"PanLeft", Area::Column, Pan, Key::Left, false, 0, Pan, 0.5, 0.49, true},
        KeyCase{"PanShiftUp", Area::Column, Pan, Key::Up, true, 0, Pan, 0.5, 0.501, true},
        KeyCase{"PanShiftLeft", Area::Column, Pan, Key::Left, true, 0, Pan, 0.5, 0.499, true},
        KeyCase{"PanPageUp", Area::Column, Pan, Key::PageUp, false, 0, Pan, 0.5, 0.6, true},
        KeyCase{"PanPageDown", Area::Column, Pan, Key::PageDown, false, 0, Pan, 0.5, 0.4, true},
        KeyCase{"PanHome", Area::Column, Pan, Key::Home, false, 0, Pan, 0.3, 0.0, true},
        KeyCase{"PanEnd", Area::Column, Pan, Key::End, false, 0, Pan, 0.3, 1.0, true},
        KeyCase{"DepthDeleteToDefault", Area::Column, Depth, Key::Delete, false, 0, Depth, 0.2, 0.9, true},
        KeyCase{"DepthBackspaceToDefault", Area::Column, Depth, Key::Backspace, false, 0, Depth, 0.2, 0.9, true},
        KeyCase{"UpAtTheTopStays", Area::Column, Pan, Key::Up, false, 0, Pan, 1.0, 1.0, true},
        KeyCase{"PageDownClampsAtTheBottom", Area::Column, Pan, Key::PageDown, false, 0, Pan, 0.05, 0.0, true},
        KeyCase{"SpaceOnAColumnIsNotUsed", Area::Column, Pan, Key::Space, false, 0, Pan, 0.5, 0.5, false},
        KeyCase{"PhaseUp", Area::SmallControl, 0, Key::Up, false, 0, Phase, 0.25, 0.26, true},
        KeyCase{"MixEnd", Area::SmallControl, 2, Key::End, false, 0, Mix, 0.25, 1.0, true},
        // Seed: Shift and an arrow one number, an arrow alone ten.
        KeyCase{"SeedShiftUp", Area::SeedDisplay, 0, Key::Up, true, 0, Seed, 0, 1.0 / 999, true},
        KeyCase{"SeedDown", Area::SeedDisplay, 0, Key::Down, false, 0, Seed, 500.0 / 999, 490.0 / 999, true},
        KeyCase{"SeedEnd", Area::SeedDisplay, 0, Key::End, false, 0, Seed, 0, 1.0, true},
        KeyCase{"WidthPageDown", Area::SmallControl, 3, Key::PageDown, false, 0, Width, 0.5, 0.4, true},
        // The Rate column at Tempo steps Note by whole values.
        KeyCase{"NoteUp", Area::Column, Rate, Key::Up, false, 1, Note, 3 * note, 4 * note, true},
        KeyCase{"NoteShiftDown", Area::Column, Rate, Key::Down, true, 1, Note, 3 * note, 2 * note, true},
        KeyCase{"NotePageUpTwoValues", Area::Column, Rate, Key::PageUp, false, 1, Note, 3 * note, 5 * note, true},
        KeyCase{"NoteHome", Area::Column, Rate, Key::Home, false, 1, Note, 3 * note, 0.0, true},
        // A list: Space and Enter as a click (wrapping), Up/Down without.
        KeyCase{"WaveformSpace", Area::WaveformKey, 0, Key::Space, false, 0, Waveform, 0, third, true},
        KeyCase{"WaveformEnterWraps", Area::WaveformKey, 0, Key::Enter, false, 0, Waveform, 1, 0, true},
        KeyCase{"WaveformUp", Area::WaveformKey, 0, Key::Up, false, 0, Waveform, third, 2 * third, true},
        KeyCase{"WaveformDown", Area::WaveformKey, 0, Key::Down, false, 0, Waveform, third, 0, true},
        KeyCase{"WaveformUpAtTheLastStays", Area::WaveformKey, 0, Key::Up, false, 0, Waveform, 1, 1, true},
        KeyCase{"WaveformDownAtTheFirstStays", Area::WaveformKey, 0, Key::Down, false, 0, Waveform, 0, 0, true},
        KeyCase{"WaveformRightIsNotUsed", Area::WaveformKey, 0, Key::Right, false, 0, Waveform, 0, 0, false},
        KeyCase{"WaveformHomeIsNotUsed", Area::WaveformKey, 0, Key::Home, false, 0, Waveform, third, third, false},
        KeyCase{"ModeSpace", Area::ModeKey, 0, Key::Space, false, 0, Mode, 0, 0.5, true},
        KeyCase{"RetriggerUp", Area::RetriggerKey, 0, Key::Up, false, 0, Retrigger, 0, 0.5, true},
        KeyCase{"StereoEnterWraps", Area::StereoKey, 0, Key::Enter, false, 0, Stereo, 1, 0, true},
        KeyCase{"StereoUpAtDualStays", Area::StereoKey, 0, Key::Up, false, 0, Stereo, 1, 1, true},
        // A switch: the same, over two values.
        KeyCase{"RangeSpace", Area::RangeKey, 0, Key::Space, false, 0, Range, 0, 1, true},
        KeyCase{"RangeEnterWraps", Area::RangeKey, 0, Key::Enter, false, 0, Range, 1, 0, true},
        KeyCase{"RangeUp", Area::RangeKey, 0, Key::Up, false, 0, Range, 0, 1, true},
        KeyCase{"RangeUpWhenOnStays", Area::RangeKey, 0, Key::Up, false, 0, Range, 1, 1, true},
        KeyCase{"SyncDownWhenOffStays", Area::SyncKey, 0, Key::Down, false, 0, Sync, 0, 0, true},
        KeyCase{"RockerSpace", Area::BypassRocker, 0, Key::Space, false, 0, Bypass, 0, 1, true},
        KeyCase{"RockerEnter", Area::BypassRocker, 0, Key::Enter, false, 0, Bypass, 1, 0, true},
        KeyCase{"RockerDown", Area::BypassRocker, 0, Key::Down, false, 0, Bypass, 1, 0, true},
        KeyCase{"DeleteOnTheRockerIsNotUsed", Area::BypassRocker, 0, Key::Delete, false, 0, Bypass, 1, 1, false}),
    caseName<KeyCase>);

TEST_F(KeyboardTest, SpaceOrEnterOnAPresetKeyAppliesIt)
{
    for (const Key key : {Key::Space, Key::Enter}) {
        host.events.clear();
        clickOn(Area::PresetKey, 2);
        ASSERT_EQ(tap(key), KeyResult::Used);
        const ParamValues& preset = Mini::presets[2].values;
        std::vector<std::string> expected;
        for (std::size_t tag = 0; tag < preset.size(); ++tag) {
            EXPECT_EQ(value(static_cast<ParamID>(tag)), snapToStep(static_cast<ParamID>(tag), preset[tag]));
            for (const char* call : {"begin ", "perform ", "end "})
                expected.push_back(call + std::to_string(tag));
        }
        EXPECT_THAT(edits(), ElementsAreArray(expected));
    }
}

TEST_F(KeyboardTest, SpaceOrEnterOnAnAppearanceKeyChoosesTheLook)
{
    for (const auto& [key, look] : {std::pair{Key::Space, 1}, std::pair{Key::Enter, 2}}) {
        clickOn(Area::AppearanceKey, look);
        EXPECT_EQ(tap(key), KeyResult::Used);
        EXPECT_EQ(controller->appearance, look);
    }
    EXPECT_EQ(host.count(EditEvent::Dirty), 2);
    EXPECT_THAT(edits(), IsEmpty()) << "a look is no parameter";
    EXPECT_EQ(tap(Key::Up), KeyResult::Unused);
    EXPECT_EQ(tap(Key::Delete), KeyResult::Unused);
}

// -- Held keys ------------------------------------------------------------------

TEST_F(KeyboardTest, AHeldKeysRepeatsAreOneEditUntilItsRelease)
{
    set(Pan, 0.5);
    clickOn(Area::Column, Pan);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(keyboard.keyDown(Key::Up, {}), KeyResult::Used);
    EXPECT_THAT(edits(), ElementsAre("begin 1", "perform 1", "perform 1", "perform 1", "perform 1", "perform 1"));
    EXPECT_TRUE(keyboard.keyUp(Key::Up));
    EXPECT_EQ(edits().back(), "end 1");
    EXPECT_NEAR(value(Pan), 0.55, 1e-12);
    // Released and pressed again: a second edit.
    tap(Key::Up);
    EXPECT_EQ(host.count(EditEvent::Begin), 2);
    EXPECT_EQ(host.count(EditEvent::End), 2);
}

TEST_F(KeyboardTest, AHeldKeysEditEndsWhenTheFocusMovesOrLeaves)
{
    set(Pan, 0.5);
    clickOn(Area::Column, Pan);
    keyboard.keyDown(Key::Up, {});
    keyboard.keyDown(Key::Tab, {});  // to Depth
    EXPECT_THAT(edits(), ElementsAre("begin 1", "perform 1", "end 1"));
    keyboard.keyDown(Key::Down, {});
    keyboard.focusOut();
    EXPECT_THAT(edits(), ElementsAre("begin 1", "perform 1", "end 1", "begin 2", "perform 2", "end 2"));
    EXPECT_FALSE(keyboard.keyUp(Key::Down)) << "its edit already ended";
}

TEST_F(KeyboardTest, AnotherKeyGoingDownEndsTheHeldKeysEdit)
{
    set(Pan, 0.5);
    clickOn(Area::Column, Pan);
    keyboard.keyDown(Key::Up, {});
    keyboard.keyDown(Key::Up, {});
    keyboard.keyDown(Key::Down, {});
    keyboard.keyUp(Key::Up);  // not the key held now
    keyboard.keyUp(Key::Down);
    EXPECT_THAT(edits(), ElementsAre("begin 1", "perform 1", "perform 1", "end 1", "begin 1", "perform 1", "end 1"));
    EXPECT_NEAR(value(Pan), 0.51, 1e-12);
}

TEST_F(KeyboardTest, AHeldSpacePressesOnce)
{
    set(Waveform, 0);
    clickOn(Area::WaveformKey);
    for (int i = 0; i < 4; ++i)
        keyboard.keyDown(Key::Space, {});
    keyboard.keyUp(Key::Space);
    EXPECT_EQ(value(Waveform), third);
    EXPECT_EQ(host.count(EditEvent::Perform), 1);
}

TEST_F(KeyboardTest, AKeyDuringADragOfTheSameControlJoinsTheDragsEdit)
{
    set(Pan, 0.5);
    const Panel::Rect& face = Panel::element(Area::Column, Pan).face;
    keyboard.clicked(face.x + 50, 300);
    gestures.press(face.x + 50, 300);
    tap(Key::Up);
    gestures.release();
    EXPECT_THAT(edits(), ElementsAre("begin 1", "perform 1", "end 1"));
}

// -- Focus ------------------------------------------------------------------------

TEST_F(KeyboardTest, TabVisitsEveryControlOnceAndThenHandsTheFocusBack)
{
    keyboard.focusIn(FocusFrom::First);
    std::vector<const Panel::Element*> visited;
    KeyResult result = KeyResult::Used;
    while (result == KeyResult::Used && visited.size() <= Panel::elements.size()) {
        visited.push_back(keyboard.focusedElement());
        result = tap(Key::Tab);
    }
    EXPECT_EQ(result, KeyResult::FocusToNext);
    EXPECT_FALSE(keyboard.hasFocus());
    EXPECT_EQ(keyboard.focusedElement(), nullptr);
    // Every element that is a control, once; the meter never.
    std::multiset<const Panel::Element*> seen(visited.begin(), visited.end());
    for (const Panel::Element& e : Panel::elements)
        EXPECT_EQ(seen.count(&e), e.area == Area::Meter ? 0u : 1u)
            << "area " << static_cast<int>(e.area) << " index " << e.index;
    // Back from the host with Shift+Tab: the same way in reverse.
    keyboard.focusIn(FocusFrom::Last);
    std::vector<const Panel::Element*> back;
    result = KeyResult::Used;
    while (result == KeyResult::Used && back.size() <= Panel::elements.size()) {
        back.push_back(keyboard.focusedElement());
        result = tap(Key::Tab, true);
    }
    EXPECT_EQ(result, KeyResult::FocusToPrevious);
    EXPECT_THAT(back, ElementsAreArray(visited.rbegin(), visited.rend()));
}

TEST_F(KeyboardTest, TheFocusFollowsTheReadingOrder)
{
    keyboard.focusIn(FocusFrom::First);
    for (std::size_t i = 0; i < Panel::readingOrder.size(); ++i) {
        EXPECT_EQ(keyboard.focusPosition(), i);
        EXPECT_EQ(keyboard.focusedElement(), &Panel::elements[Panel::readingOrder[i]]);
        tap(Key::Tab);
    }
    EXPECT_EQ(keyboard.focusPosition(), std::nullopt);
}

TEST_F(KeyboardTest, EscapeHandsTheFocusBackAndEndsAHeldKey)
{
    set(Pan, 0.5);
    clickOn(Area::Column, Pan);
    keyboard.keyDown(Key::Up, {});
    EXPECT_EQ(keyboard.keyDown(Key::Escape, {}), KeyResult::FocusBack);
    EXPECT_FALSE(keyboard.hasFocus());
    EXPECT_THAT(edits(), ElementsAre("begin 1", "perform 1", "end 1"));
    EXPECT_EQ(tap(Key::Up), KeyResult::Unused) << "keys are the host's again";
    // Coming back without Tab, the focus is where it was.
    keyboard.focusIn(FocusFrom::Current);
    EXPECT_EQ(keyboard.focusedElement(), &Panel::element(Area::Column, Pan));
}

TEST_F(KeyboardTest, TheRingShowsOnlyOnceAKeyIsUsed)
{
    EXPECT_FALSE(keyboard.ringShows());
    clickOn(Area::Column, Depth);
    EXPECT_TRUE(keyboard.hasFocus());
    EXPECT_EQ(keyboard.focusedElement(), &Panel::element(Area::Column, Depth));
    EXPECT_FALSE(keyboard.ringShows()) << "a click gives the focus without the ring";
    tap(Key::Space);  // not used on a column
    EXPECT_FALSE(keyboard.ringShows());
    tap(Key::Up);
    EXPECT_TRUE(keyboard.ringShows());
    clickOn(Area::RangeKey);
    EXPECT_FALSE(keyboard.ringShows());
    // A click on the meter keeps the focus where it was.
    clickOn(Area::Meter);
    EXPECT_EQ(keyboard.focusedElement(), &Panel::element(Area::RangeKey));
    keyboard.focusOut();
    keyboard.focusIn(FocusFrom::First);
    EXPECT_TRUE(keyboard.ringShows()) << "Tab from the host is a key used";
    EXPECT_EQ(keyboard.focusPosition(), 0u);
}

TEST_F(KeyboardTest, WithoutTheFocusOrWithTheHostsModifiersNoKeyIsUsed)
{
    set(Pan, 0.5);
    for (const Key key : {Key::Up, Key::Tab, Key::Escape, Key::Space})
        EXPECT_EQ(keyboard.keyDown(key, {}), KeyResult::Unused);
    clickOn(Area::Column, Pan);
    for (const Key key : {Key::Up, Key::Tab, Key::Escape})
        EXPECT_EQ(keyboard.keyDown(key, {false, true}), KeyResult::Unused);
    EXPECT_FALSE(keyboard.keyUp(Key::Up));
    EXPECT_THAT(edits(), IsEmpty());
    EXPECT_EQ(value(Pan), 0.5);
    EXPECT_TRUE(keyboard.hasFocus());
}

}  // namespace
}  // namespace Sorvik::Editor
