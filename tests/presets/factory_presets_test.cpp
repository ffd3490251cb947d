// SPDX-License-Identifier: GPL-3.0-or-later
// The files sorvik-presets writes, loaded the way a host loads a preset:
// the SDK's PresetFile reader into a real processor and controller.
#include "factory_presets.h"

#include "controller/controller.h"
#include "params/ids.h"
#include "params/appearance.h"
#include "params/state.h"
#include "processor/processor.h"
#include "render/sound_files.h"
#include "support/blobs.h"
#include "support/streams.h"

#include "public.sdk/source/vst/vstpresetfile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>

namespace Sorvik::Presets {
namespace {

using namespace Steinberg;
using Render::Testing::ScratchDir;
using Testing::BlobStream;
using Testing::documentedBlob;

Bytes fileBytes(const std::string& path)
{
    const std::string text = Render::Testing::readText(path);
    return Bytes(text.begin(), text.end());
}

struct Instance {
    Instance()
    {
        EXPECT_EQ(processor->initialize(nullptr), kResultOk);
        EXPECT_EQ(controller->initialize(nullptr), kResultOk);
    }
    ~Instance()
    {
        controller->terminate();
        processor->terminate();
    }
    IPtr<Processor> processor = owned(new Processor());
    IPtr<Controller> controller = owned(new Controller());
};

class FactoryPresetFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string command = std::string(SORVIK_PRESETS_TOOL) + " '" + dir.path("presets") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::string path(const Preset& preset) const { return dir.path("presets/" + fileNameOf(preset)); }

    ScratchDir dir;
};

TEST_F(FactoryPresetFiles, AreOnePerPresetNamedAfterIt)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path("presets")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CENTRE.vstpreset", "CHOP.vstpreset", "CLASSIC.vstpreset",
                                               "CLOSE.vstpreset", "DISTANT.vstpreset"}));
}

TEST_F(FactoryPresetFiles, LoadIntoAProcessorAndAControllerBitForBit)
{
    for (const Preset& preset : Mini::presets) {
        SCOPED_TRACE(preset.legend);
        Instance plugin;
        // A look other than the file's, so that the controller chunk shows.
        plugin.controller->appearance = Silver;
        BlobStream file(fileBytes(path(preset)));
        ASSERT_TRUE(Vst::PresetFile::loadPreset(&file, processorID, plugin.processor, plugin.controller));

        BlobStream saved;
        ASSERT_EQ(plugin.processor->getState(&saved), kResultOk);
        EXPECT_EQ(saved.bytes(), documentedBlob(preset.values));
        for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag) {
            const double value = preset.values[tag];
            EXPECT_EQ(std::bit_cast<std::uint64_t>(plugin.controller->getParamNormalized(tag)),
                      std::bit_cast<std::uint64_t>(value))
                << specOf(tag).name;
            // On the grid, so a preset set through parameter changes (which
            // snap) lands where the file does.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(snapToStep(tag, value)), std::bit_cast<std::uint64_t>(value))
                << specOf(tag).name;
        }
        EXPECT_EQ(plugin.controller->appearance, Original);
    }
}

TEST_F(FactoryPresetFiles, CarryTheNameHostsListThemBy)
{
    for (const Preset& preset : Mini::presets) {
        BlobStream file(fileBytes(path(preset)));
        Vst::PresetFile reader(&file);
        ASSERT_TRUE(reader.readChunkList()) << preset.legend;
        EXPECT_EQ(reader.getClassID(), processorID);
        int32 size = 0;
        ASSERT_TRUE(reader.readMetaInfo(nullptr, size)) << preset.legend;
        std::string xml(static_cast<std::size_t>(size), '\0');
        ASSERT_TRUE(reader.readMetaInfo(xml.data(), size));
        const std::string name = "<Attr id=\"Name\" value=\"" + std::string(preset.name()) + "\" type=\"string\"/>";
        EXPECT_NE(xml.find(name), std::string::npos) << xml;
        EXPECT_NE(xml.find("<Attr id=\"PlugInName\" value=\"Sorvik\""), std::string::npos) << xml;
    }
}

}  // namespace
}  // namespace Sorvik::Presets
