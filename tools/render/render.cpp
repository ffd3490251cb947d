// SPDX-License-Identifier: GPL-3.0-or-later
#include "render.h"

#include "atomic_output.h"
#include "audio_file.h"
#include "console.h"
#include "output_clashes.h"
#include "plot.h"
#include "plugin_host.h"
#include "preset_files.h"
#include "progress.h"
#include "render_error.h"
#include "song.h"
#include "trigger_events.h"
#include "triggers.h"
#include "utf8_path.h"

#include "params/params.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace Sorvik::Render {
namespace {

void checkInput(const AudioReader& input, const std::string& path)
{
    const AudioInfo& info = input.info();
    if (info.channels < 1 || info.channels > 2)
        throw RenderError(path + ": has " + std::to_string(info.channels) +
                          " channels; sorvik-render takes mono or stereo files");
    if (info.sampleRate <= 0)
        throw RenderError(path + ": has no usable sample rate");
}

std::unique_ptr<AudioReader> openSideChain(const Options& options, const AudioInfo& main)
{
    if (options.sideChain.empty())
        return nullptr;
    auto reader = std::make_unique<AudioReader>(options.sideChain);
    const AudioInfo& info = reader->info();
    if (info.sampleRate != main.sampleRate)
        throw RenderError(options.sideChain + ": runs at " + std::to_string(info.sampleRate) + " Hz, the input at " +
                          std::to_string(main.sampleRate) + " Hz; the side-chain must match");
    if (info.channels < 1)
        throw RenderError(options.sideChain + ": has no channels");
    return reader;
}

SampleFormat outputFormat(const Options& options, const AudioInfo& input, const std::string& path)
{
    if (options.format == OutputFormat::Float32)
        return float32Format();
    if (options.format == OutputFormat::Float64)
        return float64Format();
    if (!wavCanHold(input.format))
        throw RenderError(path + ": holds " + input.format.describe() +
                          " samples, which a WAV output cannot; use --format float32");
    return input.format;
}

// The note-ons' times, all of them while they are few.
std::string triggersTitle(const std::vector<double>& times)
{
    if (times.empty())
        return {};
    if (times.size() > 4)
        return "   " + std::to_string(times.size()) + " note-ons";
    std::string text = "   note-ons at";
    for (std::size_t i = 0; i < times.size(); ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "%s %g", i == 0 ? "" : ",", times[i]);
        text += time;
    }
    return text + " s";
}

std::string plotTitle(const Options& options, const std::vector<double>& triggers)
{
    const auto name = [](const std::string& path) { return utf8Text(utf8Path(path).filename()); };
    std::string title = name(options.input) + "  ->  " + name(options.output);
    if (!options.presetFile.empty())
        title += "   " + name(options.presetFile);
    if (!options.preset.empty())
        title += "   preset " + options.preset;
    for (const Setting& s : options.settings)
        title += "   " + s.name + "=" + s.text;
    if (const auto& t = options.transport) {
        char text[96];
        std::snprintf(text, sizeof text, "   %g BPM from beat %g", t->tempo, t->startBeat);
        title += text;
        if (t->stopped)
            title += ", stopped";
        if (t->looped) {
            std::snprintf(text, sizeof text, ", loop %g:%g%s", t->loopStart, t->loopEnd,
                          t->loopInBlock ? " in the block" : "");
            title += text;
        }
        if (t->positionTicks > 0)
            title += ", beats in 1/" + std::to_string(t->positionTicks);
        if (t->playFrom) {
            std::snprintf(text, sizeof text, ", playing from %g s", *t->playFrom);
            title += text;
        }
    }
    return title + triggersTitle(triggers);
}

// The stereo mode the render starts with, and the width where it acts.
std::string stereoCaption(const PluginHost& host)
{
    const double mode = host.controllerValue(Stereo);
    std::string text = host.valueText(Stereo, mode);
    if (stepIndex(Stereo, mode) == Mini::StereoDual)
        text += ", Width " + host.valueText(Width, host.controllerValue(Width));
    return text;
}

