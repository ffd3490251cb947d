// SPDX-License-Identifier: GPL-3.0-or-later
// The note-ons sorvik-render plays into the plug-in's event input (bus 0,
// channel 0, middle C at full velocity): every one is known before the first
// block, and each block's list is a window onto them with the offsets inside
// that block, so that handing them over allocates nothing.
#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <cstdint>
#include <vector>

namespace Sorvik::Render {

class TriggerEvents final : public Steinberg::Vst::IEventList {
public:
    // Frames of the file, in any order; none for a render without them.
    explicit TriggerEvents(std::vector<std::int64_t> frames = {});

    // The block of `frames` frames from frame `start` of the file: the list
    // then holds the note-ons due in it, and is empty when none are.
    void setBlock(std::int64_t start, std::int32_t frames);

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    // The plug-in has nothing to add to what it is given.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    // The host owns the list; the plug-in only borrows it for a block.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<std::int64_t> frames;  // ascending
    std::size_t first = 0;             // of the block's
    std::size_t count = 0;
    std::int64_t blockStart = 0;
};

// A frame past the end of any input: where a time too far off for a frame
// count lies (a MIDI file's tempo map reaches 1e19 frames and more).
inline constexpr std::int64_t beyondAnyFile = INT64_MAX;

// The frame of a time in seconds at `sampleRate`: round(T x rate), halves
// away from zero, or beyondAnyFile.
std::int64_t frameOf(double seconds, double sampleRate);
std::vector<std::int64_t> framesOf(const std::vector<double>& seconds, double sampleRate);

}  // namespace Sorvik::Render
