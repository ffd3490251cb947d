// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_clashes.h"

#include "render_error.h"
#include "sound_files.h"

#include <gtest/gtest.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;

TEST(OutputClashes, NoFileWrittenIsAFileReadOrAnotherWritten)
{
    ScratchDir dir;
    for (const char* name : {"in.wav", "sc.wav", "hits.mid", "start.vstpreset"})
        writeText(dir.path(name), "read");
    const auto at = [&](const std::string& name) { return name.empty() ? name : dir.path(name); };
    struct Case {
        const char* what;
        const char* output;
        const char* plot;
        const char* savedPreset;
        std::string says;  // empty: no clash
    } cases[] = {
        {"all their own", "out.wav", "out.png", "out.vstpreset", ""},
        {"the output over the side-chain", "sc.wav", "", "",
         "the output @sc.wav is the same file as the side-chain @sc.wav, which sorvik-render never writes over; "
         "nothing is written"},
        {"the plot over the MIDI file", "out.wav", "hits.mid", "", "the plot @hits.mid is the same file as the MIDI"},
        {"the output over the preset file", "start.vstpreset", "", "", "as the preset file @start.vstpreset, which"},
        {"the preset file saved anew", "out.wav", "", "start.vstpreset", ""},
        {"the saved preset over the plot", "out.wav", "new.vstpreset", "new.vstpreset",
         "the saved preset @new.vstpreset is the same file as the plot @new.vstpreset; nothing is written"},
    };
    for (const Case& c : cases) {
        Options options;
        options.input = at("in.wav");
        options.sideChain = at("sc.wav");
        options.triggerFile = at("hits.mid");
        options.presetFile = at("start.vstpreset");
        options.output = at(c.output);
        options.plot = at(c.plot);
        options.savePreset = at(c.savedPreset);
        std::string says = c.says;
        for (std::size_t pos; (pos = says.find('@')) != std::string::npos;)
            says.replace(pos, 1, dir.path(""));
        try {
            refuseOutputClashes(options);
            EXPECT_EQ(says, "") << c.what;
        } catch (const RenderError& e) {
            EXPECT_NE(says, "") << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace Sorvik::Render
