// SPDX-License-Identifier: GPL-3.0-or-later
// usage: clap_gui_test SORVIK.CLAP [SNAPSHOT_DIR] [GoogleTest options],
// under wine on a display; with a folder, pictures of the panel land there.
#include "gui_host_windows.h"
#include "panel_fixture.h"

#include "windows/gui_objects.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

namespace Sorvik::ClapGui {

extern std::string snapshotDir;

namespace {
std::unique_ptr<ClapHost::ClapModule> opened;
Win32Platform* host = nullptr;
}  // namespace

const ClapHost::ClapModule& clapModule() { return *opened; }
Win32Platform& win32() { return *host; }

}  // namespace Sorvik::ClapGui

int main(int argc, char** argv)
{
    using namespace Sorvik;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::cerr << "usage: clap_gui_test SORVIK.CLAP [SNAPSHOT_DIR]\n";
        return 2;
    }
    if (argc > 2)
        ClapGui::snapshotDir = argv[2];
    // A DPI-aware host, as hosts today are; the scale is the one it sets.
    SetProcessDPIAware();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    ClapGui::Win32Platform platform;
    ClapGui::host = &platform;
    ClapGui::guiHost().platform = &platform;
    ClapHost::offerExtensions(ClapGui::guiHostExtension);
    ClapGui::opened = std::make_unique<ClapHost::ClapModule>(argv[1]);
    int result = 1;
    if (!ClapGui::opened->initialized())
        std::cerr << "cannot open " << argv[1] << "\n";
    else if (!Testing::watchGuiObjects(static_cast<HMODULE>(ClapGui::opened->nativeHandle())))
        std::cerr << "cannot watch the imports of " << argv[1] << "\n";
    else
        result = RUN_ALL_TESTS();
    ClapGui::opened = nullptr;
    ClapGui::guiHost().platform = nullptr;
    Gdiplus::GdiplusShutdown(token);
    return result;
}
