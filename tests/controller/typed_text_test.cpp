// SPDX-License-Identifier: GPL-3.0-or-later
// Typed texts are read whole: a number and the parameter's own unit, or a
// value name, and nothing else; the meter takes no text at all.
#include "controller/controller.h"
#include "params/params.h"
#include "params/utf8.h"
#include "support/typed_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace Sorvik {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Makes the controller with new, not create: owned takes over the one reference the object starts
// with.
struct TypedTextTest : ::testing::Test {
    void SetUp() override
    {
        ctrl = owned(new Controller());
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
    }
    void TearDown() override { ctrl->terminate(); }

    tresult parse(ParamID tag, const std::string& input, double& out)
    {
        String128 s{};
        utf8ToUtf16(input.c_str(), s, 128);
        return ctrl->getParamValueByString(tag, s, out);
    }

    // An empty normalized stands for a text that must be refused. out starts at 0.123, and
    // value_or expects that same number after a refusal, so one line covers both the value read
    // and an output left alone.
    void expectRead(const std::vector<Testing::TypedText>& cases)
    {
        for (const Testing::TypedText& c : cases) {
            const double untouched = 0.123;
            double out = untouched;
            const tresult result = parse(c.tag, c.text, out);
            const std::string what = std::string(Mini::specs[c.tag].name) + " '" + c.text + "'";
            EXPECT_EQ(result, c.normalized ? kResultOk : kResultFalse) << what;
            EXPECT_NEAR(out, c.normalized.value_or(untouched), 1e-12) << what;
        }
    }

    IPtr<Controller> ctrl;
};

TEST_F(TypedTextTest, ContinuousParametersTakeANumberAndTheirUnit) { expectRead(Testing::continuousTexts); }

TEST_F(TypedTextTest, SteppedParametersTakeANameOrANumberAlone) { expectRead(Testing::steppedTexts); }

TEST_F(TypedTextTest, ListsTakeTheirNamesAndBypassAnything) { expectRead(Testing::namedTexts); }

TEST_F(TypedTextTest, TheMeterTakesNoText)
{
    // Even 0.5, a value the meter could show, is refused, and out is compared exactly because a
    // refusal may not write to it.
    for (const char* text : {"0.5", "-5", "50", "1e308", "nan", "inf", ""}) {
        double out = 0.25;
        EXPECT_EQ(parse(ControlMeter, text, out), kResultFalse) << text;
        EXPECT_EQ(out, 0.25) << text;
    }
}

// The ends of every continuous range, from far beyond them.
TEST_F(TypedTextTest, NumbersBeyondTheRangeGiveTheNearestEnd)
{
    for (ParamID tag = 0; tag < static_cast<ParamID>(kNumParams); ++tag) {
        // A step count of 0 marks a continuous parameter; the stepped ones are passed over.
        if (Mini::specs[tag].stepCount != 0)
            continue;
        // The largest double and infinity, each with both signs. The ends are compared exactly, so
        // a result a hair outside 0 to 1 fails, and -1 left in out shows a text that gave no
        // value.
        for (const auto& [text, end] : {std::pair{"1.7976931348623157e308", 1.0},
                                        {"-1.7976931348623157e308", 0.0},
                                        {"infinity", 1.0},
                                        {"-INF", 0.0}}) {
            double out = -1.0;
            EXPECT_EQ(parse(tag, text, out), kResultOk) << Mini::specs[tag].name << " " << text;
            EXPECT_EQ(out, end) << Mini::specs[tag].name << " " << text;
        }
    }
}

}  // namespace
}  // namespace Sorvik
