// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/control_description.h"

#include "editor/edit_recorder.h"
#include "params/params.h"
#include "params/presets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Sorvik::Editor {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Testing::describe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

struct QuietWindow : EditorWindow {
    void requestRepaint() override {}
    void captureMouse() override {}
    void releaseMouse() override {}
};

struct ControlDescriptionTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        host.controller = controller;
        controller->setComponentHandler(&host);
    }
    void TearDown() override { controller->terminate(); }

    ControlDescription at(std::size_t index) { return describeControl(*controller, index); }
    // The place in the reading order of the control with this name now.
    std::size_t named(const std::u16string& name)
    {
        for (std::size_t i = 0; i < controlCount; ++i)
            if (at(i).name == name)
                return i;
        ADD_FAILURE() << "no control named " << narrow(name);
        return 0;
    }

    IPtr<Controller> controller = owned(new Controller());
    Testing::EditRecorder host;
    QuietWindow window;
    Edits edits{*controller, window};
    Gestures gestures{edits};
};

// What a screen reader reads going through the panel at the defaults, in
// order; the values are the host's texts of the table's defaults.
struct Expected {
    const char* name;
    ControlRole role;
    const char16_t* value;
    bool pressed;
};

const std::vector<Expected> atDefaults{
    {"Appearance: Original", ControlRole::PushButton, u"", true},
    {"Appearance: Vintage", ControlRole::PushButton, u"", false},
    {"Appearance: Silver", ControlRole::PushButton, u"", false},
    {"Preset 1: CLASSIC", ControlRole::PushButton, u"", true},
    {"Preset 2: CENTRE", ControlRole::PushButton, u"", false},
    {"Preset 3: CHOP", ControlRole::PushButton, u"", false},
    {"Preset 4: DISTANT", ControlRole::PushButton, u"", false},
    {"Preset 5: CLOSE", ControlRole::PushButton, u"", false},
    {"Rate", ControlRole::Slider, u"0.49 Hz", false},
    {"Pan", ControlRole::Slider, u"0.00 %", false},
    {"Depth", ControlRole::Slider, u"90.00 %", false},
    {"Contour", ControlRole::Slider, u"16.67 %", false},
    {"Input", ControlRole::Slider, u"0.00 dB", false},
    {"Output", ControlRole::Slider, u"0.00 dB", false},
    {"Slew", ControlRole::Slider, u"5.45 ms", false},
    {"Mode", ControlRole::List, u"LFO", false},
    {"Waveform", ControlRole::List, u"Triangle", false},
    {"Range", ControlRole::List, u"x1", false},
    {"Sync", ControlRole::List, u"Free", false},
    {"Retrigger", ControlRole::List, u"Off", false},
    {"Stereo", ControlRole::List, u"Sum", false},
    {"Seed", ControlRole::Slider, u"1", false},
    {"Bypass", ControlRole::CheckButton, u"Off", false},
    {"Smooth", ControlRole::Slider, u"0.00 %", false},
    {"Mix", ControlRole::Slider, u"100.00 %", false},
    {"Width", ControlRole::Slider, u"100.00 %", false},
    {"Random", ControlRole::Slider, u"0.00 %", false},
    {"Phase", ControlRole::Slider, u"0.00 \u00B0", false},
};

TEST_F(ControlDescriptionTest, EveryControlInReadingOrderHasItsNameRoleAndTheHostsValueText)
{
    ASSERT_EQ(controlCount, atDefaults.size());
    for (std::size_t i = 0; i < controlCount; ++i) {
        SCOPED_TRACE(atDefaults[i].name);
        const ControlDescription d = at(i);
        EXPECT_EQ(narrow(d.name), atDefaults[i].name);
        EXPECT_EQ(d.role, atDefaults[i].role);
        EXPECT_EQ(d.value, atDefaults[i].value) << narrow(d.value);
        EXPECT_EQ(d.pressed, atDefaults[i].pressed);
        EXPECT_EQ(d.face, controlElement(i).face);
    }
}

