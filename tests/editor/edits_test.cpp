// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/edits.h"

#include "editor/control_description.h"
#include "editor/edit_recorder.h"
#include "editor/gestures.h"
#include "editor/keyboard.h"
#include "panel/reading_order.h"
#include "params/params.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Sorvik::Editor {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Panel::Area;
using Testing::describe;

struct QuietWindow : EditorWindow {
    void requestRepaint() override {}
    void captureMouse() override {}
    void releaseMouse() override {}
};

// A controller as the host made it, with the editor's three ways in.
struct Rig {
    Rig()
    {
        EXPECT_EQ(controller->initialize(nullptr), kResultOk);
        host.controller = controller;
        controller->setComponentHandler(&host);
    }
    ~Rig() { controller->terminate(); }

    // What reached the host, the values and the look afterwards.
    struct Outcome {
        std::vector<std::string> calls;
        ParamValues values{};
        int appearance = 0;

        friend bool operator==(const Outcome&, const Outcome&) = default;
    };
    Outcome outcome() const
    {
        Outcome o{describe(host.events), {}, controller->appearance};
        for (std::size_t tag = 0; tag < o.values.size(); ++tag)
            o.values[tag] = controller->getParamNormalized(static_cast<ParamID>(tag));
        return o;
    }

    IPtr<Controller> controller = owned(new Controller());
    Testing::EditRecorder host;
    QuietWindow window;
    Edits edits{*controller, window};
    Gestures gestures{edits};
    Keyboard keyboard{edits};
};

// -- A press acts on what the element edits at the current Sync --------------

// A key or rocker that edits another parameter at Tempo, as the Rate column
// does: a press there must act on that one, as the painter shows it.
struct PressCase {
    const char* name;
    Area area;
    ParamId atTempo;
    double sync;
    ParamId changed;
    double before, after;  // of `changed`
};

struct PressAtSync : ::testing::TestWithParam<PressCase> {};

std::string caseName(const ::testing::TestParamInfo<PressCase>& test) { return test.param.name; }

TEST_P(PressAtSync, StepsOrTogglesTheParameterItEditsNow)
{
    const PressCase& c = GetParam();
    Rig rig;
    Panel::Element element = Panel::element(c.area);
    element.atTempo = {Panel::Target::Kind::Parameter, c.atTempo};
    rig.controller->setParamNormalized(Sync, c.sync);
    const ParamValues start = rig.outcome().values;

    ASSERT_TRUE(rig.edits.press(element));
    const std::string tag = std::to_string(c.changed);
    EXPECT_EQ(describe(rig.host.events), (std::vector<std::string>{"begin " + tag, "perform " + tag, "end " + tag}));
    const ParamValues now = rig.outcome().values;
    EXPECT_EQ(start[c.changed], c.before);
    EXPECT_EQ(now[c.changed], c.after);
    for (std::size_t t = 0; t < now.size(); ++t)
        if (t != c.changed) {
            EXPECT_EQ(now[t], start[t]) << "tag " << t;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PressAtSync,
    ::testing::Values(PressCase{"ModeKeyAtFreeStepsMode", Area::ModeKey, Retrigger, 0, Mode, 0.5, 1},
                      PressCase{"ModeKeyAtTempoStepsItsTempoParameter", Area::ModeKey, Retrigger, 1, Retrigger, 0, 0.5},
                      PressCase{"RockerAtFreeTogglesBypass", Area::BypassRocker, Range, 0, Bypass, 0, 1},
                      PressCase{"RockerAtTempoTogglesItsTempoParameter", Area::BypassRocker, Range, 1, Range, 0, 1}),
    caseName);

TEST(Press, ADragOrTheMeterIsNoPress)
{
    Rig rig;
    EXPECT_FALSE(rig.edits.press(Panel::element(Area::Column, Pan)));
    EXPECT_FALSE(rig.edits.press(Panel::element(Area::SmallControl, 0)));
    EXPECT_FALSE(rig.edits.press(Panel::element(Area::Meter)));
    EXPECT_TRUE(rig.host.events.empty());
}

// -- One press, however it comes ----------------------------------------------

// A click, Space, Enter and a screen reader's default action on any control
// that a press uses at once reach the host as the same calls and leave the
// same values and look, at both Sync values.
TEST(Press, AClickAKeyAndTheScreenReadersActionDoTheSame)
{
    using Way = std::function<void(Rig&, std::size_t place)>;
    const std::pair<const char*, Way> ways[] = {
        {"Space",
         [](Rig& r, std::size_t place) {
             r.keyboard.focusOn(place);
             r.keyboard.keyDown(Key::Space, {});
             r.keyboard.keyUp(Key::Space);
         }},
        {"Enter",
         [](Rig& r, std::size_t place) {
             r.keyboard.focusOn(place);
             r.keyboard.keyDown(Key::Enter, {});
             r.keyboard.keyUp(Key::Enter);
         }},
        {"default action", [](Rig& r, std::size_t place) { doDefaultAction(r.gestures, place); }},
    };
    for (const double sync : {0.0, 1.0})
        for (std::size_t place = 0; place < Panel::readingOrder.size(); ++place) {
            const Panel::Element& element = Panel::elements[Panel::readingOrder[place]];
            if (Panel::drags(element.area))
                continue;
            Rig clicked;
            clicked.controller->setParamNormalized(Sync, sync);
            const Panel::Point centre = element.hit.centre();
            clicked.gestures.press(centre.x, centre.y);
            clicked.gestures.release();
            const Rig::Outcome click = clicked.outcome();
            EXPECT_FALSE(click.calls.empty()) << "place " << place;
            for (const auto& [name, way] : ways) {
                Rig other;
                other.controller->setParamNormalized(Sync, sync);
                way(other, place);
                EXPECT_TRUE(other.outcome() == click) << name << " at place " << place << ", Sync " << sync;
            }
        }
}

}  // namespace
}  // namespace Sorvik::Editor
