// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP 1.2 extensions a host finds, under the ids it asks with (the
// stable ones and the draft ids of hosts of the 1.1 era, written here from
// CLAP's published interface), and the remote-control pages.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "params/params.h"

#include "clap_adapter/clap_1_2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace Sorvik::ClapHost {
namespace {

struct ExtensionIds {
    const char* stable;
    const char* draft;  // null: none
};

const ExtensionIds offered[] = {
    {"clap.remote-controls/2", "clap.remote-controls.draft/2"},
};

TEST(ClapExtensions, FoundUnderTheStableAndTheDraftIdAlike)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    for (const ExtensionIds& ids : offered) {
        SCOPED_TRACE(ids.stable);
        const void* stable = instance.plugin()->get_extension(instance.plugin(), ids.stable);
        EXPECT_NE(stable, nullptr);
        if (ids.draft) {
            EXPECT_EQ(instance.plugin()->get_extension(instance.plugin(), ids.draft), stable);
        }
    }
#ifdef _WIN32
    EXPECT_EQ(instance.plugin()->get_extension(instance.plugin(), "clap.posix-fd-support"), nullptr);
#else
    EXPECT_NE(instance.plugin()->get_extension(instance.plugin(), "clap.posix-fd-support"), nullptr);
#endif
}

// Pages of eight slots over the parameters the host lists, each on one page
// at most, and every automatable parameter on one.
TEST(ClapRemoteControls, PagesNameTheParametersTheHostLists)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    const auto* pages = instance.extension<clap_plugin_remote_controls_t>("clap.remote-controls/2");
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    ASSERT_TRUE(pages && params);
    std::set<clap_id> listed;
    for (std::uint32_t i = 0; i < params->count(instance.plugin()); ++i) {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(instance.plugin(), i, &info));
        if (info.flags & CLAP_PARAM_IS_AUTOMATABLE)
            listed.insert(info.id);
    }

    const std::uint32_t count = pages->count(instance.plugin());
    ASSERT_GE(count, 2u);
    std::set<clap_id> onPages, pageIds;
    std::vector<std::string> names;
    for (std::uint32_t p = 0; p < count; ++p) {
        clap_remote_controls_page_t page{};
        ASSERT_TRUE(pages->get(instance.plugin(), p, &page));
        SCOPED_TRACE(page.page_name);
        names.emplace_back(page.page_name);
        EXPECT_TRUE(pageIds.insert(page.page_id).second) << "page ids differ";
        EXPECT_STRNE(page.section_name, "");
        EXPECT_FALSE(page.is_for_preset);
        for (const clap_id id : page.param_ids) {
            if (id == CLAP_INVALID_ID)
                continue;
            EXPECT_TRUE(listed.count(id)) << "slot " << id << " is no parameter";
            EXPECT_TRUE(onPages.insert(id).second) << id << " on two pages";
        }
    }
    EXPECT_EQ(onPages, listed) << "every automatable parameter has a slot";
    clap_remote_controls_page_t beyond{};
    EXPECT_FALSE(pages->get(instance.plugin(), count, &beyond));
    EXPECT_FALSE(pages->get(instance.plugin(), 0, nullptr));

    // The first two pages as a controller shows them: the panel's names, in
    // the knobs' order.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Motion");
    EXPECT_EQ(names[1], "Shape");
    clap_remote_controls_page_t motion{}, shape{};
    ASSERT_TRUE(pages->get(instance.plugin(), 0, &motion));
    ASSERT_TRUE(pages->get(instance.plugin(), 1, &shape));
    const auto nameOf = [&](clap_id id) -> std::string { return id == CLAP_INVALID_ID ? "-" : specOf(id).name; };
    std::vector<std::string> motionNames, shapeNames;
    for (std::size_t k = 0; k < 8; ++k) {
        motionNames.push_back(nameOf(motion.param_ids[k]));
        shapeNames.push_back(nameOf(shape.param_ids[k]));
    }
    EXPECT_EQ(motionNames[0], "Rate");
    EXPECT_EQ(motionNames[1], "Depth");
    EXPECT_EQ(motionNames[2], "Smooth");
    EXPECT_EQ(motionNames[4], "Phase");
    EXPECT_EQ(motionNames[5], "Pan");
    EXPECT_EQ(motionNames[6], "Mix");
    EXPECT_EQ(shapeNames[0], "Mode");
    EXPECT_EQ(shapeNames[1], "Waveform");
    EXPECT_EQ(shapeNames[2], "Sync");
    EXPECT_EQ(shapeNames[3], "Note");
    EXPECT_EQ(shapeNames[4], "Retrigger");
    EXPECT_EQ(shapeNames[6], "Contour");
    EXPECT_EQ(shapeNames[7], "Slew");
}

}  // namespace
}  // namespace Sorvik::ClapHost
