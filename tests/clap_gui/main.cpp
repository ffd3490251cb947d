// SPDX-License-Identifier: GPL-3.0-or-later
// usage: clap_gui_test SORVIK.CLAP [GoogleTest options], on an X display
#include "clap_gui/gui_test.h"
#include "clap_host/clap_module.h"
#include "gui_host.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace Sorvik::ClapGui {

namespace {
std::unique_ptr<ClapHost::ClapModule> opened;
}  // namespace

const ClapHost::ClapModule& clapModule() { return *opened; }

}  // namespace Sorvik::ClapGui

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::cerr << "usage: clap_gui_test SORVIK.CLAP\n";
        return 2;
    }
    Sorvik::Testing::TestDisplay display;
    if (!display.usable()) {
        std::cerr << "no X display with XTEST and DAMAGE\n";
        return 1;
    }
    Sorvik::ClapGui::display = &display;
    Sorvik::ClapHost::offerExtensions(Sorvik::ClapGui::guiHostExtension);
    Sorvik::ClapGui::opened = std::make_unique<Sorvik::ClapHost::ClapModule>(argv[1]);
    const int result = RUN_ALL_TESTS();
    Sorvik::ClapGui::opened = nullptr;
    return result;
}
