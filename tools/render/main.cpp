// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-render: renders audio files through the Sorvik VST 3 bundle.
#include "list_params.h"
#include "options.h"
#include "plugin_host.h"
#include "preset_files.h"
#include "render.h"
#include "render_error.h"

#include "processor/sample_rate.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* tool = "sorvik-render";

int fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    return 1;
}

// The plug-in runs a rate it cannot use at a rate of its own, without a
// word to the host: the render is then slower than the file's clock says.
void warnAboutRate(const std::string& input, int sampleRate)
{
    const double used = Sorvik::dspRateFor(sampleRate);
    if (used != sampleRate)
        std::fprintf(stderr,
                     "%s: warning: %s runs at %d Hz, below the %g Hz the plug-in takes; it rendered with its %g Hz "
                     "timing, so its LFO, glides and slew run %.3g times slower than set\n",
                     tool, input.c_str(), sampleRate, Sorvik::lowestRateHz, used, used / sampleRate);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Sorvik::Render;
    try {
        const Options options = parseArgs(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::fputs(usageText(), stdout);
            return 0;
        }
        const std::string bundle = locateBundle(options.bundle);
        if (options.listParams) {
            PluginHost host(bundle);
            std::fputs(listParameters(host).c_str(), stdout);
            return 0;
        }
        if (!options.rendering()) {
            savePresetOnly(options, bundle);
            return 0;
        }
        const RenderSummary summary = renderFile(options, bundle);
        warnAboutRate(options.input, summary.sampleRate);
        if (summary.clippedSamples > 0)
            std::fprintf(stderr,
                         "%s: warning: %lld samples of %s lay beyond full scale and were clipped "
                         "(--format float32 keeps them)\n",
                         tool, static_cast<long long>(summary.clippedSamples), options.output.c_str());
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", tool, e.what(), tool);
        return 2;
    } catch (const RenderError& e) {
        return fail(e.what());
    } catch (const std::exception& e) {
        return fail(std::string("unexpected failure: ") + e.what());
    }
}
