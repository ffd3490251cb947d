// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of process() per stereo frame, next to a loop that only copies the same
// input to the same outputs and to the literal per-sample formulas, all in one
// run, so the ratios hold even on a busy machine.
//
//   build/linux/bench/process_bench
//   build/linux/bench/process_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   build/linux/bench/process_bench --benchmark_filter='copy|literal|/256'
//   build/linux/bench/process_bench --sse2   (the baseline path on an AVX2 machine)
//
// After the usual table comes one of ratios: each case's ns per frame as a
// multiple of the copy of the same sample size and block length, and of the
// copy of 4096-frame blocks (which no longer fit the first-level cache, so
// that copy runs about three times slower per frame than in short blocks),
// the literal formulas' cost divided by it, its cost at this block length
// over its cost at 4096 frames, the 32-bit cost over the 64-bit one, and for
// the cases that keep the stereo image (NAME_balance, NAME_dual) their cost
// over the sum's at the same settings (NAME), its cost over the LFO's at its
// defaults (x lfo) and over the floor's, a vectorised panner that does
// only what every panner must (x floor). With repetitions
// the medians are used; interleaving the repetitions at random spreads a
// neighbour's load over all cases alike instead of over a few.
#include "floor_panner.h"
#include "processor/processor.h"
#include "simd/vector_level.h"
#include "support/reference_path.h"

#include "public.sdk/source/vst/hosting/eventlist.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Sorvik::Processor;

constexpr double manual = 0.0, lfo = 0.5, external = 1.0;
constexpr double sampleRate = 48000.0;

enum class Automation {
    Steady,        // nothing moves but the oscillator and the position
    PanPoint,      // a Pan point in the middle of every block
    DepthPoint,    // a Depth point in every block
    RatePoint,     // a Rate point in every block
    ContourPoint,  // a Contour point in every block: the exponent glides
    AllPoints,     // all seven continuous parameters in every block
};

struct Setting {
    const char* name;
    double mode;
    double contour;  // 1/6 is the default, exponent 0.5
    Automation automation;
    bool tempo = false;  // Sync Tempo at 1/4, the host playing at 120 BPM
    double phase = 0.0;  // normalized: 0.25 is 90 degrees
    double smooth = 0.0;
    double mix = 1.0;
    bool notes = false;   // Retrigger at Note, a note-on in the middle of every block
    double stereo = 0.0;  // normalized: 0 Sum, 0.5 Balance, 1 Dual
    double width = 1.0;
    double random = 0.0;
};

template <typename Sample>
struct Rig {
    Rig(int frames, const Setting& setting)
        : inL(static_cast<std::size_t>(frames)), inR(inL.size()), sc(inL.size()), outL(inL.size()), outR(inL.size())
    {
        for (std::size_t k = 0; k < inL.size(); ++k) {
            inL[k] = static_cast<Sample>(std::sin(0.01 * static_cast<double>(k)));
            inR[k] = static_cast<Sample>(std::cos(0.013 * static_cast<double>(k)));
            sc[k] = static_cast<Sample>(std::sin(0.001 * static_cast<double>(k)));
        }
        proc = owned(new Processor());
        proc->initialize(nullptr);
        ProcessSetup setup{kRealtime, std::is_same_v<Sample, float> ? kSample32 : kSample64, 4096, sampleRate};
        proc->setupProcessing(setup);
        proc->setActive(true);
        proc->setProcessing(true);

        in[0] = inL.data();
        in[1] = inR.data();
        side[0] = sc.data();
        out[0] = outL.data();
        out[1] = outR.data();
        buses[0].numChannels = 2;
        buses[1].numChannels = 1;
        buses[2].numChannels = 2;
        channels(buses[0], in);
        channels(buses[1], side);
        channels(buses[2], out);
        data.symbolicSampleSize = setup.symbolicSampleSize;
        data.numSamples = frames;
        data.numInputs = 2;
        data.inputs = buses;
        data.numOutputs = 1;
        data.outputs = &buses[2];
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &meter;

        setPoint(Sorvik::Mode, 0, setting.mode);
        setPoint(Sorvik::Contour, 0, setting.contour);
        setPoint(Sorvik::Phase, 0, setting.phase);
        setPoint(Sorvik::Smooth, 0, setting.smooth);
        setPoint(Sorvik::Mix, 0, setting.mix);
        setPoint(Sorvik::Stereo, 0, setting.stereo);
        setPoint(Sorvik::Width, 0, setting.width);
        setPoint(Sorvik::Random, 0, setting.random);
        if (setting.notes) {
            setPoint(Sorvik::Retrigger, 0, 1.0);
            proc->activateBus(kEvent, kInput, 0, true);
            Event e{};
            e.type = Event::kNoteOnEvent;
            e.sampleOffset = frames / 2;
            e.noteOn.velocity = 1.0f;
            events.addEvent(e);
            data.inputEvents = &events;
        }
        if (setting.tempo) {
            setPoint(Sorvik::Sync, 0, 1.0);
            setPoint(Sorvik::Note, 0, 9.0 / 17.0);  // 1/4
            context.state =
                ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
            context.tempo = 120.0;
            context.sampleRate = sampleRate;
            data.processContext = &context;
        }
        // Past the glides and the slew: they stall after about 8000 samples.
        for (int done = 0; done < 60000; done += frames)
            run();
    }
    ~Rig()
    {
        proc->setProcessing(false);
        proc->setActive(false);
        proc->terminate();
    }

