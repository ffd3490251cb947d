// SPDX-License-Identifier: GPL-3.0-or-later
// The panning signal path: parameter glides, the oscillator (free-running or
// on the host's tempo), the position (manual, oscillator or external
// control), its slew, trims, pan law and bypass, in double precision. It
// knows nothing of the host: Processor feeds it parameter points, channel
// pointers and the transport of each block.
//
// Each stretch runs in chunks. What carries from sample to sample (glides,
// phase, position, slew) runs serially with the formulas' exact operations;
// the gains and the output, which feed nothing back, run several frames per
// instruction: inside the serial loop where the law is a square root or
// linear, in a pass of their own over the chunk's positions otherwise. A
// chunk in which every glide has come to rest skips the glides (and computes
// the oscillator's targets a register at a time), and one whose position
// stands still skips the law too and advances the phase a binade at a time.
#pragma once

#include "params/params.h"
#include "processor/derived_controls.h"
#include "processor/pow_table.h"
#include "processor/random_pass.h"
#include "processor/stereo_image.h"
#include "processor/tempo_clock.h"
#include "processor/transport.h"

#include <array>
#include <cstdint>

namespace Sorvik {

// Channel pointers of one stretch of a block. A null input reads as silence;
// a null output channel is skipped.
template <typename Sample>
struct Channels {
    const Sample* in0 = nullptr;
    const Sample* in1 = nullptr;  // the same as in0 for a mono main input
    const Sample* sideChain = nullptr;
    Sample* const* outs = nullptr;  // output bus 0; channel 0 left, every further one right
    int numOuts = 0;
};

class SignalPath {
public:
    SignalPath();

    // Takes the host's sample rate; an unusable one (not finite, below
    // 8000 Hz) runs the path at 44100 Hz.
    void setSampleRate(double hostRateHz);

    // Snaps every glide to its target, restarts the oscillator and puts the
    // position at the manual Pan setting.
    void reset();

    // A host parameter point: cleaned, snapped and stored as the target.
    // Tags outside the table are ignored.
    void applyPoint(std::uint32_t tag, double value);

    // Replaces targets and glided values at once (a loaded state).
    void load(const ParamValues& values);

    // Around each block: the block's transport (`transport`, set before) and
    // its length, then its stretches, each run(). With Retrigger at Play, the
    // first block that plays after one that did not restarts the oscillator.
    void beginBlock(std::int32_t frames) { clock.beginBlock(transport, dspSampleRate, frames); }
    void endBlock() { clock.endBlock(); }

    // A note-on at block frame `k`, between the stretch that ends there and
    // the one that starts there: with Retrigger at Note it restarts the
    // oscillator.
    void noteOn(std::int32_t k);

    // Runs samples [begin, end) of the block.
    template <typename Sample>
    void run(const Channels<Sample>& io, std::int32_t begin, std::int32_t end);

    // Everything below is read from scratch by every run, so it may be set
    // directly.
    ParamValues params;    // targets, what the host last set
    ParamValues smoothed;  // glided copies of the continuous targets
    double dspSampleRate = 44100.0;
    double smoothCoeff = 0.0;    // one-pole glide, 5 ms; 0 until a set-up arrives
    double lfoPhase = 0.0;       // phi, in [0, 1] (1 only from a song position a hair below a cycle's start)
    std::int64_t lfoCycles = 0;  // phi's wraps since the oscillator started, where no song position counts them
    double panPos = 0.0;         // slewed position, -1 left ... +1 right
    double meterValue = 0.5;     // (panPos + 1) / 2
    Transport transport;         // the host's, for the block about to run

    static constexpr int chunkFrames = 256;

private:
    // What the controls that act on their targets at once come to: the
    // switches, Range, Note's length and Phase's offset.
    struct AtOnceSettings {
        bool bypass;
        int mode;
        int waveform;
        double rangeFactor;
        bool tempo;          // Sync
        double cycleBeats;   // Note's length in beats
        double phaseOffset;  // Phase / 360 in LFO mode, where the waveform is heard; else 0
        int stereo;          // Mini::StereoIndex
        int seed;            // 1 to 1000
    };

    enum class Trigger { Play, Note };

    // One chunk's inputs and the two outputs it writes (spares on the stack
    // for missing channels).
    template <typename Sample>
    struct ChunkIo {
        const Sample* in0;
        const Sample* in1;
        Sample* left;
        Sample* right;
        bool written;  // false: no output channel at all
    };

    // The targets these settings were last derived from: every tag from the
    // first that acts at once (Mini::atOnceTags) to the last, the gliding
    // ones among them too (a change of theirs derives the same settings).
    static constexpr std::uint32_t firstAtOnce = Mini::atOnceTags.front();
    static constexpr std::size_t atOnceSpan = Mini::atOnceTags.back() - firstAtOnce + 1;
    using AtOnceTargets = std::array<double, atOnceSpan>;

    static AtOnceTargets unsetTargets()
    {
        AtOnceTargets t;
        t.fill(-1.0);
        return t;
    }
    AtOnceSettings atOnceSettings();
    void restart(Trigger trigger, std::int32_t k);
    void settle(std::uint32_t tag);
    unsigned settleSmooth(int mode);
    bool mixes() const { return params[Mix] != 1.0 || smoothed[Mix] != 1.0; }
    template <typename Sample>
    void keepDry(const ChunkIo<Sample>& io, int n);
    template <typename Sample>
    void mixDry(const ChunkIo<Sample>& io, int n, double input, double output, bool trimsMove, bool write);
    double phaseStep(const AtOnceSettings& settings);
    double seenPhase(const AtOnceSettings& settings) const;
    unsigned movingGlides() const;  // bit i: glide i (Rate ... Slew) still moves
    bool lawInDomain() const;
    template <typename Sample>
    void sideChainControl(const Sample* sideChain, int n);
    template <typename Sample>
    void steadyChunk(const AtOnceSettings& settings, const ChunkIo<Sample>& io, int n);
    template <typename Sample>
    void glidingChunk(const AtOnceSettings& settings, const ChunkIo<Sample>& io, int n, unsigned moving);
    void glideWidth(bool dual, int n);
    bool randomInUse(int mode);
    std::int64_t cyclesAtChunk(const AtOnceSettings& settings);
    void countWraps(const AtOnceSettings& settings, double from, int n);
    template <typename Sample>
    void randomChunk(const AtOnceSettings& settings, const ChunkIo<Sample>& io, int n, unsigned moving);
    template <typename Sample>
    void pan(const AtOnceSettings& settings, const PanGains& gains, const ChunkIo<Sample>& io, int n);

    AtOnceTargets atOnceTargets = unsetTargets();  // none yet
    AtOnceSettings atOnceValues{};
    DerivedControls derived;
    TempoClock clock;   // where the oscillator stands at Tempo
    PowTable powTable;  // the steady pan-law exponent's
    // Per-frame scratch of one chunk; one more element each, since the
    // vector pass reads an odd chunk in pairs.
    double control[chunkFrames] = {};
    double positions[chunkFrames + 1] = {};
    double exponents[chunkFrames + 1] = {};
    double trimDecades[chunkFrames + 1] = {};
    // The chunk's inputs, cleaned, while Mix keeps some of them.
    double dryLeft[chunkFrames] = {};
    double dryRight[chunkFrames] = {};
    // Width through the chunk, while it glides in Dual.
    double widths[chunkFrames + 1] = {};
    RandomScratch randomScratch;
    ImageGains image;
    StillImage stillImage;
    bool wasPlaying = false;  // the previous block's transport
};

}  // namespace Sorvik