// Whether the plug-in acts on note-ons with the settings it starts with, or
// may come to through a ramp.
bool retriggersOnNotes(const PluginHost& host, const ResolvedSettings& settings)
{
    const auto ramped = [](const Ramp& r) { return r.tag == Retrigger; };
    return stepIndex(Retrigger, host.controllerValue(Retrigger)) == Mini::RetriggerNote ||
           std::any_of(settings.ramps.begin(), settings.ramps.end(), ramped);
}

void warnAboutTriggers(const Options& options, const std::vector<double>& times, const AudioInfo& info,
                       bool retriggerOnNotes)
{
    for (const std::string& warning :
         triggerWarnings(options, times, info.frames, static_cast<double>(info.sampleRate), retriggerOnNotes))
        writeErr(std::string(toolName) + ": warning: " + warning + "\n");
}

// The block loop: reads, processes and writes until the input ends.
class BlockLoop {
public:
    BlockLoop(const Options& opts, AudioReader& in, AudioReader* sc, PluginHost& plugin, AudioWriter& out,
              PlotRecorder* plotRec, const std::vector<Ramp>& rampList, const std::vector<std::int64_t>& noteOns)
        : options(opts), input(in), sideChain(sc), host(plugin), writer(out), plot(plotRec), ramps(rampList),
          events(noteOns)
    {
        if (options.transport)
            song.emplace(*options.transport, static_cast<double>(in.info().sampleRate));
    }

    void run()
    {
        const AudioInfo& info = input.info();
        Progress progress(info.frames, info.sampleRate, stderrIsTerminal());
        std::int64_t done = 0;
        while (true) {
            const std::int64_t got = input.read(interleavedIn, options.blockSize);
            if (got == 0)
                break;
            // A host splits a block where its loop jumps back and where it
            // starts playing; note-ons fall inside the blocks.
            for (std::int32_t at = 0; at < got;) {
                const auto rest = static_cast<std::int32_t>(got - at);
                const std::int32_t frames = song ? song->framesBeforeChange(done, rest) : rest;
                fillInputs(at, frames, done);
                events.setBlock(done, frames);
                const auto meter = host.process(frames, rampPoints(done, frames),
                                                song ? std::optional(song->at(done)) : std::nullopt, &events);
                collectOutput(done, frames, meter);
                done += frames;
                at += frames;
            }
            progress.update(done);
        }
        progress.finish();
    }

private:
    // Frames `at` ... `at` + `frames` of what was read, the block that
    // starts at frame `done`.
    void fillInputs(std::int32_t at, std::int32_t frames, std::int64_t done)
    {
        const int channels = input.info().channels;
        for (int ch = 0; ch < channels; ++ch) {
            double* dest = host.input(ch);
            for (std::int32_t k = 0; k < frames; ++k)
                dest[k] = interleavedIn[static_cast<std::size_t>((at + k) * channels + ch)];
        }
        if (plot)
            plot->addInput(done, host.input(0), host.input(channels > 1 ? 1 : 0), frames);
        if (!sideChain)
            return;
        double* dest = host.sideChain();
        const int scChannels = sideChain->info().channels;
        // A side-chain that ends early leaves silence behind it.
        const std::int64_t got = sideChainEnded ? 0 : sideChain->read(interleavedSc, frames);
        sideChainEnded = got < frames;
        for (std::int32_t k = 0; k < frames; ++k)
            dest[k] = k < got ? interleavedSc[static_cast<std::size_t>(k * scChannels)] : 0.0;
    }

