// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik's audio component: buses, lifecycle and the host side of process().
// The per-sample work is SignalPath's.
#pragma once

#include "processor/signal_path.h"
#include "processor/state_exchange.h"

#include "public.sdk/source/vst/vstaudioeffect.h"

#include <atomic>

namespace Sorvik {

class ParameterQueues;

class Processor : public Steinberg::Vst::AudioEffect {
public:
    Processor();
    ~Processor() override;

    static Steinberg::FUnknown* create(void* context);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // The signal path's state, for inspection.
    const SignalPath& path() const { return signalPath; }

private:
    void resetDspState();
    bool takeLoadedState();  // whether a posted set was taken
    template <typename Sample>
    void processBlock(const Channels<Sample>& io, Steinberg::int32 numSamples, ParameterQueues& queues,
                      Steinberg::Vst::IEventList* events);
    void reportMeter(Steinberg::Vst::ProcessData& data) const;

    SignalPath signalPath;
    StateExchange exchange{Mini::defaults()};
    Steinberg::Vst::EventBus* triggerBus = nullptr;  // held by the component's bus list
    // A start-over asked for by setProcessing, done at the start of the next
    // block.
    std::atomic<bool> resetPending{false};
};

}  // namespace Sorvik
