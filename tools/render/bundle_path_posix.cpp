// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_host.h"
#include "render_error.h"

#include <cstdlib>
#include <filesystem>

namespace Sorvik::Render {

namespace fs = std::filesystem;

std::string locateBundle(const std::string& given)
{
    if (!given.empty())
        return givenBundle(given);
    // Beside this program first: the build tree and the Linux package both
    // put sorvik-render next to Sorvik.vst3.
    std::vector<fs::path> places;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        places.push_back(self.parent_path() / "Sorvik.vst3");
    if (const char* home = std::getenv("HOME"))
        places.push_back(fs::path(home) / ".vst3" / "Sorvik.vst3");
    places.push_back("/usr/local/lib/vst3/Sorvik.vst3");
    places.push_back("/usr/lib/vst3/Sorvik.vst3");

    std::string looked;
    for (const fs::path& place : places) {
        if (fs::is_directory(place, ec))
            return place.string();
        looked += (looked.empty() ? "" : ", ") + place.string();
    }
    throw RenderError("no Sorvik.vst3 bundle found (looked in " + looked + "); give one with --bundle");
}

}  // namespace Sorvik::Render
