// SPDX-License-Identifier: GPL-3.0-or-later
// The gui extension's calls before any window: the APIs, one panel at a
// time and only with the host's timers, and the size of each scale with
// its fixed aspect, as the VST 3 editor has them.
#include "panel_fixture.h"

#include <cstring>

namespace Sorvik::ClapGui {

namespace {

using GuiCalls = PanelFixture;

TEST_F(GuiCalls, TheExtensionAnswersAsTheVst3EditorDoes)
{
    const char* const apis[] = {
        CLAP_WINDOW_API_X11, CLAP_WINDOW_API_WIN32, CLAP_WINDOW_API_WAYLAND, CLAP_WINDOW_API_COCOA, "", nullptr};
    for (const char* api : apis)
        for (const bool floating : {false, true}) {
            const bool ours = api && std::strcmp(api, hostWindowApi) == 0 && !floating;
            EXPECT_EQ(gui->is_api_supported(plugin(), api, floating), ours) << (api ? api : "null") << floating;
        }
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(plugin(), &api, &floating));
    EXPECT_STREQ(api, hostWindowApi);
    EXPECT_FALSE(floating);

    EXPECT_FALSE(gui->create(plugin(), hostWindowApi, true));
    // The panel follows the host's values on the host's timer: no timer, no
    // panel.
    HostPlatform* const platform = guiHost().platform;
    guiHost().platform = nullptr;
    EXPECT_FALSE(gui->create(plugin(), hostWindowApi, false));
    guiHost().platform = platform;
    EXPECT_EQ(guiHost().timers(), 0);
    ASSERT_TRUE(gui->create(plugin(), hostWindowApi, false));
    EXPECT_FALSE(gui->create(plugin(), hostWindowApi, false)) << "one panel at a time";
    EXPECT_EQ(guiHost().timers(), 1);
    EXPECT_FALSE(gui->can_resize(plugin()));
    clap_gui_resize_hints_t hints{};
    ASSERT_TRUE(gui->get_resize_hints(plugin(), &hints));
    EXPECT_FALSE(hints.can_resize_horizontally || hints.can_resize_vertically);
    EXPECT_TRUE(hints.preserve_aspect_ratio);
    EXPECT_EQ(hints.aspect_ratio_width * 560, hints.aspect_ratio_height * 900);

    struct Scale {
        double factor;
        bool taken;
        std::uint32_t width, height;
    } scales[] = {{1.0, true, 900, 560}, {2.0, true, 1800, 1120}, {8.0, false, 1800, 1120}, {1.5, true, 1350, 840}};
    for (const Scale& s : scales) {
        EXPECT_EQ(gui->set_scale(plugin(), s.factor), s.taken) << s.factor;
        std::uint32_t w = 0, h = 0;
        ASSERT_TRUE(gui->get_size(plugin(), &w, &h));
        EXPECT_EQ(w, s.width) << s.factor;
        EXPECT_EQ(h, s.height) << s.factor;
        w = h = 100;
        ASSERT_TRUE(gui->adjust_size(plugin(), &w, &h));
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
        EXPECT_FALSE(gui->set_size(plugin(), s.width + 1, s.height));
        EXPECT_TRUE(gui->set_size(plugin(), s.width, s.height));
    }
    const char* const other =
        std::strcmp(hostWindowApi, CLAP_WINDOW_API_X11) == 0 ? CLAP_WINDOW_API_WIN32 : CLAP_WINDOW_API_X11;
    clap_window_t window{other, {}};
    EXPECT_FALSE(gui->set_parent(plugin(), &window));
    EXPECT_FALSE(gui->set_transient(plugin(), &window));
    EXPECT_FALSE(gui->show(plugin())) << "no parent yet";
    gui->destroy(plugin());
    EXPECT_EQ(guiHost().timers(), 0);
    EXPECT_FALSE(gui->set_scale(plugin(), 1.0)) << "destroyed";
}

}  // namespace

}  // namespace Sorvik::ClapGui
