// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-presets OUTDIR: writes the factory presets as .vstpreset files,
// each whole or not at all.
#include "factory_presets.h"

#include "atomic_output.h"
#include "module/version.h"
#include "console.h"
#include "render_error.h"
#include "tool_main.h"
#include "utf8_path.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* tool = "sorvik-presets";

}  // namespace

int toolMain(const std::vector<std::string>& args)
{
    using namespace Sorvik;
    using Render::writeErr;
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        const bool help = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
        const std::string usage = std::string("usage: ") + tool + " OUTDIR\nWrites the " +
                                  std::to_string(Mini::presets.size()) + " factory presets into OUTDIR as NAME" +
                                  std::string(Presets::fileExtension) + " files.\n";
        help ? Render::writeOut(std::string(tool) + ", from Sorvik " + versionText + "\n" + usage) : writeErr(usage);
        return help ? 0 : 2;
    }
    const std::filesystem::path folder = Render::utf8Path(args[0]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        writeErr(std::string(tool) + ": " + args[0] + ": " + ec.message() + "\n");
        return 1;
    }
    try {
        for (const Preset& preset : Mini::presets) {
            const Presets::Bytes file = Presets::factoryPresetFile(preset);
            const std::string path = Render::utf8Text(folder / Render::utf8Path(Presets::fileNameOf(preset)));
            if (file.empty())
                throw Render::RenderError(path + ": the preset could not be put together");
            Render::AtomicOutput output(path);
            output.write(file.data(), file.size());
            output.commit();
        }
    } catch (const Render::RenderError& e) {
        writeErr(std::string(tool) + ": " + e.what() + "\n");
        return 1;
    }
    return 0;
}