TEST_F(ControlDescriptionTest, TheRateColumnReadsAsNoteAtTempoAndTheRockerIsCheckedAtBypass)
{
    controller->setParamNormalized(Sync, 1);
    controller->setParamNormalized(Note, 13.0 / 17.0);
    controller->setParamNormalized(Bypass, 1);
    const ControlDescription rate = at(8);
    EXPECT_EQ(rate.name, u"Note");
    EXPECT_EQ(rate.role, ControlRole::Slider);
    EXPECT_EQ(rate.value, u"1/8T");
    const ControlDescription rocker = at(named(u"Bypass"));
    EXPECT_TRUE(rocker.checked);
    EXPECT_EQ(rocker.value, u"On");
}

TEST_F(ControlDescriptionTest, TheLitKeysFollowTheLookAndTheValues)
{
    controller->appearance = Silver;
    controller->setParamNormalized(Depth, 0.5);  // no preset's values now
    for (std::size_t i = 0; i < controlCount; ++i)
        EXPECT_EQ(at(i).pressed, at(i).name == u"Appearance: Silver") << narrow(at(i).name);
}

struct RectCase {
    const char* name;
    Panel::Rect face;
    double scale;
    Panel::Rect device;
};

TEST(DeviceRect, IsTheFaceTimesTheScaleRoundedAtItsEdges)
{
    const RectCase cases[] = {
        {"scale 1", {40, 195, 104, 173}, 1, {40, 195, 104, 173}},
        {"scale 2", {40, 195, 104, 173}, 2, {80, 390, 208, 346}},
        {"scale 1.5, halves up", {41, 195, 103, 173}, 1.5, {62, 293, 154, 259}},
        {"scale 1.25", {600, 44, 82, 29}, 1.25, {750, 55, 103, 36}},
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(deviceRect(c.face, c.scale), c.device) << c.name;
}

TEST_F(ControlDescriptionTest, KeysPressAsAClickDoesAndSlidersHaveNoDefaultAction)
{
    EXPECT_EQ(defaultActionOf(ControlRole::PushButton), u"Press");
    EXPECT_EQ(defaultActionOf(ControlRole::Slider), u"");

    EXPECT_TRUE(doDefaultAction(gestures, named(u"Preset 3: CHOP")));
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag)
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(tag), snapToStep(tag, Mini::presets[2].values[tag])) << tag;
    EXPECT_TRUE(at(named(u"Preset 3: CHOP")).pressed);

    host.events.clear();
    EXPECT_TRUE(doDefaultAction(gestures, named(u"Waveform")));
    EXPECT_THAT(describe(host.events), ElementsAre("begin 8", "perform 8", "end 8"));
    EXPECT_EQ(at(named(u"Waveform")).value, u"Triangle");  // on from Square, wrapping

    EXPECT_TRUE(doDefaultAction(gestures, named(u"Appearance: Vintage")));
    EXPECT_EQ(controller->appearance, Vintage);

    host.events.clear();
    EXPECT_FALSE(doDefaultAction(gestures, named(u"Depth")));
    EXPECT_FALSE(gestures.dragging());
    EXPECT_THAT(host.events, IsEmpty());
}

struct TextCase {
    const char* name;
    const char16_t* control;
    const char16_t* text;
    ParamID tag;
    double expected;  // normalized; < 0: refused, nothing edited
};

