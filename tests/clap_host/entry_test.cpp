// SPDX-License-Identifier: GPL-3.0-or-later
// What a host reads before it makes an instance: the entry, the factory,
// the descriptor; then what the instance offers: parameters, ports, latency.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "params/params.h"
#include "support/typed_texts.h"

#include "clap/plugin-features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace Sorvik::ClapHost {
namespace {

TEST(ClapEntry, IsACompatibleVersionAndHandsOutThePluginFactoryOnly)
{
    const ClapModule& module = clapModule();
    ASSERT_TRUE(module.entry()) << "no clap_entry in " << clapPath();
    EXPECT_TRUE(clap_version_is_compatible(module.entry()->clap_version));
    EXPECT_TRUE(module.initialized());
    EXPECT_TRUE(module.factory());
    EXPECT_EQ(module.entry()->get_factory("clap.preset-discovery-factory"), nullptr);
}

TEST(ClapEntry, OneDescriptorNamesSorvikAsAStereoEffect)
{
    const clap_plugin_factory_t* factory = clapModule().factory();
    ASSERT_TRUE(factory);
    ASSERT_EQ(factory->get_plugin_count(factory), 1u);
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
    ASSERT_TRUE(d);
    EXPECT_TRUE(clap_version_is_compatible(d->clap_version));
    // Hosts write the id into every project: this one is for good.
    EXPECT_STREQ(d->id, "dsp.sorvik.sorvik");
    EXPECT_STREQ(d->name, "Sorvik");
    EXPECT_STREQ(d->vendor, "Sorvik DSP");
    EXPECT_STREQ(d->version, SORVIK_PROJECT_VERSION);
    EXPECT_STREQ(d->description, "Stereo auto-panner");
    // No address is published yet: none rather than a made-up one.
    EXPECT_STREQ(d->url, "");
    EXPECT_STREQ(d->manual_url, "");
    EXPECT_STREQ(d->support_url, "");
    std::set<std::string> features;
    for (const char* const* f = d->features; f && *f; ++f)
        features.insert(*f);
    EXPECT_TRUE(features.count(CLAP_PLUGIN_FEATURE_AUDIO_EFFECT));
    EXPECT_TRUE(features.count(CLAP_PLUGIN_FEATURE_STEREO));
    EXPECT_FALSE(features.count(CLAP_PLUGIN_FEATURE_INSTRUMENT));
}

TEST(ClapEntry, MakesNothingForAnotherIdOrWithoutAHost)
{
    const clap_plugin_factory_t* factory = clapModule().factory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->create_plugin(factory, testHost(), "dsp.sorvik.other"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, nullptr, "dsp.sorvik.sorvik"), nullptr);
}

TEST(ClapParams, TheTableWithItsIdsRangesAndFlagsThenTheHiddenMeter)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    ASSERT_TRUE(params);
    ASSERT_EQ(params->count(instance.plugin()), static_cast<std::uint32_t>(kNumParams + 1));
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kNumParams); ++i) {
        const ParamSpec& row = Mini::specs[i];
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(instance.plugin(), i, &info));
        SCOPED_TRACE(row.name);
        EXPECT_EQ(info.id, i);
        EXPECT_STREQ(info.name, row.name);
        EXPECT_EQ(info.min_value, 0.0);
        const bool stepped = row.stepCount != 0;
        EXPECT_EQ(info.max_value, stepped ? row.stepCount : 1.0);
        EXPECT_EQ(info.default_value,
                  stepped ? std::round(row.defaultNormalized * row.stepCount) : row.defaultNormalized);
        EXPECT_TRUE(info.flags & CLAP_PARAM_IS_AUTOMATABLE);
        EXPECT_EQ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, stepped);
        EXPECT_EQ((info.flags & CLAP_PARAM_IS_MODULATABLE) != 0, !stepped);
        EXPECT_EQ((info.flags & CLAP_PARAM_IS_BYPASS) != 0, i == Bypass);
        EXPECT_EQ(instance.value(i), info.default_value);
    }
    clap_param_info_t meter{};
    ASSERT_TRUE(params->get_info(instance.plugin(), kNumParams, &meter));
    EXPECT_EQ(meter.id, static_cast<clap_id>(ControlMeter));
    EXPECT_EQ(meter.flags, static_cast<clap_param_info_flags>(CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_HIDDEN));
    EXPECT_FALSE(params->get_info(instance.plugin(), kNumParams + 1, &meter));
    EXPECT_FALSE(instance.value(kNumParams));
}

