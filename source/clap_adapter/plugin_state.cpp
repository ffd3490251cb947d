// SPDX-License-Identifier: GPL-3.0-or-later
// The state extension: the processor's and the controller's blobs in one
// stream (state_stream.h). The processor blob holds the base values, never
// the host's modulation.
#include "clap_adapter/plugin.h"
#include "clap_adapter/state_stream.h"
#include "params/state.h"

#include "public.sdk/source/common/memorystream.h"

#include <cassert>

namespace Sorvik::Clap {

using namespace Steinberg;

namespace {

Bytes bytesOf(const MemoryStream& stream)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream.getData());
    return Bytes(data, data + stream.getSize());
}

// A read-only stream over `bytes`, which must outlive it.
IPtr<MemoryStream> streamOver(Bytes& bytes)
{
    return owned(new MemoryStream(bytes.data(), static_cast<TSize>(bytes.size())));
}

}  // namespace

bool Plugin::save(const clap_ostream_t* stream, bool withLook)
{
    assert(threads.main());
    IPtr<MemoryStream> processorBlob = owned(new MemoryStream());
    IPtr<MemoryStream> controllerBlob = owned(new MemoryStream());
    if (!writeState(processorBlob, base.current()) || controller->getState(controllerBlob) != kResultOk)
        return false;
    return writeAll(stream, packState({bytesOf(*processorBlob), withLook ? bytesOf(*controllerBlob) : Bytes{}}));
}

// Both blobs are read through before either owner gets one, so a stream
// with a bad blob changes nothing.
bool Plugin::load(const clap_istream_t* stream, bool withLook)
{
    assert(threads.main());
    auto blobs = readStateStream(stream);
    if (blobs && !withLook)
        blobs->controller.clear();
    return blobs && loadBlobs(*blobs);
}

// A state without a controller blob (a preset file may have none) keeps
// the look.
bool Plugin::loadBlobs(StateBlobs& blobs)
{
    ParamValues values = Mini::defaults();
    std::int32_t appearance = controller->appearance;
    const bool withLook = !blobs.controller.empty();
    if (!readState(streamOver(blobs.processor), values) ||
        (withLook && readAppearance(streamOver(blobs.controller), appearance) == AppearanceRead::Rejected))
        return false;
    processor->setState(streamOver(blobs.processor));
    controller->setComponentState(streamOver(blobs.processor));
    if (withLook)
        controller->setState(streamOver(blobs.controller));
    // Posted after the mark, so the block that takes these values drops
    // the panel's older edits too.
    staleThrough.store(panelEdits.lastQueued(), std::memory_order_release);
    base.post(values);
    // The host reads the values anew, for its own controls and automation.
    if (hostParams && hostParams->rescan)
        hostParams->rescan(host, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

}  // namespace Sorvik::Clap
