// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-render: renders audio files through the Sorvik VST 3 bundle.
#include "console.h"
#include "list_params.h"
#include "options.h"
#include "plugin_host.h"
#include "preset_files.h"
#include "render.h"
#include "render_error.h"
#include "tool_main.h"

#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* tool = "sorvik-render";

int fail(const std::string& message)
{
    Sorvik::Render::writeErr(std::string(tool) + ": " + message + "\n");
    return 1;
}

}  // namespace

int toolMain(const std::vector<std::string>& args)
{
    using namespace Sorvik::Render;
    try {
        const Options options = parseArgs(args);
        if (options.help) {
            writeOut(usageText());
            return 0;
        }
        const std::string bundle = locateBundle(options.bundle);
        if (options.listParams) {
            PluginHost host(bundle);
            writeOut(listParameters(host));
            return 0;
        }
        if (!options.rendering()) {
            savePresetOnly(options, bundle);
            return 0;
        }
        const RenderSummary summary = renderFile(options, bundle);
        if (summary.clippedSamples > 0)
            writeErr(std::string(tool) + ": warning: " + std::to_string(summary.clippedSamples) + " samples of " +
                     options.output + " lay beyond full scale and were clipped (--format float32 keeps them)\n");
        return 0;
    } catch (const UsageError& e) {
        writeErr(std::string(tool) + ": " + e.what() + " (see " + tool + " --help)\n");
        return 2;
    } catch (const RenderError& e) {
        return fail(e.what());
    } catch (const std::exception& e) {
        return fail(std::string("unexpected failure: ") + e.what());
    }
}
