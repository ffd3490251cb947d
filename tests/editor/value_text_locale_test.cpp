// SPDX-License-Identifier: GPL-3.0-or-later
// A host that runs in a decimal-comma locale, as Qt hosts do once they call
// setlocale(LC_ALL, ""): the panel's readouts, the host's texts and what
// screen readers are told still agree, with a point. A process of its own,
// since the locale is the whole process's.
#include "controller/controller.h"
#include "editor/control_description.h"
#include "panel/layout.h"
#include "params/params.h"
#include "params/utf8.h"
#include "skin/recording_surface.h"
#include "skin/skin.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace Sorvik {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Hardware::Operation;
using Hardware::RecordingSurface;
using Hardware::Skin;

// Names of a German locale on glibc (scripts/bootstrap.sh makes it) and in
// the Windows C runtime.
bool useCommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE", "German"})
        if (std::setlocale(LC_ALL, name))
            return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    return false;
}

std::u16string lastText(const RecordingSurface& g)
{
    std::wstring text;
    for (const Operation& op : g.operations)
        if (op.kind == Operation::Kind::Text)
            text = op.text;
    return std::u16string(text.begin(), text.end());  // the readouts are all in the BMP
}

struct CommaLocale : ::testing::Test {
    static void SetUpTestSuite() { inComma = useCommaLocale(); }
    static void TearDownTestSuite() { std::setlocale(LC_ALL, "C"); }
    void SetUp() override
    {
        ASSERT_TRUE(inComma) << "no decimal-comma locale; scripts/bootstrap.sh generates de_DE.UTF-8";
        ctrl = owned(new Controller());
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
    }
    void TearDown() override { ctrl->terminate(); }

    std::u16string hostText(ParamID tag, double v)
    {
        String128 s{};
        EXPECT_EQ(ctrl->getParamStringByValue(tag, v, s), kResultOk);
        return std::u16string(reinterpret_cast<const char16_t*>(s));
    }

    static std::vector<double> values()
    {
        std::vector<double> v;
        for (int i = 0; i <= 64; ++i)
            v.push_back(i / 64.0);
        v.push_back(Mini::specs[Rate].defaultNormalized);
        return v;
    }

    static inline bool inComma = false;
    IPtr<Controller> ctrl;
};

TEST_F(CommaLocale, EveryReadoutIsTheHostsText)
{
    for (double v : values()) {
        for (int k = 0; k < 7; ++k) {
            RecordingSurface g;
            Skin::strip(g, k, static_cast<std::uint32_t>(k), v, 0, Skin::palette(0));
            EXPECT_EQ(lastText(g), hostText(static_cast<ParamID>(k), v)) << "strip " << k << " at " << v;
        }
        RecordingSurface note;
        Skin::strip(note, 0, Note, v, 0, Skin::palette(0));
        EXPECT_EQ(lastText(note), hostText(Note, v)) << v;
        for (int i = 0; i < Panel::smallControlCount; ++i) {
            const Panel::Element& element = Panel::element(Panel::Area::SmallControl, i);
            RecordingSurface g;
            Skin::smallControl(g, element, v, 0, Skin::palette(0));
            EXPECT_EQ(lastText(g), hostText(element.target.value, v)) << "small control " << i << " at " << v;
        }
    }
    EXPECT_EQ(hostText(Rate, 0.62), u"0.49 Hz");
    EXPECT_EQ(hostText(ControlMeter, 0.5), u"0.5000");
}

TEST_F(CommaLocale, ScreenReadersAreToldTheHostsText)
{
    for (std::size_t i = 0; i < Editor::controlCount; ++i) {
        const Panel::Target target = Panel::targetAt(Editor::controlElement(i), ctrl->getParamNormalized(Sync));
        if (target.kind != Panel::Target::Kind::Parameter)
            continue;
        EXPECT_EQ(Editor::describeControl(*ctrl, i).value,
                  hostText(target.value, ctrl->getParamNormalized(target.value)))
            << i;
    }
}

TEST_F(CommaLocale, TypedNumbersReadTheSame)
{
    for (const char* typed : {"1.5 Hz", "1,5 Hz"}) {
        String128 s{};
        utf8ToUtf16(typed, s, 128);
        double out = -1.0;
        ASSERT_EQ(ctrl->getParamValueByString(Rate, s, out), kResultOk) << typed;
        EXPECT_EQ(hostText(Rate, out), u"1.50 Hz") << typed;
    }
}

}  // namespace
}  // namespace Sorvik
