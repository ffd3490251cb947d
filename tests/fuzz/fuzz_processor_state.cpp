// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a processor blob, for the processor and the controller: a
// rejected blob leaves everything as it was, an accepted one is saved back
// byte for byte (its extension too, or the defaults' when it had none).
#include "lasting_objects.h"
#include "params/state.h"
#include "support/blobs.h"
#include "support/streams.h"

#include <cstdlib>

using namespace Sorvik;
using namespace Sorvik::Testing;
using namespace Steinberg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Processor* proc = &Fuzzing::lastingProcessor();
    Controller* ctrl = &Fuzzing::lastingController();

    const Bytes input(data, data + size);
    const Bytes before = Fuzzing::savedState(*proc);
    ParamValues controllerBefore;
    for (int i = 0; i < kNumParams; ++i)
        controllerBefore[i] = ctrl->getParamNormalized(static_cast<Vst::ParamID>(i));

    BlobStream forProcessor(input);
    const bool accepted = proc->setState(&forProcessor) == kResultOk;
    BlobStream forController(input);
    const bool controllerAccepted = ctrl->setComponentState(&forController) == kResultOk;
    if (accepted != controllerAccepted)
        std::abort();

    const Bytes after = Fuzzing::savedState(*proc);
    if (accepted) {
        if (after != savedAfterLoading(input))
            std::abort();
        ParamValues values{};
        BlobStream again(after);
        if (!readState(&again, values))
            std::abort();
        for (int i = 0; i < kNumParams; ++i)
            if (ctrl->getParamNormalized(static_cast<Vst::ParamID>(i)) != values[static_cast<std::size_t>(i)])
                std::abort();
    } else {
        if (after != before)
            std::abort();
        for (int i = 0; i < kNumParams; ++i)
            if (ctrl->getParamNormalized(static_cast<Vst::ParamID>(i)) != controllerBefore[i])
                std::abort();
    }
    return 0;
}
