// The panning signal path: parameter glides, the oscillator, the position
// (manual, oscillator or external control), its slew, trims, pan law and
// bypass, computed sample by sample in double precision. It knows nothing of
// the host: Processor feeds it parameter points and channel pointers.
#pragma once

#include "params/params.h"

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

    // Runs samples [begin, end) of the block.
    template <typename Sample>
    void run(const Channels<Sample>& io, std::int32_t begin, std::int32_t end);

    ParamValues params;    // targets, what the host last set
    ParamValues smoothed;  // glided copies of the continuous targets
    double dspSampleRate = 44100.0;
    double smoothCoeff = 0.0;  // one-pole glide, 5 ms; 0 until a set-up arrives
    double lfoPhase = 0.0;     // [0, 1)
    double panPos = 0.0;       // slewed position, -1 left ... +1 right
    double meterValue = 0.5;   // (panPos + 1) / 2

private:
    // Values derived from the glided parameters, recomputed only when the
    // inputs they come from change, so they equal a fresh evaluation exactly.
    struct Derived {
        double rate = -1.0, rangeFactor = 0.0, phaseStep = 0.0;
        double slew = -1.0, oneMinusA = 0.0;
        double input = -1.0, output = -1.0, gain = 0.0;
        double x = -1.0, exponent = -1.0, lawLeft = 0.0, lawRight = 0.0;
    };

    void updateSwitches();
    void glide();
    double oscillator(double phase) const;
    double position(double lfo, double sideChain) const;
    void derive();
    void lawFor(double x, double exponent);

    Derived derived;
    bool bypassOn = false;
    int mode = Mini::ModeLfo;
    int waveform = Mini::WaveTriangle;
    double rangeFactor = 1.0;
};

}  // namespace Sorvik