// The controller's texts both ways, over CLAP's values.
TEST(ClapParams, ValueTextsBothWaysAsTheControllerWritesThem)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    struct Case {
        const char* name;
        clap_id id;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"Pan centre", Pan, 0.5, "0.00 %"},
        {"Rate at its top", Rate, 1.0, "2.00 Hz"},
        {"a waveform by index", Waveform, 1.0, "Saw up"},
        {"a note value by index", Note, 10.0, "1/4T"},
        {"bypass on", Bypass, 1.0, "On"},
        {"Phase with its degree sign", Phase, 0.25, "90.00 \xC2\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[CLAP_NAME_SIZE] = {};
        ASSERT_TRUE(params->value_to_text(instance.plugin(), c.id, c.value, text, sizeof text));
        EXPECT_STREQ(text, c.text);
        double back = -1.0;
        ASSERT_TRUE(params->text_to_value(instance.plugin(), c.id, c.text, &back));
        EXPECT_NEAR(back, c.value, 1e-9);
    }
    char small[4] = {};
    EXPECT_TRUE(params->value_to_text(instance.plugin(), Waveform, 1.0, small, sizeof small));
    EXPECT_STREQ(small, "Saw");
    double v = 0.0;
    EXPECT_FALSE(params->text_to_value(instance.plugin(), Note, "1/5", &v));
    EXPECT_FALSE(params->text_to_value(instance.plugin(), 999, "1", &v));
    EXPECT_FALSE(params->value_to_text(instance.plugin(), 999, 0.0, small, sizeof small));
}

// Typed texts as the controller reads them, in CLAP's values: a stepped
// parameter's is its index. The meter takes no text and shows its value
// with four decimals.
TEST(ClapParams, TypedTextsAreReadWhole)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    for (const auto* table : {&Testing::continuousTexts, &Testing::steppedTexts, &Testing::namedTexts}) {
        for (const Testing::TypedText& c : *table) {
            SCOPED_TRACE(std::string(Mini::specs[c.tag].name) + " '" + c.text + "'");
            double value = -7.0;
            ASSERT_EQ(params->text_to_value(instance.plugin(), c.tag, c.text, &value), c.normalized.has_value());
            const int steps = Mini::specs[c.tag].stepCount;
            EXPECT_NEAR(value, c.normalized ? *c.normalized * (steps == 0 ? 1 : steps) : -7.0, 1e-9);
        }
    }
    for (const char* text : {"-5", "50", "1e308", "nan", "0.5"}) {
        double value = -7.0;
        EXPECT_FALSE(params->text_to_value(instance.plugin(), ControlMeter, text, &value)) << text;
        EXPECT_EQ(value, -7.0) << text;
    }
    char text[CLAP_NAME_SIZE] = {};
    ASSERT_TRUE(params->value_to_text(instance.plugin(), ControlMeter, 0.25, text, sizeof text));
    EXPECT_STREQ(text, "0.2500");
}

TEST(ClapPorts, StereoInAndOutTheSideChainAndTheTriggerNotes)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    const auto* audio = instance.extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
    const auto* notes = instance.extension<clap_plugin_note_ports_t>(CLAP_EXT_NOTE_PORTS);
    const auto* latency = instance.extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
    ASSERT_TRUE(audio && notes && latency);
    const clap_plugin_t* p = instance.plugin();
    ASSERT_EQ(audio->count(p, true), 2u);
    ASSERT_EQ(audio->count(p, false), 1u);
    struct Port {
        bool input;
        std::uint32_t index;
        const char* name;
        std::uint32_t channels;
        const char* type;
        bool main;
    };
    for (const Port& want : {Port{true, 0, "Input", 2, CLAP_PORT_STEREO, true},
                             Port{true, 1, "External control", 1, CLAP_PORT_MONO, false},
                             Port{false, 0, "Output", 2, CLAP_PORT_STEREO, true}}) {
        SCOPED_TRACE(want.name);
        clap_audio_port_info_t info{};
        ASSERT_TRUE(audio->get(p, want.index, want.input, &info));
        EXPECT_STREQ(info.name, want.name);
        EXPECT_EQ(info.channel_count, want.channels);
        EXPECT_STREQ(info.port_type, want.type);
        EXPECT_EQ((info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0, want.main);
        EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS);
    }
    clap_audio_port_info_t none{};
    EXPECT_FALSE(audio->get(p, 2, true, &none));
    ASSERT_EQ(notes->count(p, true), 1u);
    EXPECT_EQ(notes->count(p, false), 0u);
    clap_note_port_info_t note{};
    ASSERT_TRUE(notes->get(p, 0, true, &note));
    EXPECT_STREQ(note.name, "Trigger");
    EXPECT_EQ(note.supported_dialects, static_cast<std::uint32_t>(CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI));
    EXPECT_EQ(latency->get(p), 0u);
    // The panel's (tests/clap_gui); an extension the plug-in does not know is none.
    EXPECT_NE(p->get_extension(p, "clap.gui"), nullptr);
    EXPECT_NE(p->get_extension(p, "clap.timer-support"), nullptr);
    EXPECT_EQ(p->get_extension(p, "clap.context-menu"), nullptr);
}

}  // namespace
}  // namespace Sorvik::ClapHost
