// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/block_events.h"

namespace Sorvik::Clap {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
// The plug-in hands these objects to its own processor only, which never
// asks them for another interface.
tresult noInterface(void** obj)
{
    *obj = nullptr;
    return kNoInterface;
}
}  // namespace

void PointQueue::push(std::int32_t offset, double value)
{
    if (count > 0 && offset <= points[static_cast<std::size_t>(count - 1)].offset) {
        points[static_cast<std::size_t>(count - 1)].value = value;
        return;
    }
    if (static_cast<std::size_t>(count) == points.size()) {
        points[static_cast<std::size_t>(count - 1)] = {offset, value};
        return;
    }
    points[static_cast<std::size_t>(count++)] = {offset, value};
}

tresult PLUGIN_API PointQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    sampleOffset = points[static_cast<std::size_t>(index)].offset;
    value = points[static_cast<std::size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API PointQueue::addPoint(int32, ParamValue, int32& index)
{
    index = -1;
    return kResultFalse;
}

tresult PLUGIN_API PointQueue::queryInterface(const TUID, void** obj) { return noInterface(obj); }

void BlockChanges::reserve(std::size_t pointsPerQueue)
{
    for (PointQueue& q : queues)
        q.reserve(pointsPerQueue);
    clear();
}

void BlockChanges::clear()
{
    for (int32 i = 0; i < used; ++i)
        queues[order[static_cast<std::size_t>(i)]].start(order[static_cast<std::size_t>(i)]);
    used = 0;
}

void BlockChanges::add(std::uint32_t tag, std::int32_t offset, double value)
{
    if (!isTableTag(tag))
        return;
    PointQueue& q = queues[tag];
    if (q.empty()) {
        q.start(tag);
        order[static_cast<std::size_t>(used++)] = tag;
    }
    q.push(offset, value);
}

IParamValueQueue* PLUGIN_API BlockChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= used)
        return nullptr;
    return &queues[order[static_cast<std::size_t>(index)]];
}

IParamValueQueue* PLUGIN_API BlockChanges::addParameterData(const ParamID&, int32& index)
{
    index = -1;
    return nullptr;
}

tresult PLUGIN_API BlockChanges::queryInterface(const TUID, void** obj) { return noInterface(obj); }

void TriggerList::noteOn(std::int32_t offset, std::int16_t channel, std::int16_t key, float velocity,
                         std::int32_t noteId)
{
    if (count > 0 && offset <= events[static_cast<std::size_t>(count - 1)].sampleOffset)
        return;
    if (static_cast<std::size_t>(count) == events.size())
        return;
    Event& e = events[static_cast<std::size_t>(count++)];
    e = Event{};
    e.busIndex = 0;
    e.sampleOffset = offset;
    e.type = Event::kNoteOnEvent;
    e.noteOn.channel = channel;
    e.noteOn.pitch = key;
    e.noteOn.velocity = velocity;
    e.noteOn.noteId = noteId;
}

tresult PLUGIN_API TriggerList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    e = events[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API TriggerList::queryInterface(const TUID, void** obj) { return noInterface(obj); }

IParamValueQueue* PLUGIN_API MeterChanges::getParameterData(int32 index)
{
    return taken && index == 0 ? this : nullptr;
}

IParamValueQueue* PLUGIN_API MeterChanges::addParameterData(const ParamID& tag, int32& index)
{
    index = tag == ControlMeter ? 0 : -1;
    return tag == ControlMeter ? this : nullptr;
}

tresult PLUGIN_API MeterChanges::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (!taken || index != 0)
        return kResultFalse;
    sampleOffset = offset;
    value = last;
    return kResultOk;
}

tresult PLUGIN_API MeterChanges::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    offset = sampleOffset;
    last = value;
    taken = true;
    index = 0;
    return kResultOk;
}

tresult PLUGIN_API MeterChanges::queryInterface(const TUID, void** obj) { return noInterface(obj); }

}  // namespace Sorvik::Clap
