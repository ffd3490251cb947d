// Cost of process() per stereo frame, next to a loop that only copies the same
// input to the same outputs, and to the literal per-sample formulas.
//
//   build/linux/bench/process_bench --benchmark_counters_tabular=true
//
// "ns_per_frame" is the figure to compare; divide by the copy baseline's for
// the ratio.
#include "processor/processor.h"
#include "support/reference_path.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Sorvik::Processor;

enum class Automation { Steady, PointEachBlock };

template <typename Sample>
struct Rig {
    explicit Rig(int frames, double mode)
        : inL(static_cast<std::size_t>(frames)), inR(inL.size()), sc(inL.size()), outL(inL.size()), outR(inL.size())
    {
        for (std::size_t k = 0; k < inL.size(); ++k) {
            inL[k] = static_cast<Sample>(std::sin(0.01 * static_cast<double>(k)));
            inR[k] = static_cast<Sample>(std::cos(0.013 * static_cast<double>(k)));
            sc[k] = static_cast<Sample>(std::sin(0.001 * static_cast<double>(k)));
        }
        proc = owned(new Processor());
        proc->initialize(nullptr);
        ProcessSetup setup{kRealtime, std::is_same_v<Sample, float> ? kSample32 : kSample64, 4096, 48000.0};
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

        setPoint(Sorvik::Mode, 0, mode);
        run();
        for (int i = 0; i < 200; ++i)  // past the glides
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
    }

    std::vector<Sample> inL, inR, sc, outL, outR;
    Sample* in[2];
    Sample* side[1];
    Sample* out[2];
    AudioBusBuffers buses[3];
    ProcessData data;
    ParameterChanges changes{4};
    ParameterChanges meter{1};
    IPtr<Processor> proc;
};

void perFrame(benchmark::State& state, int frames)
{
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Sample>
void BM_Process(benchmark::State& state, double mode, Automation automation)
{
    const auto frames = static_cast<int>(state.range(0));
    Rig<Sample> rig(frames, mode);
    double pan = 0.3;
    for (auto _ : state) {
        if (automation == Automation::PointEachBlock) {
            pan = pan > 0.6 ? 0.3 : pan + 0.01;
            rig.setPoint(Sorvik::Pan, frames / 2, pan);
        }
        rig.run();
        benchmark::DoNotOptimize(rig.outL.data());
        benchmark::ClobberMemory();
    }
    perFrame(state, frames);
}

template <typename Sample>
void BM_CopyBaseline(benchmark::State& state)
{
    const auto frames = static_cast<std::size_t>(state.range(0));
    Rig<Sample> rig(static_cast<int>(frames), 0.5);
    for (auto _ : state) {
        std::memcpy(rig.outL.data(), rig.inL.data(), frames * sizeof(Sample));
        std::memcpy(rig.outR.data(), rig.inR.data(), frames * sizeof(Sample));
        benchmark::DoNotOptimize(rig.outL.data());
        benchmark::ClobberMemory();
    }
    perFrame(state, static_cast<int>(frames));
}

void BM_LiteralFormulas(benchmark::State& state)
{
    const auto frames = static_cast<std::size_t>(state.range(0));
    Rig<double> rig(static_cast<int>(frames), 0.5);
    Sorvik::Testing::ReferencePath ref;
    ref.setupProcessing(48000.0);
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

constexpr double manual = 0.0, lfo = 0.5, external = 1.0;

void BM_Process64(benchmark::State& state, double mode, Automation automation)
{
    BM_Process<double>(state, mode, automation);
}
void BM_Process32(benchmark::State& state, double mode, Automation automation)
{
    BM_Process<float>(state, mode, automation);
}

#define SORVIK_BLOCKS ->Arg(32)->Arg(256)->Arg(4096)

BENCHMARK_TEMPLATE(BM_CopyBaseline, double) SORVIK_BLOCKS;
BENCHMARK_TEMPLATE(BM_CopyBaseline, float) SORVIK_BLOCKS;
BENCHMARK(BM_LiteralFormulas)->Arg(256);
BENCHMARK_CAPTURE(BM_Process64, manual64, manual, Automation::Steady) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process64, lfo64, lfo, Automation::Steady) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process64, external64, external, Automation::Steady) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process32, manual32, manual, Automation::Steady) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process32, lfo32, lfo, Automation::Steady) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process32, external32, external, Automation::Steady) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process64, lfo64_point, lfo, Automation::PointEachBlock) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process32, lfo32_point, lfo, Automation::PointEachBlock) SORVIK_BLOCKS;
BENCHMARK_CAPTURE(BM_Process64, manual64_point, manual, Automation::PointEachBlock) SORVIK_BLOCKS;

}  // namespace

BENCHMARK_MAIN();
