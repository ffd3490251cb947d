// SPDX-License-Identifier: GPL-3.0-or-later
// Plays host to a Processor with real SDK objects: ProcessData over real
// buffers, the SDK's hosting ParameterChanges for points in and the meter out.
#pragma once

#include "processor/processor.h"

#include "pluginterfaces/base/smartpointer.h"
#include "public.sdk/source/vst/hosting/eventlist.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Sorvik::Testing {

struct Point {
    Steinberg::Vst::ParamID tag;
    std::int32_t offset;
    double value;
};

struct MeterPoint {
    std::int32_t offset;
    double value;
};

template <typename Sample>
struct Block {
    std::vector<Sample> left, right;
    std::vector<MeterPoint> meter;
};

struct HostSetup {
    double sampleRate = 48000.0;
    Steinberg::int32 sampleSize = Steinberg::Vst::kSample64;
    bool monoInput = false;
    bool sideChain = false;
};

class ProcessorHost {
public:
    explicit ProcessorHost(const HostSetup& setup = {});
    ~ProcessorHost();

    Processor& processor() { return *proc; }
    const SignalPath& path() const { return proc->path(); }

    // One block: the main input (right ignored for a mono input bus), an
    // optional side-chain, and parameter points, one queue per tag in order
    // of first appearance.
    template <typename Sample>
    Block<Sample> run(const std::vector<Sample>& left, const std::vector<Sample>& right,
                      const std::vector<Point>& points = {}, const std::vector<Sample>* sideChain = nullptr);

    // A block of `frames` of constant input.
    Block<double> runConstant(int frames, double left, double right, const std::vector<Point>& points = {},
                              double sideChain = 0.0);

    // The next run takes its parameter changes from here instead of points.
    void useChangesOnce(Steinberg::Vst::IParameterChanges* changes) { changesOverride = changes; }

    // The next run hands over note-ons (velocity 1, on the Trigger bus) at
    // these block frames, in this order.
    void noteOnsOnce(const std::vector<std::int32_t>& offsets);
    // The next run hands over this event list (null: none).
    void useEventsOnce(Steinberg::Vst::IEventList* list)
    {
        eventsOverride = list;
        eventsOnce = true;
    }

    // Every run from now on hands over this process context (null: none).
    void useContext(Steinberg::Vst::ProcessContext* context) { processContext = context; }

    // Sets a parameter in a block of its own and lets glides and slew settle.
    void settle(const std::vector<Point>& points, int frames = 48000);

private:
    HostSetup setup;
    Steinberg::IPtr<Processor> proc;
    Steinberg::Vst::ParameterChanges inChanges{130};
    Steinberg::Vst::ParameterChanges outChanges{1};
    Steinberg::Vst::EventList events{64};
    bool eventsOnce = false;
    Steinberg::Vst::IEventList* eventsOverride = nullptr;
    Steinberg::Vst::IParameterChanges* changesOverride = nullptr;
    Steinberg::Vst::ProcessContext* processContext = nullptr;
};

}  // namespace Sorvik::Testing
