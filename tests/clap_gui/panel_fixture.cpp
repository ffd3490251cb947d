// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel_fixture.h"

#include <cmath>

namespace Sorvik::ClapGui {

using ClapHost::InputEvents;

double clapValueOf(std::uint32_t tag, double normalized)
{
    const int steps = specOf(tag).stepCount;
    return steps == 0 ? normalized : std::round(normalized * steps);
}

void PanelFixture::SetUp()
{
    GuiHost& h = guiHost();
    ASSERT_NE(h.platform, nullptr);
    h.resizeRequests = h.dirtyMarks = 0;
    makeInstance();
}

void PanelFixture::makeInstance()
{
    GuiHost& h = guiHost();
    instance = nullptr;
    instance = std::make_unique<ClapHost::ClapInstance>(clapModule());
    ASSERT_NE(instance->plugin(), nullptr);
    h.plugin = instance->plugin();
    gui = instance->extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    ASSERT_NE(gui, nullptr);
    instance->recordOutput(&out);
    ASSERT_TRUE(instance->activate(48000, 512));
    ASSERT_TRUE(instance->start());
}

void PanelFixture::TearDown()
{
    instance = nullptr;
    EXPECT_EQ(guiHost().timers(), 0);
    resetGuiHost();
}

Lines PanelFixture::block(InputEvents* events)
{
    out.clear();
    ClapHost::BlockAudio<float> audio;
    for (auto* v : {&audio.inL, &audio.inR, &audio.outL, &audio.outR})
        v->assign(64, 0.25f);
    instance->process(audio, events);
    return out.lines;
}

Lines PanelFixture::flush(InputEvents* events)
{
    InputEvents none;
    out.clear();
    instance->flush(events ? *events : none);
    return out.lines;
}

void PanelFixture::stopAudio()
{
    instance->stop();
    instance->deactivate();
}

double PanelFixture::normalized(std::uint32_t tag)
{
    const double v = instance->value(tag).value_or(-1.0);
    const int steps = tag == ControlMeter ? 0 : specOf(tag).stepCount;
    return steps == 0 ? v : v / steps;
}

ParamValues PanelFixture::shownValues(Held held)
{
    ParamValues values{};
    for (std::uint32_t tag = 0; tag < values.size(); ++tag)
        values[tag] = tag == held.tag ? held.value : normalized(tag);
    return values;
}

}  // namespace Sorvik::ClapGui
