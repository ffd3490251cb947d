// SPDX-License-Identifier: GPL-3.0-or-later
// The torture host: loads the built bundle through its entry points and,
// for a bounded number of rounds from a fixed seed, throws at it everything
// hosts have been seen to do, on a real audio thread with the main thread
// saving, loading and asking for texts at the same time.
//
//   torture_host BUNDLE_BINARY [--seed N] [--rounds N]
//
// A failure prints the seed and the round; the same seed and rounds replay
// the same calls (only the interleaving of the two threads differs).
#include "torture/alloc_watch.h"
#include "torture/audio_thread.h"
#include "torture/lifecycle.h"
#include "torture/plugin_module.h"
#include "torture/state_probe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Sorvik::Torture;

namespace {

constexpr std::uint64_t defaultSeed = 0x5EED50F7;
constexpr long defaultRounds = 500;
constexpr int hangSeconds = 300;
constexpr std::size_t printedFaults = 40;

struct Options {
    std::string bundle;
    std::uint64_t seed = defaultSeed;
    long rounds = defaultRounds;
};

bool parse(int argc, char** argv, Options& o)
{
    if (argc < 2)
        return false;
    o.bundle = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0)
            o.seed = std::strtoull(argv[i + 1], nullptr, 0);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            o.rounds = std::strtol(argv[i + 1], nullptr, 0);
        else
            return false;
    }
    return (argc % 2) == 0 && o.rounds > 0;
}

std::string hexSeed(std::uint64_t seed)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[seed % 16]);
        seed /= 16;
    } while (seed);
    return "0x" + text;
}

class Report {
public:
    void add(const Faults& faults)
    {
        for (const std::string& f : faults) {
            if (total < printedFaults)
                std::printf("FAULT: %s\n", f.c_str());
            ++total;
        }
        std::fflush(stdout);
    }
    std::size_t count() const { return total; }

private:
    std::size_t total = 0;
};

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void in(long round, Faults& faults)
{
    for (std::string& f : faults)
        f = "round " + std::to_string(round) + ": " + f;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: torture_host BUNDLE_BINARY [--seed N] [--rounds N]\n");
        return 2;
    }
    say("torture: seed " + hexSeed(options.seed) + ", " + std::to_string(options.rounds) + " rounds, bundle " +
        options.bundle);

    PluginModule module(options.bundle);
    if (!module.loaded()) {
        std::printf("FAULT: cannot load %s\n", options.bundle.c_str());
        return 1;
    }
    const WatchReport watch = watchModuleAllocations(module.nativeHandle());
    if (!module.enter()) {
        std::printf("FAULT: the module's entry failed or it has no factory\n");
        return 1;
    }

    Report report;
    SeededChoices host(options.seed);
    SeededChoices mainThread(options.seed ^ 0x9E3779B97F4A7C15ull);
    LifecycleTotals lifecycle;
    StateTotals state;
    HostModel model;
    Instance instance;

    // The counter must see the plug-in's own allocations, or a zero from it
    // would mean nothing.
    std::size_t creationAllocations = 0;
    {
        AllocationScope scope;
        const std::string why = instance.create(*module.factory());
        creationAllocations = scope.count();
        if (!why.empty()) {
            std::printf("FAULT: %s\n", why.c_str());
            return 1;
        }
    }
    say("torture: allocation watch: " + std::to_string(watch.slotsRerouted) + " import slots rerouted, operator new " +
        (watch.operatorNewCounted ? "counted" : "NOT counted") + ", " + std::to_string(creationAllocations) +
        " allocations seen while creating an instance");
    if (watch.slotsRerouted == 0 || !watch.operatorNewCounted || creationAllocations == 0)
        report.add({"the allocation watch does not see the plug-in's allocations"});

    {
        Faults faults;
        startUp(host, instance, model, lifecycle, faults);
        report.add(faults);
    }

    const auto began = std::chrono::steady_clock::now();
    AudioThread audio(options.seed * 0x2545F4914F6CDD1Dull + 1);
    long round = 0;
    for (; round < options.rounds && report.count() < 200; ++round) {
        Faults faults;
        if (round > 0 && host.percent(2)) {
            shutDown(instance, model, lifecycle, faults);
            instance.destroy();
            const std::string why = instance.create(*module.factory());
            if (!why.empty()) {
                report.add({why});
                break;
            }
            startUp(host, instance, model, lifecycle, faults);
        }
        churn(host, instance, model, lifecycle, faults);

        AudioJob job;
        job.processor = instance.processor.get();
        job.round = round;
        job.blocks = static_cast<int>(host.range(1, 16));
        job.sampleSize = model.sampleSize;
        job.mainChannels = model.mainChannels();
        job.quiet = host.percent(40);
        audio.start(job);

        const auto phase = std::chrono::steady_clock::now();
        do {
            probeState(mainThread, instance, job.quiet, state, faults);
            if (std::chrono::steady_clock::now() - phase > std::chrono::seconds(hangSeconds)) {
                say("FAULT: round " + std::to_string(round) + ": process did not return within " +
                    std::to_string(hangSeconds) + " s (seed " + hexSeed(options.seed) + ")");
                std::_Exit(3);
            }
        } while (!audio.finished());
        Faults fromAudio = audio.wait();
        in(round, faults);
        report.add(faults);
        report.add(fromAudio);
    }
    {
        Faults faults;
        shutDown(instance, model, lifecycle, faults);
        instance.destroy();
        if (!module.leave())
            faults.push_back("the module's exit failed");
        report.add(faults);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    const AudioTotals& a = audio.totals();
    const auto n = [](auto v) { return std::to_string(v); };
    say("torture: seed " + hexSeed(options.seed) + ": " + n(round) + " rounds, " + n(a.blocks.blocks) + " blocks (" +
        n(a.blocks.automatedBlocks) + " automated), " + n(a.blocks.samples) + " samples, " + n(lifecycle.instances) +
        " instances, " + n(static_cast<long>(seconds)) + " s");
    say("torture: heap allocations inside process: " + n(a.allocations) + " (in " + n(a.allocatingCalls) + " calls)");
    say("torture: lifecycle calls " + n(lifecycle.calls) + " (set-ups " + n(lifecycle.setups) + ", " +
        n(lifecycle.refusedSetups) + " refused; offers " + n(lifecycle.offers) + ", " + n(lifecycle.refusedOffers) +
        " refused)");
    say("torture: while processing: " + n(state.loads) + " loads (" + n(state.refusedLoads) + " refused), " +
        n(state.saves) + " saves, " + n(state.exactRoundTrips) + " exact round trips, " + n(state.controllerStates) +
        " controller states, " + n(state.textCalls) + " text calls, " + n(state.restarts) + " restarts");
    say("torture: " + n(report.count()) + " faults" +
        (report.count() ? " (replay: --seed " + hexSeed(options.seed) + " --rounds " + n(options.rounds) + ")" : ""));
    return report.count() == 0 ? 0 : 1;
}
