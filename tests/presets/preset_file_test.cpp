// SPDX-License-Identifier: GPL-3.0-or-later
#include "preset_file.h"

#include "bad_preset_files.h"

#include "controller/controller.h"
#include "params/appearance.h"
#include "params/presets.h"
#include "params/state.h"
#include "processor/processor.h"
#include "support/streams.h"

#include <gtest/gtest.h>

namespace Sorvik::Presets {
namespace {

using namespace Steinberg;
using Sorvik::Testing::BlobStream;
using Testing::controllerBlob;
using Testing::processorBlob;

TEST(PresetFile, LoadsBothStatesIntoAPlugIn)
{
    const ParamValues values = Mini::presets[3].values;
    struct Case {
        const char* what;
        Bytes controller;
        std::int32_t look;  // after loading, from VINTAGE
    } cases[] = {
        {"with the controller's state", controllerBlob(Silver), Silver},
        {"without it", {}, Vintage},
    };
    for (const Case& c : cases) {
        const Bytes file = presetFile(processorBlob(values), c.controller, "Far away");
        ASSERT_FALSE(file.empty()) << c.what;
        EXPECT_EQ(checkPresetFile(file), std::nullopt) << c.what;

        IPtr<Processor> processor = owned(new Processor());
        IPtr<Controller> controller = owned(new Controller());
        ASSERT_EQ(processor->initialize(nullptr), kResultOk);
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        controller->appearance = Vintage;
        EXPECT_EQ(loadPresetFile(file, processor, controller), std::nullopt) << c.what;

        BlobStream saved;
        ASSERT_EQ(processor->getState(&saved), kResultOk);
        EXPECT_EQ(saved.bytes(), processorBlob(values)) << c.what;
        EXPECT_EQ(controller->getParamNormalized(Contour), values[Contour]) << c.what;
        EXPECT_EQ(controller->appearance, c.look) << c.what;
        controller->terminate();
        processor->terminate();
    }
}

// A file saved before tempo sync holds the 96 bytes alone: it passes the
// check and loads running free, and saving it again adds the extension.
TEST(PresetFile, AFileOfAnEarlierReleaseLoadsRunningFree)
{
    const Bytes withExtension = processorBlob(Mini::presets[2].values);
    const Bytes earlier(withExtension.begin(), withExtension.begin() + baseStateSize);
    const Bytes file = presetFile(earlier, controllerBlob(Original), "Old chop");
    EXPECT_EQ(checkPresetFile(file), std::nullopt);

    IPtr<Processor> processor = owned(new Processor());
    IPtr<Controller> controller = owned(new Controller());
    ASSERT_EQ(processor->initialize(nullptr), kResultOk);
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    controller->setParamNormalized(Sync, 1.0);
    EXPECT_EQ(loadPresetFile(file, processor, controller), std::nullopt);
    BlobStream saved;
    ASSERT_EQ(processor->getState(&saved), kResultOk);
    EXPECT_EQ(saved.bytes(), withExtension);
    EXPECT_EQ(controller->getParamNormalized(Sync), 0.0);
    controller->terminate();
    processor->terminate();
}

// The checker reads a component state through the processor's reader: what
// it passes the plug-in loads, and what it refuses the plug-in refuses.
TEST(PresetFile, TheCheckAndThePlugInAgreeOnEveryComponentState)
{
    std::vector<Testing::ComponentState> states = Testing::loadableComponentStates();
    const std::size_t loadable = states.size();
    for (Testing::ComponentState& refused : Testing::refusedComponentStates())
        states.push_back(std::move(refused));
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Testing::ComponentState& c = states[i];
        const bool loads = i < loadable;
        IPtr<Processor> processor = owned(new Processor());
        ASSERT_EQ(processor->initialize(nullptr), kResultOk);
        BlobStream blob(c.blob);
        EXPECT_EQ(processor->setState(&blob), loads ? kResultOk : kResultFalse) << c.what;
        processor->terminate();

        const auto said = checkPresetFile(presetFile(c.blob, controllerBlob(Original), "odd"));
        EXPECT_EQ(said.has_value(), !loads) << c.what << ": " << said.value_or("passes");
        if (said) {
            EXPECT_NE(said->find(c.says), std::string::npos) << c.what << ": " << *said;
        }
    }
}

TEST(PresetFile, MetaInfoNamesThePresetInPlainXml)
{
    const std::string xml = metaInfo("Tom & \"Jerry\" <1>'s");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MetaInfo>\n", 0), 0u) << xml;
    EXPECT_NE(xml.find("<Attr id=\"Name\" value=\"Tom &amp; &quot;Jerry&quot; &lt;1&gt;&apos;s\" type=\"string\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<Attr id=\"PlugInCategory\" value=\"Fx|Spatial\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Attr id=\"MediaType\" value=\"VstPreset\""), std::string::npos) << xml;
}

}  // namespace
}  // namespace Sorvik::Presets
