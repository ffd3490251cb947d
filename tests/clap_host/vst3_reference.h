// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 3 plug-in, opened from its built bundle, driven as a VST 3 host
// drives it with the same buses as the CLAP ports: what the CLAP plug-in's
// output is compared with.
#pragma once

#include "clap_host/clap_instance.h"
#include "torture/plugin_module.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/vst/hosting/eventlist.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <cstdint>
#include <vector>

namespace Sorvik::ClapHost {

struct Vst3Point {
    Steinberg::Vst::ParamID tag;
    std::int32_t offset;
    double value;
};

class Vst3Reference {
public:
    // With blobs, they are loaded before the processor is activated, as a
    // host opens a project.
    Vst3Reference(Steinberg::IPluginFactory& factory, double rate, Steinberg::int32 sampleSize,
                  const Bytes* processorBlob = nullptr, const Bytes* controllerBlob = nullptr);
    ~Vst3Reference();
    Vst3Reference(const Vst3Reference&) = delete;
    Vst3Reference& operator=(const Vst3Reference&) = delete;

    // Empty when the instance is ready, else what failed.
    const std::string& fault() const { return failure; }

    // One block: the points in one queue a tag (in order of first
    // appearance), note-ons on the Trigger bus, the context (null: none).
    template <typename Sample>
    void process(BlockAudio<Sample>& audio, const std::vector<Vst3Point>& points,
                 const std::vector<std::int32_t>& noteOns, Steinberg::Vst::ProcessContext* context);
    double meter() const { return lastMeter; }

    Bytes processorState();
    Bytes controllerState();
    // As a host restores a project: the component, then the controller
    // with the component's blob and its own.
    bool setState(const Bytes& processorBlob, const Bytes& controllerBlob);

private:
    Torture::Instance instance;
    std::string failure;
    Steinberg::int32 sampleSize;
    Steinberg::Vst::ParameterChanges in{64}, out{4};
    Steinberg::Vst::EventList events{256};
    double lastMeter = 0.5;
};

}  // namespace Sorvik::ClapHost