    std::vector<ParamPoint> rampPoints(std::int64_t blockStart, std::int32_t frames)
    {
        std::vector<ParamPoint> points;
        if (ramps.empty())
            return points;
        const std::int64_t total = input.info().frames;
        const auto offsets = rampOffsets(blockStart, frames, total);
        for (const Ramp& ramp : ramps) {
            for (std::int32_t offset : offsets)
                points.push_back({ramp.tag, offset, rampValue(ramp, blockStart + offset, total)});
            // The controller follows the automation, as it would in a DAW.
            host.setControllerValue(ramp.tag, rampValue(ramp, blockStart + frames - 1, total));
        }
        return points;
    }

    void collectOutput(std::int64_t blockStart, std::int32_t frames, std::optional<double> meter)
    {
        const double* left = host.output(0);
        const double* right = host.output(1);
        interleavedOut.resize(static_cast<std::size_t>(frames) * 2);
        for (std::int32_t k = 0; k < frames; ++k) {
            interleavedOut[static_cast<std::size_t>(2 * k)] = left[k];
            interleavedOut[static_cast<std::size_t>(2 * k + 1)] = right[k];
        }
        writer.write(interleavedOut, frames);
        if (plot) {
            plot->addOutput(blockStart, left, right, frames);
            if (meter)
                plot->addMeter(blockStart + frames - 1, *meter);
        }
    }

    const Options& options;
    AudioReader& input;
    AudioReader* sideChain;
    PluginHost& host;
    AudioWriter& writer;
    PlotRecorder* plot;
    const std::vector<Ramp>& ramps;
    std::optional<Song> song;  // with --tempo or --play-from
    TriggerEvents events;
    bool sideChainEnded = false;
    std::vector<double> interleavedIn, interleavedSc, interleavedOut;
};

}  // namespace

RenderSummary renderFile(const Options& options, const std::string& bundlePath)
{
    const auto presetFile = readPresetFileOption(options);
    const std::vector<double> triggers = triggerTimes(options);
    AudioReader input(options.input);
    checkInput(input, options.input);
    const AudioInfo& info = input.info();
    const std::vector<std::int64_t> noteOns = framesOf(triggers, static_cast<double>(info.sampleRate));
    const auto sideChain = openSideChain(options, info);
    const SampleFormat format = outputFormat(options, info, options.input);
    refuseOutputClashes(options);

    PluginHost host(bundlePath);
    const ResolvedSettings settings = applySettings(options, host, presetFile);
    warnAboutTriggers(options, triggers, info, retriggersOnNotes(host, settings));

    // Every check is behind us: from here on, files are made.
    std::optional<AtomicOutput> savedPreset;
    prepareSavedPreset(options, host, settings, savedPreset);
    AtomicOutput output(options.output);
    AudioWriter writer(output.fd(), options.output, info.sampleRate, 2, format, info.frames);
    std::optional<AtomicOutput> plotOutput;
    std::optional<PlotRecorder> plot;
    if (!options.plot.empty()) {
        plotOutput.emplace(options.plot);
        plot.emplace(info.frames, info.sampleRate);
        for (const std::int64_t frame : noteOns)
            plot->addNoteOn(frame);
        plot->setStereo(stereoCaption(host));
    }

    host.start({static_cast<double>(info.sampleRate), options.blockSize, info.channels == 1, sideChain != nullptr,
                !triggers.empty()},
               settings.initial);
    const auto began = std::chrono::steady_clock::now();
    BlockLoop(options, input, sideChain.get(), host, writer, plot ? &*plot : nullptr, settings.ramps, noteOns).run();
    const auto ended = std::chrono::steady_clock::now();
    host.stop();

    writer.close();
    if (plot)
        writePlot(*plot, plotTitle(options, triggers), *plotOutput);
    output.commit();
    if (plotOutput)
        plotOutput->commit();
    if (savedPreset)
        savedPreset->commit();

    RenderSummary summary;
    summary.frames = info.frames;
    summary.sampleRate = info.sampleRate;
    summary.clippedSamples = writer.clippedSamples();
    summary.processSeconds = std::chrono::duration<double>(ended - began).count();
    return summary;
}

}  // namespace Sorvik::Render
