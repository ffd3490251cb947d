// SPDX-License-Identifier: GPL-3.0-or-later
// The name sorvik-render gives a saved preset, read back by a real XML parser
// (natively: the parser is the system's).
#include "meta_info_xml.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;

TEST(PresetNameXml, SavedPresetIsNamedInWellFormedXmlWhateverTheFileName)
{
    // A file name is bytes in no particular encoding; hosts parse the meta
    // info as the UTF-8 it declares.
    struct Case {
        const char* what;
        std::string stem, name;
    } cases[] = {
        {"markup", "Soft & <loud>", "Soft & <loud>"},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x98\x80", "Caf\xC3\xA9 \xE2\x98\x80"},
        {"Latin-1", "Caf\xE9", "Caf\uFFFD"},
        {"no encoding at all", "\xFF\xFEx", "\uFFFD\uFFFDx"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.path(c.stem + ".vstpreset");
        const ToolRun run = runTool(SORVIK_RENDER_TOOL, dir, {"--preset", "CHOP", "--save-preset", path});
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        const std::string text = readText(path);
        const auto attributes =
            Presets::Testing::metaInfoAttributes(Presets::Testing::metaInfoOf({text.begin(), text.end()}));
        ASSERT_TRUE(attributes) << c.what << ": not well-formed";
        EXPECT_EQ(attributes->at("Name"), c.name) << c.what;
        EXPECT_EQ(attributes->at("MediaType"), "VstPreset") << c.what;
    }
}

}  // namespace
}  // namespace Sorvik::Render
