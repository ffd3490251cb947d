// SPDX-License-Identifier: GPL-3.0-or-later
// A block: the host's events into points and note-ons, its buffers and
// transport into the processor's ProcessData. Nothing here allocates, locks
// or calls the system.
#include "clap_adapter/host_transport.h"
#include "clap_adapter/param_values.h"
#include "clap_adapter/plugin.h"

#include "processor/host_counts.h"

#include <algorithm>

namespace Sorvik::Clap {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A modulation for every voice and channel: the only kind the parameters
// declare. One for a voice or a key would outlast its note here.
bool forAll(const clap_event_param_mod_t& e) { return e.note_id < 0 && e.port_index < 0 && e.channel < 0 && e.key < 0; }

bool usesDoubles(const clap_audio_buffer_t& buffer) { return buffer.data64 && !buffer.data32; }

void setBus(AudioBusBuffers& bus, const clap_audio_buffer_t& from, bool wide)
{
    bus = AudioBusBuffers{};
    bus.numChannels = static_cast<int32>(from.channel_count);
    if (wide)
        bus.channelBuffers64 = from.data64;
    else
        bus.channelBuffers32 = from.data32;
}

clap_event_header_t outHeader(std::uint16_t type, std::uint32_t size)
{
    return {size, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

// A full output queue drops the event: the host then misses one step of
// the panel's edit, and the next value carries on from there.
void sendGesture(const clap_output_events_t* out, std::uint16_t type, clap_id id)
{
    const clap_event_param_gesture_t e{outHeader(type, sizeof(clap_event_param_gesture_t)), id};
    out->try_push(out, &e.header);
}

void sendValue(const clap_output_events_t* out, clap_id id, double value)
{
    const clap_event_param_value_t e{
        outHeader(CLAP_EVENT_PARAM_VALUE, sizeof(clap_event_param_value_t)), id, nullptr, -1, -1, -1, -1, value};
    out->try_push(out, &e.header);
}

}  // namespace

// The panel's edit becomes the base, as the host's own value would; the
// host is told the value as it takes values (snapped, in its own units).
void Plugin::takePanelEdits(const clap_output_events_t* out)
{
    const bool telling = out && out->try_push;
    const std::uint64_t stale = staleThrough.load(std::memory_order_acquire);
    PanelEdit edit;
    while (panelQueue.pop(edit)) {
        takenSerial = edit.serial;
        switch (edit.kind) {
        case PanelEdit::Kind::Begin:
            if (telling)
                sendGesture(out, CLAP_EVENT_PARAM_GESTURE_BEGIN, edit.tag);
            break;
        case PanelEdit::Kind::Value:
            // Made before a loaded state: the host keeps the gesture, the
            // state keeps its value.
            if (edit.serial <= stale)
                break;
            changes.add(edit.tag, 0, modulation.setBase(edit.tag, edit.value));
            baseChanged = true;
            if (telling)
                sendValue(out, edit.tag, toClapValue(edit.tag, modulation.values()[edit.tag]));
            break;
        case PanelEdit::Kind::End:
            if (telling)
                sendGesture(out, CLAP_EVENT_PARAM_GESTURE_END, edit.tag);
            break;
        }
    }
}

void Plugin::readEvents(const clap_input_events_t* in, std::uint32_t frames)
{
    if (!in || !in->size || !in->get)
        return;
    const auto count = static_cast<std::uint32_t>(
        std::min<std::int64_t>(in->size(in), itemBound(static_cast<std::int64_t>(frames), clapListScale)));
    for (std::uint32_t i = 0; i < count; ++i) {
        const clap_event_header_t* header = in->get(in, i);
        if (!header || header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;
        // A time past the block counts at its last frame.
        const std::uint32_t time = frames == 0 ? 0 : std::min(header->time, frames - 1);
        readEvent(*header, static_cast<std::int32_t>(time));
    }
}

void Plugin::readEvent(const clap_event_header_t& header, std::int32_t offset)
{
    switch (header.type) {
    case CLAP_EVENT_PARAM_VALUE: {
        if (header.size < sizeof(clap_event_param_value_t))
            return;
        const auto& e = reinterpret_cast<const clap_event_param_value_t&>(header);
        if (!isTableTag(e.param_id))
            return;
        changes.add(e.param_id, offset, modulation.setBase(e.param_id, toNormalized(e.param_id, e.value)));
        baseChanged = true;
        return;
    }
    case CLAP_EVENT_PARAM_MOD: {
        if (header.size < sizeof(clap_event_param_mod_t))
            return;
        const auto& e = reinterpret_cast<const clap_event_param_mod_t&>(header);
        if (!isTableTag(e.param_id) || specOf(e.param_id).stepCount != 0 || !forAll(e))
            return;
        changes.add(e.param_id, offset, modulation.setOffset(e.param_id, e.amount));
        return;
    }
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_MIDI:
        noteOn(header, offset);
        return;
    default:
        return;
    }
}

// Note-ons on the one note port, in either dialect, as the Trigger bus's.
void Plugin::noteOn(const clap_event_header_t& header, std::int32_t offset)
{
    if (header.type == CLAP_EVENT_NOTE_ON) {
        if (header.size < sizeof(clap_event_note_t))
            return;
        const auto& e = reinterpret_cast<const clap_event_note_t&>(header);
        const auto velocity = static_cast<float>(e.velocity);
        if (e.port_index == 0 && velocity > 0.0f)
            notes.noteOn(offset, e.channel, e.key, velocity, e.note_id);
        return;
    }
    if (header.size < sizeof(clap_event_midi_t))
        return;
    const auto& e = reinterpret_cast<const clap_event_midi_t&>(header);
    const bool on = (e.data[0] & 0xF0) == 0x90 && e.data[2] > 0;
    if (e.port_index == 0 && on)
        notes.noteOn(offset, static_cast<std::int16_t>(e.data[0] & 0x0F), e.data[1], e.data[2] / 127.0f, -1);
}

// The main output's sample size stands for all (the ports ask for one).
bool Plugin::setBuffers(const clap_process_t& p)
{
    const clap_audio_buffer_t* main = p.audio_outputs_count > 0  ? p.audio_outputs
                                      : p.audio_inputs_count > 0 ? p.audio_inputs
                                                                 : nullptr;
    const bool wide = main && usesDoubles(*main);
    for (std::uint32_t i = 0; i < inputs.size(); ++i)
        if (i < p.audio_inputs_count && p.audio_inputs)
            setBus(inputs[i], p.audio_inputs[i], wide);
    if (p.audio_outputs_count > 0 && p.audio_outputs)
        setBus(output, p.audio_outputs[0], wide);
    return wide;
}

void Plugin::runProcessor(const clap_process_t* p, std::uint32_t frames)
{
    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = static_cast<int32>(std::min<std::uint32_t>(frames, 1u << 30));
    data.inputParameterChanges = &changes;
    meterOut.clear();
    data.outputParameterChanges = &meterOut;
    data.inputEvents = notes.empty() ? nullptr : &notes;
    if (p) {
        data.symbolicSampleSize = setBuffers(*p) ? kSample64 : kSample32;
        // A side-chain switched off is absent, whatever buffer the host
        // hands over for it.
        const std::uint32_t ports = sideChainOn ? 2 : 1;
        data.numInputs =
            p->audio_inputs ? static_cast<int32>(std::min<std::uint32_t>(p->audio_inputs_count, ports)) : 0;
        data.inputs = inputs.data();
        data.numOutputs = p->audio_outputs && p->audio_outputs_count > 0 ? 1 : 0;
        data.outputs = &output;
        toProcessContext(p->transport, sampleRate, p->steady_time, context);
        data.processContext = &context;
    }
    processor->process(data);
    if (p && data.numOutputs > 0)
        p->audio_outputs[0].constant_mask = 0;
    if (meterOut.has())
        meter.store(meterOut.value(), std::memory_order_relaxed);
    if (baseChanged || base.publishPending()) {
        base.publish(modulation.values());
        baseChanged = false;
    }
    // After the values it changed are published: the main thread that reads
    // this finds them there.
    handedOn.store(takenSerial, std::memory_order_release);
}

}  // namespace Sorvik::Clap
