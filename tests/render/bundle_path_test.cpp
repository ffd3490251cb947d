// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_host.h"
#include "render_error.h"
#include "sound_files.h"
#include "utf8_path.h"

#include <gtest/gtest.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

TEST(GivenBundle, IsTheFolderItselfAbsoluteWithoutTrailingSeparators)
{
    ScratchDir dir;
    fs::create_directories(utf8Path(dir.path("plug-ins/Sorvik.vst3")));
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    const std::string full = dir.path("plug-ins/Sorvik.vst3");
    struct Case {
        const char* what;
        std::string given;
    } cases[] = {
        {"as it is", full},
        {"completed by a shell", full + "/"},
        {"with the platform's separator", full + sep},
        {"with two", full + sep + sep},
        {"relative", "plug-ins/Sorvik.vst3"},
        {"relative and completed", "plug-ins/Sorvik.vst3/"},
        {"with dot steps", "./plug-ins/../plug-ins/Sorvik.vst3/."},
    };
    InFolder here(dir.path(""));
    for (const Case& c : cases) {
        const fs::path bundle = utf8Path(givenBundle(c.given));
        EXPECT_TRUE(bundle.is_absolute()) << c.what;
        EXPECT_EQ(bundle.filename(), "Sorvik.vst3") << c.what;
        EXPECT_TRUE(fs::equivalent(bundle, utf8Path(full))) << c.what;
    }
}

TEST(GivenBundle, RefusesWhatIsNoFolder)
{
    ScratchDir dir;
    writeText(dir.path("Sorvik.vst3"), "a file");
    for (const std::string& given : {dir.path("Sorvik.vst3"), dir.path("Sorvik.vst3") + "/", dir.path("Nowhere.vst3")})
        EXPECT_THROW(givenBundle(given), RenderError) << given;
}

}  // namespace
}  // namespace Sorvik::Render
