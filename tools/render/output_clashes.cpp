// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_clashes.h"

#include "atomic_output.h"
#include "render_error.h"

#include <iterator>
#include <string>

namespace Sorvik::Render {
namespace {

struct NamedFile {
    const char* role;
    const std::string& path;
};

std::string clash(const NamedFile& written, const NamedFile& other)
{
    return std::string("the ") + written.role + " " + written.path + " is the same file as the " + other.role + " " +
           other.path;
}

}  // namespace

void refuseOutputClashes(const Options& options)
{
    const NamedFile read[] = {{"input", options.input},
                              {"side-chain", options.sideChain},
                              {"MIDI file", options.triggerFile},
                              {"preset file", options.presetFile}};
    const NamedFile written[] = {
        {"output", options.output}, {"plot", options.plot}, {"saved preset", options.savePreset}};
    const auto updatesPreset = [&](const NamedFile& out, const NamedFile& source) {
        return &out.path == &options.savePreset && &source.path == &options.presetFile;
    };
    for (std::size_t i = 0; i < std::size(written); ++i) {
        const NamedFile& out = written[i];
        if (out.path.empty())
            continue;
        for (const NamedFile& source : read)
            if (!source.path.empty() && !updatesPreset(out, source) && sameFile(out.path, source.path))
                throw RenderError(clash(out, source) + ", which " + toolName +
                                  " never writes over; nothing is written");
        for (std::size_t j = 0; j < i; ++j)
            if (!written[j].path.empty() && sameFile(out.path, written[j].path))
                throw RenderError(clash(out, written[j]) + "; nothing is written");
    }
}

}  // namespace Sorvik::Render
