// SPDX-License-Identifier: GPL-3.0-or-later
#include "preset_files.h"

#include "console.h"
#include "preset_file.h"
#include "render_error.h"
#include "utf8_path.h"

namespace Sorvik::Render {

std::optional<FileBytes> readPresetFileOption(const Options& options)
{
    if (options.presetFile.empty())
        return std::nullopt;
    std::string error;
    auto file = Presets::readFile(options.presetFile, error);
    if (!file)
        throw RenderError(options.presetFile + ": " + error);
    if (const auto wrong = Presets::checkPresetFile(*file))
        throw RenderError(options.presetFile + ": " + *wrong);
    return file;
}

ResolvedSettings applySettings(const Options& options, PluginHost& host, const std::optional<FileBytes>& presetFile)
{
    if (presetFile) {
        try {
            host.loadPreset(*presetFile);
        } catch (const RenderError& e) {
            throw RenderError(options.presetFile + ": " + e.what());
        }
    }
    ResolvedSettings settings = resolveSettings(options, host);
    for (const std::string& warning : settings.warnings)
        writeErr(std::string(toolName) + ": warning: " + warning + "\n");
    for (const ParamPoint& p : settings.initial)
        host.setControllerValue(p.id, p.value);
    return settings;
}

void prepareSavedPreset(const Options& options, PluginHost& host, const ResolvedSettings& settings,
                        std::optional<AtomicOutput>& output)
{
    if (options.savePreset.empty())
        return;
    const PlugInStates states = host.saveStates(settings.chosen);
    const std::string name = utf8Text(utf8Path(options.savePreset).stem());
    const FileBytes file = Presets::presetFile(states.component, states.controller, name);
    if (file.empty())
        throw RenderError(options.savePreset + ": the preset could not be put together");
    output.emplace(options.savePreset);
    output->write(file.data(), file.size());
}

void savePresetOnly(const Options& options, const std::string& bundlePath)
{
    const auto presetFile = readPresetFileOption(options);
    PluginHost host(bundlePath);
    const ResolvedSettings settings = applySettings(options, host, presetFile);
    std::optional<AtomicOutput> output;
    prepareSavedPreset(options, host, settings, output);
    if (output)
        output->commit();
}

}  // namespace Sorvik::Render
