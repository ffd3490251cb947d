// SPDX-License-Identifier: GPL-3.0-or-later
// One process() call of a hostile host: the bus layout it claims, the
// buffers behind it (each allocated to the exact block length, with a canary
// tail where no sanitizer watches), the parameter changes, and afterwards
// the checks on what the plug-in did with all of it.
#pragma once

#include "torture/choices.h"
#include "torture/host_changes.h"
#include "torture/host_events.h"
#include "torture/transport_plan.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sorvik::Torture {

inline constexpr int maxChannels = 4;
inline constexpr std::int32_t maxFrames = 4096;

struct BusShape {
    Steinberg::int32 channels = 2;  // what numChannels claims
    bool nullArray = false;         // no channel array at all
    std::array<bool, maxChannels> nullChannel{};
};

struct BlockPlan {
    Steinberg::int32 numSamples = 0;
    Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;
    Steinberg::int32 numInputs = 1;  // 0 to 3; bus 1 is the side-chain
    bool inputArray = true;
    BusShape mainIn, sideChain;
    Steinberg::int32 numOutputs = 1;  // 0 to 2
    bool outputArray = true;
    BusShape out;
    bool inPlace = false;       // output channels are the input's buffers
    bool automation = false;    // hostile parameter changes (else none, or an empty list)
    bool emptyChanges = false;  // a changes object with no queues
    bool events = false;        // hostile events (else no event list)
    int meterSide = 1;          // 0: no output changes, 1: records, 2: refuses every queue
    TransportPlan transport;
};

// What the host wants this block to look like. `mainChannels` follows the
// main input arrangement the host last agreed (1 or 2); `quiet` leaves out
// parameter changes.
BlockPlan planBlock(Choices& choices, Steinberg::int32 sampleSize, Steinberg::int32 mainChannels, bool quiet);

// One line for a failure report.
std::string describe(const BlockPlan& plan);

struct BlockTotals {
    long blocks = 0;
    long long samples = 0;
    long automatedBlocks = 0;
};

class BlockRig {
public:
    // Builds buffers, signals and changes for `plan`; the returned data stays
    // valid until the next prepare().
    Steinberg::Vst::ProcessData& prepare(const BlockPlan& plan, Choices& choices);

    // Everything the plug-in did wrong in the last call, one line each.
    std::vector<std::string> verify(Steinberg::tresult result) const;

    void count(BlockTotals& totals) const;

private:
    template <typename Sample>
    void prepareAs(Choices& choices);
    template <typename Sample>
    void verifyAs(std::vector<std::string>& faults) const;
    void verifyMeter(std::vector<std::string>& faults) const;

    struct Channel {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::unique_ptr<std::uint8_t[]> original;  // the input as handed in
        std::size_t size = 0;
    };

    BlockPlan plan;
    std::array<Channel, maxChannels> mainIn, out;
    Channel side;
    std::array<void*, maxChannels> mainPtrs{}, outPtrs{};
    std::array<void*, 1> sidePtrs{};
    // The same pointers as the host hands them over, by sample type.
    template <typename Sample>
    struct Typed {
        std::array<Sample*, maxChannels> main{}, out{};
        std::array<Sample*, 1> side{};
    };
    Typed<Steinberg::Vst::Sample32> typed32;
    Typed<Steinberg::Vst::Sample64> typed64;
    template <typename Sample>
    Typed<Sample>& typedPointers()
    {
        if constexpr (sizeof(Sample) == sizeof(Steinberg::Vst::Sample64))
            return typed64;
        else
            return typed32;
    }
    std::array<Steinberg::Vst::AudioBusBuffers, 3> inputs{};
    std::array<Steinberg::Vst::AudioBusBuffers, 2> outputs{};
    HostChanges changes;
    HostEvents events;
    MeterRecorder meter;
    Steinberg::Vst::ProcessContext context{}, contextAsHandedIn{};
    std::int64_t framesPlayed = 0;
    Steinberg::Vst::ProcessData data;
};

}  // namespace Sorvik::Torture
