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

#include "processor/sample_rate.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* tool = Sorvik::Render::toolName;

int fail(const std::string& message)
{
    Sorvik::Render::writeErr(std::string(tool) + ": " + message + "\n");
    return 1;
}

// The plug-in runs a rate it cannot use at a rate of its own, without a
// word to the host: the render is then slower than the file's clock says.
void warnAboutRate(const std::string& input, int sampleRate)
{
    const double used = Sorvik::dspRateFor(sampleRate);
    if (used == sampleRate)
        return;
    char rates[256];
    std::snprintf(rates, sizeof rates,
                  " runs at %d Hz, below the %g Hz the plug-in takes; it rendered with its %g Hz timing, so its LFO, "
                  "glides and slew run %.3g times slower than set\n",
                  sampleRate, Sorvik::lowestRateHz, used, used / sampleRate);
    Sorvik::Render::writeErr(std::string(tool) + ": warning: " + input + rates);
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
        warnAboutRate(options.input, summary.sampleRate);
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