TEST_F(ControlDescriptionTest, ASetValueIsOneEditOfTheParameterTheHostWouldRead)
{
    const TextCase cases[] = {
        {"a rate in hertz", u"Rate", u"2 Hz", Rate, 1},
        {"a depth without its unit", u"Depth", u"25", Depth, 0.25},
        {"past the end, clamped", u"Pan", u"500 %", Pan, 1},
        {"a waveform by name", u"Waveform", u"Saw down", Waveform, 2.0 / 3.0},
        {"a retrigger name in any case", u"Retrigger", u" note ", Retrigger, 1},
        {"not a number", u"Depth", u"loud", Depth, -1},
        {"a list's name it does not have", u"Sync", u"Later", Sync, -1},
        {"a key edits no parameter", u"Preset 2: CENTRE", u"1", Rate, -1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller->setParamNormalized(c.tag, specOf(c.tag).defaultNormalized);
        host.events.clear();
        const bool set = setValueText(*controller, gestures, named(c.control), c.text);
        if (c.expected < 0) {
            EXPECT_FALSE(set);
            EXPECT_THAT(host.events, IsEmpty());
            continue;
        }
        EXPECT_TRUE(set);
        const std::string tag = std::to_string(c.tag);
        EXPECT_THAT(describe(host.events), ElementsAre("begin " + tag, "perform " + tag, "end " + tag));
        EXPECT_NEAR(controller->getParamNormalized(c.tag), c.expected, 1e-12);
    }
}

// A reader's normalized value: clamped, a list's on its nearest entry, one
// whole edit; its step is a list's one entry. Keys have none.
TEST_F(ControlDescriptionTest, ANormalizedValueIsOneEditAndAListStepsByItsEntries)
{
    const struct Case {
        const char* name;
        const char16_t* control;
        double value;
        ParamID tag;
        double expected;  // -1: refused
        double step;
    } cases[] = {
        {"a rate", u"Rate", 0.25, Rate, 0.25, 0.01},
        {"below the range", u"Pan", -3, Pan, 0, 0.01},
        {"beyond it", u"Depth", 7, Depth, 1, 0.01},
        {"a waveform between entries", u"Waveform", 0.4, Waveform, 1.0 / 3.0, 1.0 / 3.0},
        {"the rocker", u"Bypass", 0.9, Bypass, 1, 1},
        {"not a number", u"Mix", std::nan(""), Mix, -1, 0.01},
        {"a key", u"Preset 1: CLASSIC", 0.5, Rate, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->setParamNormalized(c.tag, specOf(c.tag).defaultNormalized);
        host.events.clear();
        const std::size_t index = named(c.control);
        const std::optional<ControlValue> before = controlValue(*controller, index);
        const bool set = setNormalizedValue(*controller, gestures, index, c.value);
        if (c.step == 0) {
            EXPECT_FALSE(before.has_value());
        } else {
            ASSERT_TRUE(before.has_value());
            EXPECT_NEAR(before->step, c.step, 1e-12);
        }
        if (c.expected < 0) {
            EXPECT_FALSE(set);
            EXPECT_THAT(host.events, IsEmpty());
            continue;
        }
        EXPECT_TRUE(set);
        const std::string tag = std::to_string(c.tag);
        EXPECT_THAT(describe(host.events), ElementsAre("begin " + tag, "perform " + tag, "end " + tag));
        EXPECT_NEAR(controller->getParamNormalized(c.tag), c.expected, 1e-12);
        EXPECT_NEAR(controlValue(*controller, index)->normalized, c.expected, 1e-12);
    }
}

TEST_F(ControlDescriptionTest, TheWatchReportsEachChangeOnceAndNothingAtFirst)
{
    ChangeWatch watch;
    controller->setParamNormalized(Depth, 0.3);
    EXPECT_THAT(watch.look(*controller).values, IsEmpty());

    // Two changes of one control between looks are one report.
    controller->setParamNormalized(Depth, 0.4);
    controller->setParamNormalized(Depth, 0.5);
    const ChangeWatch::Changes one = watch.look(*controller);
    EXPECT_THAT(one.values, ElementsAre(named(u"Depth")));
    EXPECT_THAT(one.states, IsEmpty());
    EXPECT_THAT(watch.look(*controller).values, IsEmpty());

    // A preset key: the values it moved, and the keys lit and put out.
    controller->setParamNormalized(Depth, 0.9);
    (void)watch.look(*controller);
    doDefaultAction(gestures, named(u"Preset 3: CHOP"));
    const ChangeWatch::Changes preset = watch.look(*controller);
    EXPECT_THAT(preset.values, ElementsAre(named(u"Rate"), named(u"Depth"), named(u"Waveform")));
    EXPECT_THAT(preset.states, ElementsAre(named(u"Preset 1: CLASSIC"), named(u"Preset 3: CHOP")));

    // Sync at Tempo: the Rate column now shows Note, so its value reads anew.
    controller->setParamNormalized(Sync, 1);
    EXPECT_THAT(watch.look(*controller).values, ElementsAre(named(u"Note"), named(u"Sync")));
}

}  // namespace
}  // namespace Sorvik::Editor
