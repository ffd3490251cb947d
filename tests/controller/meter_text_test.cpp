// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's texts: the SDK's parameter object, written for well-behaved
// hosts, would scan text through a UTF-16 converter that throws on a lone
// surrogate (on Linux) and print a value into the host's 128-unit buffer
// without a bound. No text or value a host hands in may throw out of the
// plug-in or write past the host's buffer.
#include "controller/controller.h"
#include "params/params.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Sorvik {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct MeterText : ::testing::Test {
    void SetUp() override
    {
        ctrl = owned(new Controller());
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
    }
    void TearDown() override { ctrl->terminate(); }

    IPtr<Controller> ctrl;
};

TEST_F(MeterText, TextThatIsNoUtf16NeitherThrowsNorLeaksAValue)
{
    const TChar loneSurrogates[][6] = {
        {u'0', u'.', u'5', 0xD800, 0},
        {0xDC00, u'1', 0},
        {u'0', 0xDBFF, 0},
    };
    for (const auto& text : loneSurrogates) {
        ParamValue v = 0.25;
        tresult r = kResultOk;
        EXPECT_NO_THROW(r = ctrl->getParamValueByString(ControlMeter, const_cast<TChar*>(text), v));
        if (r == kResultOk) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST_F(MeterText, ValuesOfAnySizeFitTheHostsBuffer)
{
    // The host's buffer, and what lies behind it on its stack.
    struct {
        String128 text;
        TChar behind[1024];
    } host{};
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {1e300, -1e300, std::numeric_limits<double>::max(), 1e200, inf, -inf,
                     std::numeric_limits<double>::quiet_NaN()}) {
        for (TChar& c : host.behind)
            c = 0x5A5A;
        ASSERT_EQ(ctrl->getParamStringByValue(ControlMeter, v, host.text), kResultOk) << v;
        bool intact = true;
        for (TChar c : host.behind)
            intact = intact && c == 0x5A5A;
        EXPECT_TRUE(intact) << "written past the 128 units for " << v;

        // Cleaned like every normalized value that enters: what is shown is
        // the text of 0 or 1.
        char shown[129] = {};
        UString(host.text, 128).toAscii(shown, 128);
        String128 expected{};
        ctrl->getParamStringByValue(ControlMeter, clamp01(v), expected);
        char expectedText[129] = {};
        UString(expected, 128).toAscii(expectedText, 128);
        EXPECT_EQ(std::string(shown), std::string(expectedText)) << v;
    }
}

TEST_F(MeterText, NullBuffersAreRefusedForEveryTag)
{
    ParamValue v = 0.25;
    for (ParamID tag : {ParamID{Rate}, ParamID{Bypass}, ParamID{ControlMeter}, ParamID{11}, ParamID{12345}}) {
        EXPECT_EQ(ctrl->getParamStringByValue(tag, 0.5, nullptr), kInvalidArgument) << tag;
        EXPECT_EQ(ctrl->getParamValueByString(tag, nullptr, v), kInvalidArgument) << tag;
    }
    EXPECT_EQ(v, 0.25);
}

}  // namespace
}  // namespace Sorvik