    static void channels(AudioBusBuffers& bus, float** c) { bus.channelBuffers32 = c; }
    static void channels(AudioBusBuffers& bus, double** c) { bus.channelBuffers64 = c; }

    void setPoint(ParamID tag, int32 offset, double value)
    {
        int32 index = 0;
        changes.addParameterData(tag, index)->addPoint(offset, value, index);
    }

    void run()
    {
        proc->process(data);
        changes.clearQueue();
        meter.clearQueue();
        // The song moves on, as a host counts it: from the frame index. Only
        // where a context is sent, so the cases without one time the plug-in
        // alone, as before tempo sync.
        if (data.processContext) {
            framesDone += data.numSamples;
            context.projectTimeMusic = static_cast<double>(framesDone) * context.tempo / (60.0 * sampleRate);
        }
    }

    std::vector<Sample> inL, inR, sc, outL, outR;
    Sample* in[2];
    Sample* side[1];
    Sample* out[2];
    AudioBusBuffers buses[3];
    ProcessData data;
    ParameterChanges changes{8};
    EventList events{1};
    ParameterChanges meter{1};
    ProcessContext context{};
    std::int64_t framesDone = 0;
    IPtr<Processor> proc;
};

void perFrame(benchmark::State& state, int frames)
{
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Sample>
void process(benchmark::State& state, Setting setting)
{
    const auto frames = static_cast<int>(state.range(0));
    Rig<Sample> rig(frames, setting);
    double v = 0.3;  // swept between 0.3 and 0.6, so every point moves a glide
    for (auto _ : state) {
        v = v > 0.6 ? 0.3 : v + 0.01;
        switch (setting.automation) {
        case Automation::Steady:
            break;
        case Automation::PanPoint:
            rig.setPoint(Sorvik::Pan, frames / 2, v);
            break;
        case Automation::DepthPoint:
            rig.setPoint(Sorvik::Depth, frames / 2, v);
            break;
        case Automation::RatePoint:
            rig.setPoint(Sorvik::Rate, frames / 2, v);
            break;
        case Automation::ContourPoint:
            rig.setPoint(Sorvik::Contour, frames / 2, v);
            break;
        case Automation::AllPoints:
            for (ParamID tag = Sorvik::Rate; tag <= Sorvik::Slew; ++tag)
                rig.setPoint(tag, frames / 2, v);
            break;
        }
        rig.run();
        benchmark::DoNotOptimize(rig.outL.data());
        benchmark::ClobberMemory();
    }
    perFrame(state, frames);
}

template <typename Sample>
void copyBaseline(benchmark::State& state)
{
    const auto frames = static_cast<std::size_t>(state.range(0));
    Rig<Sample> rig(static_cast<int>(frames), {"copy", lfo, 1.0 / 6.0, Automation::Steady});
    for (auto _ : state) {
        std::memcpy(rig.outL.data(), rig.inL.data(), frames * sizeof(Sample));
        std::memcpy(rig.outR.data(), rig.inR.data(), frames * sizeof(Sample));
        benchmark::DoNotOptimize(rig.outL.data());
        benchmark::ClobberMemory();
    }
    perFrame(state, static_cast<int>(frames));
}

// The floor: a vectorised panner that does per frame only what any must.
template <typename Sample>
void floorPanner(benchmark::State& state)
{
    const auto frames = static_cast<int>(state.range(0));
    Rig<Sample> rig(frames, {"floor", lfo, 1.0 / 6.0, Automation::Steady});
    Sorvik::Bench::FloorPanner panner;
    for (auto _ : state) {
        Sorvik::Bench::floorPan(panner, rig.inL.data(), rig.inR.data(), rig.outL.data(), rig.outR.data(), frames);
        benchmark::DoNotOptimize(rig.outL.data());
        benchmark::ClobberMemory();
    }
    perFrame(state, frames);
}

// The literal formulas at the default settings (LFO, Triangle, exponent 0.5).
void literalFormulas(benchmark::State& state)
{
    const auto frames = static_cast<std::size_t>(state.range(0));
    Rig<double> rig(static_cast<int>(frames), {"literal", lfo, 1.0 / 6.0, Automation::Steady});
    Sorvik::Testing::ReferencePath ref;
    ref.setupProcessing(sampleRate);
    for (auto _ : state) {
        for (std::size_t k = 0; k < frames; ++k) {
            const auto f = ref.step(rig.inL[k], rig.inR[k], rig.sc[k]);
            rig.outL[k] = f.left;
            rig.outR[k] = f.right;
        }
        benchmark::DoNotOptimize(rig.outL.data());
        benchmark::ClobberMemory();
    }
    perFrame(state, static_cast<int>(frames));
}

const Setting settings[] = {
    {"manual", manual, 1.0 / 6.0, Automation::Steady},
    {"lfo", lfo, 1.0 / 6.0, Automation::Steady},
    {"external", external, 1.0 / 6.0, Automation::Steady},
    {"lfo_e0.7", lfo, 0.3, Automation::Steady},
    {"lfo_e1.75", lfo, 1.0, Automation::Steady},
    {"external_e0.7", external, 0.3, Automation::Steady},
    {"manual_pan_point", manual, 1.0 / 6.0, Automation::PanPoint},
    {"lfo_pan_point", lfo, 1.0 / 6.0, Automation::PanPoint},
    {"lfo_depth_point", lfo, 1.0 / 6.0, Automation::DepthPoint},
    {"lfo_rate_point", lfo, 1.0 / 6.0, Automation::RatePoint},
    {"lfo_contour_point", lfo, 1.0 / 6.0, Automation::ContourPoint},
    {"lfo_all_points", lfo, 1.0 / 6.0, Automation::AllPoints},
    {"lfo_phase90", lfo, 1.0 / 6.0, Automation::Steady, false, 0.25},
    {"lfo_tempo", lfo, 1.0 / 6.0, Automation::Steady, true},
    {"lfo_tempo_phase90", lfo, 1.0 / 6.0, Automation::Steady, true, 0.25},
    {"lfo_tempo_pan_point", lfo, 1.0 / 6.0, Automation::PanPoint, true},
    {"lfo_tempo_all_points", lfo, 1.0 / 6.0, Automation::AllPoints, true, 0.25},
    {"lfo_smooth", lfo, 1.0 / 6.0, Automation::Steady, false, 0.0, 0.5},
    {"lfo_smooth100", lfo, 1.0 / 6.0, Automation::Steady, false, 0.0, 1.0},
    {"lfo_mix", lfo, 1.0 / 6.0, Automation::Steady, false, 0.0, 0.0, 0.5},
    {"lfo_note", lfo, 1.0 / 6.0, Automation::Steady, false, 0.0, 0.0, 1.0, true},
    {"lfo_tempo_note", lfo, 1.0 / 6.0, Automation::Steady, true, 0.0, 0.0, 1.0, true},
    // Everything in use at once: Smooth, Mix, Dual and Random at Tempo.
    {"lfo_tempo_all_modes", lfo, 1.0 / 6.0, Automation::Steady, true, 0.0, 1.0, 0.5, false, 1.0, 0.6, 1.0},
    {"lfo_random100", lfo, 1.0 / 6.0, Automation::Steady, false, 0.0, 0.0, 1.0, false, 0.0, 1.0, 1.0},
    {"lfo_random50", lfo, 1.0 / 6.0, Automation::Steady, false, 0.0, 0.0, 1.0, false, 0.0, 1.0, 0.5},
    {"lfo_random100_smooth", lfo, 1.0 / 6.0, Automation::Steady, false, 0.0, 0.5, 1.0, false, 0.0, 1.0, 1.0},
    {"lfo_random100_tempo", lfo, 1.0 / 6.0, Automation::Steady, true, 0.0, 0.0, 1.0, false, 0.0, 1.0, 1.0},
};

// The settings that run again with the stereo image kept, as
// NAME_balance and NAME_dual (Width 60 %, so that the channels' positions
// differ and neither reaches an edge at the centre).
const char* const imageSettings[] = {
    "manual",           "lfo",           "external",          "lfo_e0.7",       "lfo_e1.75", "external_e0.7",
    "manual_pan_point", "lfo_pan_point", "lfo_contour_point", "lfo_all_points", "lfo_tempo", "lfo_mix"};

void registerAll()
{
    const auto blocks = [](benchmark::internal::Benchmark* b) { b->Arg(32)->Arg(256)->Arg(4096); };
    blocks(benchmark::RegisterBenchmark("copy64", copyBaseline<double>));
    blocks(benchmark::RegisterBenchmark("copy32", copyBaseline<float>));
    benchmark::RegisterBenchmark("literal64", literalFormulas)->Arg(256);
    blocks(benchmark::RegisterBenchmark("floor64", floorPanner<double>));
    blocks(benchmark::RegisterBenchmark("floor32", floorPanner<float>));
    const auto add = [&](const std::string& name, const Setting& s) {
        blocks(benchmark::RegisterBenchmark(("process64/" + name).c_str(), process<double>, s));
        blocks(benchmark::RegisterBenchmark(("process32/" + name).c_str(), process<float>, s));
    };
    for (const Setting& s : settings)
        add(s.name, s);
    for (const Setting& s : settings) {
        if (std::find_if(std::begin(imageSettings), std::end(imageSettings),
                         [&](const char* n) { return std::strcmp(n, s.name) == 0; }) == std::end(imageSettings))
            continue;
        Setting balance = s, dual = s;
        balance.stereo = 0.5;
        dual.stereo = 1.0;
        dual.width = 0.6;
        add(std::string(s.name) + "_balance", balance);
        add(std::string(s.name) + "_dual", dual);
    }
}

// A stereo image case's sum: the same setting's name without the suffix.
std::string sumOf(const std::string& name)
{
    for (const char* suffix : {"_balance", "_dual"}) {
        const std::string tail(suffix);
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            return name.substr(0, name.size() - tail.size());
    }
    return {};
}

// The usual table, then the ratios between the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("ns_per_frame");
            if (run.error_occurred || counter == run.counters.end())
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                nsPerFrame[run.run_name.function_name + "/" + run.run_name.args] = counter->second.value * 1e9;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %7s %9s %8s %10s %9s %7s %7s %7s %7s %7s\n", "case", "frames", "ns/frame", "x copy",
                    "x copy4096", "literal/", "/4096", "32/64", "x sum", "x lfo", "x floor");
        for (const auto& [key, ns] : nsPerFrame) {
            const std::size_t slash = key.rfind('/');
            const std::string name = key.substr(0, slash), frames = key.substr(slash + 1);
            if (name.rfind("process", 0) != 0 && name.rfind("floor", 0) != 0)
                continue;
            const bool floor = name.rfind("floor", 0) == 0;
            const std::string bits = name.substr(floor ? 5 : 7, 2);
            const std::string what = floor ? std::string() : name.substr(name.find('/') + 1);
            const std::string sum = sumOf(name);
            std::printf("%-34s %7s %9.3f %8s %10s %9s %7s %7s %7s %7s %7s\n", name.c_str(), frames.c_str(), ns,
                        ratio(ns, "copy" + bits + "/" + frames).c_str(), ratio(ns, "copy" + bits + "/4096").c_str(),
                        inverse(ns, "literal64/256").c_str(), ratio(ns, name + "/4096").c_str(),
                        bits == "32" && !floor ? ratio(ns, "process64/" + what + "/" + frames).c_str() : "",
                        sum.empty() ? "" : ratio(ns, sum + "/" + frames).c_str(),
                        floor ? "" : ratio(ns, "process" + bits + "/lfo/" + frames).c_str(),
                        ratio(ns, "floor" + bits + "/" + frames).c_str());
        }
    }

private:
    std::string ratio(double ns, const std::string& of) const
    {
        const auto it = nsPerFrame.find(of);
        return it == nsPerFrame.end() ? "" : format(ns / it->second);
    }
    std::string inverse(double ns, const std::string& of) const
    {
        const auto it = nsPerFrame.find(of);
        return it == nsPerFrame.end() ? "" : format(it->second / ns);
    }
    static std::string format(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }

    std::map<std::string, double> nsPerFrame;
};

}  // namespace

int main(int argc, char** argv)
{
    // --sse2: run the processor as on a machine without AVX2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sse2") == 0)
            Sorvik::Simd::limitVectorLevel(Sorvik::Simd::VectorLevel::Sse2);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
