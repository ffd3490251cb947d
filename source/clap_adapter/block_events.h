// SPDX-License-Identifier: GPL-3.0-or-later
// One block of a CLAP host's events as the processor reads a VST 3 host's:
// a queue of points a parameter, in the order the parameters first appear,
// and the Trigger note-ons. The storage is sized on the main thread
// (reserve); filling and reading it in process() allocates nothing.
#pragma once

#include "params/params.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Sorvik::Clap {

// The points of one parameter in one block, in sample order.
class PointQueue final : public Steinberg::Vst::IParamValueQueue {
public:
    struct Point {
        std::int32_t offset;
        double value;
    };

    void reserve(std::size_t capacity) { points.assign(capacity < 1 ? 1 : capacity, Point{}); }
    void start(Steinberg::Vst::ParamID tag)
    {
        id = tag;
        count = 0;
    }
    bool empty() const { return count == 0; }
    // A point at or before the last one's offset replaces its value (the
    // last value at a sample is the one that counts); a full queue keeps
    // only the latest value in its last point.
    void push(std::int32_t offset, double value);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return count; }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                           Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }  // owned by BlockChanges
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Point> points;
    Steinberg::int32 count = 0;
    Steinberg::Vst::ParamID id = 0;
};

// The parameter points of one block, one queue a table tag.
class BlockChanges final : public Steinberg::Vst::IParameterChanges {
public:
    // Room for `pointsPerQueue` distinct offsets a parameter: one a frame of
    // the longest block the host announced.
    void reserve(std::size_t pointsPerQueue);
    void clear();
    bool empty() const { return used == 0; }
    // Tags outside the table are not taken.
    void add(std::uint32_t tag, std::int32_t offset, double value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return used; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                  Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }  // owned by the plug-in
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::array<PointQueue, kNumParams> queues;
    std::array<std::uint32_t, kNumParams> order{};  // tags in order of first appearance
    Steinberg::int32 used = 0;
};

// The block's note-ons, as the Trigger bus delivers them.
class TriggerList final : public Steinberg::Vst::IEventList {
public:
    void reserve(std::size_t capacity) { events.assign(capacity < 1 ? 1 : capacity, Steinberg::Vst::Event{}); }
    void clear() { count = 0; }
    bool empty() const { return count == 0; }
    // Notes at one frame restart the oscillator once, so a second one there
    // (or one out of order) adds nothing; a full list takes no more.
    void noteOn(std::int32_t offset, std::int16_t channel, std::int16_t key, float velocity, std::int32_t noteId);

    Steinberg::int32 PLUGIN_API getEventCount() override { return count; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }  // owned by the plug-in
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> events;
    Steinberg::int32 count = 0;
};

// Where the processor reports the meter: the last value of a block.
class MeterChanges final : public Steinberg::Vst::IParameterChanges, public Steinberg::Vst::IParamValueQueue {
public:
    void clear() { taken = false; }
    bool has() const { return taken; }
    double value() const { return last; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return taken ? 1 : 0; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& tag,
                                                                  Steinberg::int32& index) override;
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return ControlMeter; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return taken ? 1 : 0; }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }  // owned by the plug-in
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    bool taken = false;
    Steinberg::int32 offset = 0;
    double last = Mini::meterDefault;
};

}  // namespace Sorvik::Clap
