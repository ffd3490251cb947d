// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/controller.h"
#include "params/params.h"
#include "params/utf8.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Sorvik {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// What the host shows, as UTF-8.
std::string shown(const TChar* text)
{
    char buffer[3 * 128 + 1] = {};
    utf16ToUtf8(text, 128, buffer, sizeof buffer);
    return buffer;
}

struct ControllerTest : ::testing::Test {
    void SetUp() override
    {
        FUnknown* unknown = Controller::create(nullptr);
        IEditController* edit = nullptr;
        ASSERT_EQ(unknown->queryInterface(IEditController::iid, reinterpret_cast<void**>(&edit)), kResultOk);
        unknown->release();
        ctrl = owned(static_cast<Controller*>(edit));
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
    }
    void TearDown() override { ctrl->terminate(); }

    std::string text(ParamID tag, double v)
    {
        String128 s{};
        EXPECT_EQ(ctrl->getParamStringByValue(tag, v, s), kResultOk);
        return shown(s);
    }

    tresult parse(ParamID tag, const char* input, double& out)
    {
        String128 s{};
        utf8ToUtf16(input, s, 128);
        return ctrl->getParamValueByString(tag, s, out);
    }

    IPtr<Controller> ctrl;
};

TEST_F(ControllerTest, RegistersTheTableAndTheMeter)
{
    ASSERT_EQ(ctrl->getParameterCount(), kNumParams + 1);
    for (int32 i = 0; i < kNumParams; ++i) {
        ParameterInfo info{};
        ASSERT_EQ(ctrl->getParameterInfo(i, info), kResultOk);
        const ParamSpec& row = Mini::specs[static_cast<std::size_t>(i)];
        EXPECT_EQ(info.id, static_cast<ParamID>(i));
        EXPECT_EQ(shown(info.title), row.name);
        EXPECT_EQ(shown(info.units), row.unit);
        EXPECT_EQ(shown(info.shortTitle), "");
        EXPECT_EQ(info.stepCount, row.stepCount);
        EXPECT_EQ(info.defaultNormalizedValue, row.defaultNormalized);
        EXPECT_EQ(info.unitId, kRootUnitId);
        // The lists are the parameters that came after the first release.
        const int32 extra = i == Bypass                             ? ParameterInfo::kIsBypass
                            : isList(static_cast<std::uint32_t>(i)) ? ParameterInfo::kIsList
                                                                    : 0;
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | extra) << row.name;
        EXPECT_EQ(ctrl->getParamNormalized(static_cast<ParamID>(i)), row.defaultNormalized);
    }
    // The degree sign reaches the host as itself, not as the bytes of UTF-8.
    ParameterInfo phase{};
    ASSERT_EQ(ctrl->getParameterInfo(Phase, phase), kResultOk);
    EXPECT_EQ(phase.units[0], u'\u00B0');
    EXPECT_EQ(phase.units[1], 0);

    ParameterInfo meter{};
    ASSERT_EQ(ctrl->getParameterInfo(kNumParams, meter), kResultOk);
    EXPECT_EQ(meter.id, ControlMeter);
    EXPECT_EQ(shown(meter.title), "Control meter");
    EXPECT_EQ(meter.flags, ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden);
    EXPECT_EQ(meter.defaultNormalizedValue, 0.5);
    EXPECT_EQ(meter.stepCount, 0);
}

