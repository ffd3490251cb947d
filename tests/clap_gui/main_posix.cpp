// SPDX-License-Identifier: GPL-3.0-or-later
// usage: clap_gui_test SORVIK.CLAP [GoogleTest options], on an X display
#include "gui_host_posix.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace Sorvik::ClapGui {

namespace {
std::unique_ptr<ClapHost::ClapModule> opened;
X11Platform* host = nullptr;
}  // namespace

const ClapHost::ClapModule& clapModule() { return *opened; }
X11Platform& x11() { return *host; }

}  // namespace Sorvik::ClapGui

int main(int argc, char** argv)
{
    using namespace Sorvik;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::cerr << "usage: clap_gui_test SORVIK.CLAP\n";
        return 2;
    }
    Testing::TestDisplay display;
    if (!display.usable()) {
        std::cerr << "no X display with XTEST and DAMAGE\n";
        return 1;
    }
    Testing::HostRunLoop loop;
    loop.watch(display.descriptor(), [&display] { display.dispatch(); });
    ClapGui::X11Platform platform(loop, display);
    ClapGui::host = &platform;
    ClapGui::guiHost().platform = &platform;
    ClapHost::offerExtensions(ClapGui::guiHostExtension);
    ClapGui::opened = std::make_unique<ClapHost::ClapModule>(argv[1]);
    const int result = RUN_ALL_TESTS();
    ClapGui::opened = nullptr;
    ClapGui::guiHost().platform = nullptr;
    return result;
}
