// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/clap_instance.h"

#include "clap_adapter/clap_1_2.h"

#include <algorithm>
#include <cstring>

namespace Sorvik::ClapHost {

namespace {

// The host's streams hand over a few bytes at a time, as hosts that stream
// from disk do, so the plug-in's loops over short reads and writes run.
constexpr std::uint64_t chunk = 7;

struct ReadCursor {
    const Bytes* bytes;
    std::size_t at = 0;
};

std::int64_t readSome(const clap_istream_t* s, void* buffer, std::uint64_t size)
{
    auto& c = *static_cast<ReadCursor*>(s->ctx);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>({size, chunk, c.bytes->size() - c.at}));
    if (n > 0)
        std::memcpy(buffer, c.bytes->data() + c.at, n);
    c.at += n;
    return static_cast<std::int64_t>(n);
}

std::int64_t writeSome(const clap_ostream_t* s, const void* buffer, std::uint64_t size)
{
    auto& out = *static_cast<Bytes*>(s->ctx);
    const auto n = static_cast<std::size_t>(std::min(size, chunk));
    const auto* from = static_cast<const std::uint8_t*>(buffer);
    out.insert(out.end(), from, from + n);
    return static_cast<std::int64_t>(n);
}

template <typename Sample>
void setData(clap_audio_buffer_t& b, Sample** channels)
{
    if constexpr (sizeof(Sample) == sizeof(double))
        b.data64 = channels;
    else
        b.data32 = channels;
}

}  // namespace

ClapInstance::ClapInstance(const ClapModule& module)
{
    const clap_plugin_factory_t* factory = module.factory();
    if (!factory)
        return;
    const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
    instance = d ? factory->create_plugin(factory, testHost(), d->id) : nullptr;
    if (instance && !instance->init(instance)) {
        instance->destroy(instance);
        instance = nullptr;
    }
}

ClapInstance::~ClapInstance()
{
    if (instance) {
        instance->stop_processing(instance);
        instance->deactivate(instance);
        instance->destroy(instance);
    }
}

void ClapInstance::destroy()
{
    instance->destroy(instance);
    instance = nullptr;
}

bool ClapInstance::activate(double rate, std::uint32_t maxFrames)
{
    return instance->activate(instance, rate, 1, maxFrames);
}

template <typename Sample>
clap_process_status ClapInstance::process(BlockAudio<Sample>& audio, InputEvents* events,
                                          const clap_event_transport_t* transport)
{
    const auto frames = static_cast<std::uint32_t>(audio.outL.size());
    Sample* in[2] = {audio.inL.data(), audio.inR.data()};
    Sample* side[1] = {audio.side.data()};
    Sample* out[2] = {audio.outL.data(), audio.outR.data()};
    clap_audio_buffer_t inputs[2]{};
    inputs[0].channel_count = 2;
    setData(inputs[0], in);
    inputs[1].channel_count = 1;
    setData(inputs[1], side);
    clap_audio_buffer_t output{};
    output.channel_count = 2;
    setData(output, out);
    clap_output_events_t sink{nullptr, [](const clap_output_events_t*, const clap_event_header_t*) { return true; }};

    clap_process_t p{};
    p.steady_time = steadyTime;
    p.frames_count = frames;
    p.transport = transport;
    p.audio_inputs = inputs;
    p.audio_inputs_count = audio.side.empty() ? 1 : 2;
    p.audio_outputs = &output;
    p.audio_outputs_count = 1;
    static InputEvents none;
    p.in_events = events ? events->list() : none.list();
    p.out_events = recorder ? recorder->queue() : &sink;
    steadyTime += frames;
    return instance->process(instance, &p);
}

template clap_process_status ClapInstance::process(BlockAudio<float>&, InputEvents*, const clap_event_transport_t*);
template clap_process_status ClapInstance::process(BlockAudio<double>&, InputEvents*, const clap_event_transport_t*);

std::optional<double> ClapInstance::value(clap_id id) const
{
    const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    double v = 0.0;
    if (!params || !params->get_value(instance, id, &v))
        return std::nullopt;
    return v;
}

void ClapInstance::flush(InputEvents& events)
{
    const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    clap_output_events_t sink{nullptr, [](const clap_output_events_t*, const clap_event_header_t*) { return true; }};
    params->flush(instance, events.list(), recorder ? recorder->queue() : &sink);
}

std::optional<Bytes> ClapInstance::save() const
{
    const auto* state = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    Bytes bytes;
    const clap_ostream_t stream{&bytes, writeSome};
    if (!state || !state->save(instance, &stream))
        return std::nullopt;
    return bytes;
}

bool ClapInstance::load(const Bytes& bytes) const
{
    const auto* state = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    ReadCursor cursor{&bytes};
    const clap_istream_t stream{&cursor, readSome};
    return state && state->load(instance, &stream);
}

std::optional<Bytes> ClapInstance::save(std::uint32_t context) const
{
    const auto* state = extension<clap_plugin_state_context_t>("clap.state-context/2");
    Bytes bytes;
    const clap_ostream_t stream{&bytes, writeSome};
    if (!state || !state->save(instance, &stream, context))
        return std::nullopt;
    return bytes;
}

bool ClapInstance::load(const Bytes& bytes, std::uint32_t context) const
{
    const auto* state = extension<clap_plugin_state_context_t>("clap.state-context/2");
    ReadCursor cursor{&bytes};
    const clap_istream_t stream{&cursor, readSome};
    return state && state->load(instance, &stream, context);
}

}  // namespace Sorvik::ClapHost
