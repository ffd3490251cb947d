// SPDX-License-Identifier: GPL-3.0-or-later
#include "triggers.h"

#include "midi_file.h"
#include "render_error.h"
#include "trigger_events.h"
#include "whole_file.h"

#include <algorithm>
#include <cstdio>

namespace Sorvik::Render {
namespace {

// How many of how many note-on times lie somewhere, in words.
std::string lateNoteOns(std::size_t late, std::size_t all)
{
    if (all == 1)
        return "the note-on time lies";
    if (late == all)
        return "all " + std::to_string(all) + " note-on times lie";
    return std::to_string(late) + " of the " + std::to_string(all) + " note-on times " + (late == 1 ? "lies" : "lie");
}

}  // namespace

std::vector<double> triggerTimes(const Options& options)
{
    std::vector<double> times = options.triggers;
    if (options.triggerFile.empty())
        return times;
    std::string error;
    const auto file = readWholeFile(options.triggerFile, maxMidiFileSize, "MIDI", error);
    if (!file)
        throw RenderError(options.triggerFile + ": " + error);
    const MidiNoteOns notes = readMidiNoteOns(*file);
    if (!notes.error.empty())
        throw RenderError(options.triggerFile + ": " + notes.error);
    if (notes.seconds.empty())
        throw RenderError(options.triggerFile + ": holds no note-on to trigger on");
    times.insert(times.end(), notes.seconds.begin(), notes.seconds.end());
    std::sort(times.begin(), times.end());
    return times;
}

std::vector<std::string> triggerWarnings(const Options& options, const std::vector<double>& times,
                                         std::int64_t inputFrames, double sampleRate, bool retriggerOnNotes)
{
    std::vector<std::string> warnings;
    char length[32];
    std::snprintf(length, sizeof length, "%.3f s", static_cast<double>(inputFrames) / sampleRate);
    const auto pastTheEnd = [&](double t) { return frameOf(t, sampleRate) >= inputFrames; };
    const auto late = static_cast<std::size_t>(std::count_if(times.begin(), times.end(), pastTheEnd));
    if (late > 0)
        warnings.push_back(lateNoteOns(late, times.size()) + " at or past the end of " + options.input + " (" + length +
                           "); " + (late == 1 ? "it is" : "they are") + " not sent");
    if (options.transport && options.transport->playFrom && pastTheEnd(*options.transport->playFrom))
        warnings.push_back("--play-from lies at or past the end of " + options.input + " (" + length +
                           "); the transport stays stopped");
    if (!times.empty() && !retriggerOnNotes)
        warnings.push_back("Retrigger is not at Note, so the plug-in ignores the note-ons (--set Retrigger=Note)");
    return warnings;
}

}  // namespace Sorvik::Render
