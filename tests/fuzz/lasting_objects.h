// SPDX-License-Identifier: GPL-3.0-or-later
// What several fuzz targets feed: one initialized processor and one
// initialized controller, made on the first input and kept for the whole run
// (so a fault that needs the state an earlier input left is found too), and
// the state either of them saves now.
#pragma once

#include "controller/controller.h"
#include "processor/processor.h"
#include "support/streams.h"

#include <cstdlib>

namespace Sorvik::Fuzzing {

inline Processor& lastingProcessor()
{
    static Processor* proc = [] {
        auto* p = new Processor();
        p->initialize(nullptr);
        return p;
    }();
    return *proc;
}

inline Controller& lastingController()
{
    static Controller* ctrl = [] {
        auto* c = new Controller();
        c->initialize(nullptr);
        return c;
    }();
    return *ctrl;
}

// The state `object` saves; a refusal to save is a finding.
template <typename Object>
Testing::Bytes savedState(Object& object)
{
    Testing::BlobStream out;
    if (object.getState(&out) != Steinberg::kResultOk)
        std::abort();
    return out.bytes();
}

}  // namespace Sorvik::Fuzzing
