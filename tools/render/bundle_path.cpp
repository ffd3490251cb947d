// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_host.h"
#include "render_error.h"
#include "utf8_path.h"

#include <filesystem>

namespace Sorvik::Render {

namespace fs = std::filesystem;

std::string givenBundle(const std::string& given)
{
    std::error_code ec;
    const fs::path path = utf8Path(given);
    if (!fs::is_directory(path, ec))
        throw RenderError("the bundle " + given + " is not a folder (a VST 3 bundle is one: Sorvik.vst3)");
    fs::path folder = fs::absolute(path, ec).lexically_normal();
    if (ec)
        throw RenderError("the bundle " + given + ": " + ec.message());
    while (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    return utf8Text(folder);
}

}  // namespace Sorvik::Render
