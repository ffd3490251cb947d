// SPDX-License-Identifier: GPL-3.0-or-later
// The built manual against the code: its parameter table is what
// `sorvik-render --list-params` prints, its preset table is the preset table
// in the plug-in's texts, every parameter and preset has its description,
// the files sorvik-render reads are named, and every control of the panel's
// table has its section with its picture.
// A new parameter, preset or control without its place in the manual fails
// here.
#include "audio_file.h"
#include "control_names.h"
#include "list_params.h"
#include "page_tables.h"
#include "tool_run.h"

#include "params/value_text.h"
#include "params/presets.h"

#include <gtest/gtest.h>
namespace Sorvik::Manual::Testing {
namespace {

class ManualTables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(html.empty()) << SORVIK_MANUAL_PAGE << " is missing; make manual"; }

    const std::string html = Render::Testing::readText(SORVIK_MANUAL_PAGE);
};

TEST_F(ManualTables, ParameterTableIsWhatListParamsPrints)
{
    const auto rows = tableRows(html, "parameters");
    ASSERT_FALSE(rows.empty());
    std::string shown = Render::listingLine({"NAME", "UNIT", "RANGE", "DEFAULT", "VALUES"});
    for (std::size_t r = 1; r < rows.size(); ++r) {
        ASSERT_GE(rows[r].size(), 5u) << "row " << r;
        shown += Render::listingLine({rows[r][0], rows[r][1], rows[r][2], rows[r][3], rows[r][4]});
    }
    const Render::Testing::ScratchDir dir;
    const auto listed = Render::Testing::runTool(SORVIK_RENDER_TOOL, dir, {"--list-params"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(shown, listed.out);
}

TEST_F(ManualTables, PresetTableIsThePresetTableInThePlugInsTexts)
{
    const auto rows = tableRows(html, "presets");
    ASSERT_EQ(rows.size(), kNumParams + 1u) << "a heading and a row per parameter";
    ASSERT_EQ(rows[0].size(), Mini::presets.size() + 1);
    for (std::size_t p = 0; p < Mini::presets.size(); ++p)
        EXPECT_EQ(rows[0][p + 1], Mini::presets[p].name());
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag) {
        const auto& row = rows[tag + 1];
        ASSERT_EQ(row.size(), Mini::presets.size() + 1) << specOf(tag).name;
        EXPECT_EQ(row[0], specOf(tag).name);
        for (std::size_t p = 0; p < Mini::presets.size(); ++p)
            EXPECT_EQ(row[p + 1], formatValue(tag, Mini::presets[p].values[tag]).data())
                << Mini::presets[p].name() << ", " << specOf(tag).name;
    }
}

TEST_F(ManualTables, EveryParameterAndPresetHasItsDescription)
{
    // The page's assembly marks a row or a preset whose text is missing.
    const std::string missing = "class=\"missing\"";
    for (std::size_t at = html.find(missing); at != std::string::npos; at = html.find(missing, at + 1)) {
        const std::size_t row = html.rfind("id=\"", at);
        ADD_FAILURE() << "no description for " << html.substr(row, html.find('"', row + 4) - row + 1);
    }
}

TEST_F(ManualTables, EveryControlOfThePanelHasItsSectionWithItsPicture)
{
    for (const std::string& name : controlNames()) {
        const std::string section = elementWithId(html, "control-" + name);
        EXPECT_NE(section.find("<img src=\"data:image/png;base64,"), std::string::npos)
            << "the manual has no section control-" << name << " with a picture";
    }
}

// The paragraph on sorvik-render's input names every kind of file this
// build's --help says it reads (the Windows build's missing MP3 is its own
// paragraph's).
TEST_F(ManualTables, TheRenderSectionNamesEveryFormatTheToolReads)
{
    const std::string start = "<p id=\"render-formats\">";
    const std::size_t at = html.find(start);
    ASSERT_NE(at, std::string::npos) << "no paragraph render-formats";
    const std::string paragraph = html.substr(at, html.find("</p>", at) - at);
    const Render::ReadableFormats formats = Render::readableFormats();
    ASSERT_FALSE(formats.read.empty());
    for (const std::string& format : formats.read) {
        const std::string name = format.substr(0, format.find(" ("));
        EXPECT_NE(paragraph.find(name), std::string::npos) << "the manual does not say that it reads " << name;
    }
}

}  // namespace
}  // namespace Sorvik::Manual::Testing