TEST_F(ControllerTest, ShowsValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        ParamID tag;
        double value;
        const char* shown;
    } cases[] = {
        {Rate, 0.62, "0.49 Hz"},
        {Rate, 0.0, "0.05 Hz"},
        {Rate, 1.0, "2.00 Hz"},
        {Rate, nan, "0.05 Hz"},
        {Pan, 0.0, "-100.00 %"},
        {Pan, 0.5, "0.00 %"},
        {Depth, 0.9, "90.00 %"},
        {Contour, 1.0 / 6.0, "16.67 %"},
        {Input, 1.0, "12.00 dB"},
        {Input, 2.0 / 3.0, "0.00 dB"},
        {Output, 0.8, "0.00 dB"},
        {Output, 0.0, "-24.00 dB"},
        {Slew, 1.0, "50.00 ms"},
        {Slew, 0.1, "5.45 ms"},
        {Bypass, 0.5, "On"},
        {Bypass, 0.49, "Off"},
        {Bypass, nan, "Off"},
        {Waveform, 0.5, "Saw down"},
        {Waveform, nan, "Triangle"},
        {Waveform, -3.0, "Triangle"},
        {Waveform, 1.0, "Square"},
        {Mode, 0.75, "External"},
        {Mode, 0.25, "LFO"},
        {Mode, 0.0, "Manual"},
        {Range, 0.49, "x1"},
        {Range, 0.5, "x10"},
        {Sync, 0.0, "Free"},
        {Sync, 0.5, "Tempo"},
        {Sync, nan, "Free"},
        {Note, 0.0, "4/1"},
        {Note, 3.0 / 17, "1/1"},
        {Note, 13.0 / 17, "1/8T"},
        {Note, 1.0, "1/32"},
        {Note, nan, "4/1"},
        {Phase, 0.25, "90.00 \xC2\xB0"},
        {Phase, 1.0, "360.00 \xC2\xB0"},
        {Phase, nan, "0.00 \xC2\xB0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.tag, c.value), c.shown) << Mini::specs[c.tag].name << " " << c.value;

    // The meter shows its cleaned value with four decimals, as the SDK's
    // parameter objects do; a tag without a parameter has no text.
    for (const auto& [value, meterText] : {std::pair{0.25, "0.2500"}, {5.0, "1.0000"}, {nan, "0.0000"}})
        EXPECT_EQ(text(ControlMeter, value), meterText) << value;
    String128 s{};
    EXPECT_EQ(ctrl->getParamStringByValue(55, 0.25, s), kResultFalse);
}

TEST_F(ControllerTest, ParsesTexts)
{
    struct Case {
        ParamID tag;
        const char* input;
        tresult result;
        double value;
    } cases[] = {
        {Waveform, "Saw up", kResultOk, 1.0 / 3.0},
        {Waveform, "saw up", kResultFalse, -1},
        {Waveform, "2", kResultOk, 2.0 / 3.0},
        {Waveform, "7", kResultOk, 1.0},
        {Mode, "External", kResultOk, 1.0},
        {Mode, "1", kResultOk, 0.5},
        {Range, "x10", kResultOk, 1.0},
        {Range, "x1", kResultOk, 0.0},
        {Waveform, " Saw up", kResultFalse, -1},
        {Mode, "external", kResultFalse, -1},
        {Range, "X10", kResultFalse, -1},
        {Phase, "90 \xC2\xB0", kResultOk, 0.25},
        {Phase, "90\xC2\xB0", kResultOk, 0.25},
        {Phase, "90", kResultOk, 0.25},
        {Phase, "-90", kResultOk, 0.0},
        {Phase, "\xC2\xB0", kResultFalse, -1},
        {Rate, "2 Hz", kResultOk, 1.0},
        {Rate, "0.01", kResultOk, 0.0},
        {Rate, "  0x1p-1 Hz", kResultOk, std::log(0.5 / 0.05) / std::log(40.0)},
        {Input, "0 dB", kResultOk, 2.0 / 3.0},
        {Input, "+12", kResultOk, 1.0},
        {Pan, "-50 %", kResultOk, 0.25},
        {Pan, "1e1", kResultOk, 0.55},
        {Pan, ".5", kResultOk, 0.5025},
        {Pan, "abc", kResultFalse, -1},
        {Pan, "", kResultFalse, -1},
        {Pan, "--5", kResultFalse, -1},
        {Bypass, "On", kResultOk, 1.0},
        {Bypass, "Off", kResultOk, 0.0},
        {Bypass, "on", kResultOk, 0.0},
        {Bypass, "On ", kResultOk, 0.0},
        {Bypass, "1", kResultOk, 1.0},
        {Bypass, "0.3", kResultOk, 1.0},
        {Bypass, "-1", kResultOk, 0.0},
        {Bypass, "", kResultOk, 0.0},
    };
    for (const Case& c : cases) {
        double out = -1.0;
        EXPECT_EQ(parse(c.tag, c.input, out), c.result) << Mini::specs[c.tag].name << " '" << c.input << "'";
        EXPECT_NEAR(out, c.value, 1e-12) << Mini::specs[c.tag].name << " '" << c.input << "'";
    }
}

TEST_F(ControllerTest, EveryShownTextParsesBack)
{
    for (ParamID tag = 0; tag < static_cast<ParamID>(kNumParams); ++tag) {
        for (double v = 0.0; v <= 1.0; v += 1.0 / 16) {
            String128 s{};
            ctrl->getParamStringByValue(tag, v, s);
            double back = -1.0;
            ASSERT_EQ(ctrl->getParamValueByString(tag, s, back), kResultOk) << shown(s);
            EXPECT_EQ(text(tag, back), shown(s)) << Mini::specs[tag].name << " " << v;
        }
    }
}

TEST_F(ControllerTest, ConversionsPassUnknownTagsThrough)
{
    EXPECT_EQ(ctrl->normalizedParamToPlain(Rate, 1.0), 2.0);
    EXPECT_EQ(ctrl->plainParamToNormalized(Pan, 0.0), 0.5);
    EXPECT_EQ(ctrl->normalizedParamToPlain(ControlMeter, 0.3), 0.3);
    EXPECT_EQ(ctrl->plainParamToNormalized(ControlMeter, 7.0), 7.0);
}

TEST_F(ControllerTest, IdentityInTheObjectSystem)
{
    EXPECT_STREQ(ctrl->isA(), "Controller");
    EXPECT_TRUE(ctrl->isA("Controller"));
    EXPECT_FALSE(ctrl->isA("EditController"));
    for (const char* ancestor : {"Controller", "EditController", "ComponentBase", "FObject"})
        EXPECT_TRUE(ctrl->isTypeOf(ancestor, true)) << ancestor;
    EXPECT_FALSE(ctrl->isTypeOf("EditController", false));
    EXPECT_EQ(ctrl->appearance, 0);
    IPlugView* view = ctrl->createView("editor");
    EXPECT_NE(view, nullptr);
    if (view)
        view->release();

    for (const TUID& iid :
         {IEditController::iid, IEditController2::iid, IPluginBase::iid, IConnectionPoint::iid, FUnknown::iid}) {
        FUnknown* obj = nullptr;
        EXPECT_EQ(ctrl->queryInterface(iid, reinterpret_cast<void**>(&obj)), kResultOk);
        if (obj)
            obj->release();
    }
}

}  // namespace
}  // namespace Sorvik
