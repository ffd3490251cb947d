#include "processor/gliding_pass.h"

#include <emmintrin.h>

namespace Sorvik {

namespace {

// The seven glides in four registers, [Rate Pan] [Depth Contour]
// [Input Output] [Slew Slew]; each lane does exactly the scalar formula.
struct Glides {
    __m128d ratePan, depthContour, trims, slew;
    __m128d ratePanTarget, depthContourTarget, trimsTarget, slewTarget;
    __m128d coeff;

    Glides(const ParamValues& params, const ParamValues& smoothed, double smoothCoeff)
        : ratePan(_mm_loadu_pd(&smoothed[Rate])), depthContour(_mm_loadu_pd(&smoothed[Depth])),
          trims(_mm_loadu_pd(&smoothed[Input])), slew(_mm_set1_pd(smoothed[Slew])),
          ratePanTarget(_mm_loadu_pd(&params[Rate])), depthContourTarget(_mm_loadu_pd(&params[Depth])),
          trimsTarget(_mm_loadu_pd(&params[Input])), slewTarget(_mm_set1_pd(params[Slew])),
          coeff(_mm_set1_pd(smoothCoeff))
    {
    }

    static __m128d toward(__m128d s, __m128d target, __m128d c)
    {
        return _mm_add_pd(s, _mm_mul_pd(_mm_sub_pd(target, s), c));
    }

    void step()
    {
        ratePan = toward(ratePan, ratePanTarget, coeff);
        depthContour = toward(depthContour, depthContourTarget, coeff);
        trims = toward(trims, trimsTarget, coeff);
        slew = toward(slew, slewTarget, coeff);
    }

    static double low(__m128d v) { return _mm_cvtsd_f64(v); }
    static double high(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

    void store(ParamValues& smoothed) const
    {
        _mm_storeu_pd(&smoothed[Rate], ratePan);
        _mm_storeu_pd(&smoothed[Depth], depthContour);
        _mm_storeu_pd(&smoothed[Input], trims);
        smoothed[Slew] = low(slew);
    }
};

template <int Mode, int Waveform>
void glide(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed, DerivedControls& derived,
           Motion& motion, const double* control, double* positions, double* exponents, double* trimDecades,
           int n)
{
    Glides g(params, smoothed, setup.smoothCoeff);
    double phase = motion.phase;
    double pos = motion.panPos;
    double step = derived.phaseStep(smoothed[Rate], setup.rangeFactor, setup.sampleRate);
    double oneMinusA = derived.oneMinusA(smoothed[Slew], setup.sampleRate);
    for (int k = 0; k < n; ++k) {
        g.step();
        const double pan = Glides::high(g.ratePan), depth = Glides::low(g.depthContour);
        if (setup.rateMoves)
            step = derived.phaseStep(Glides::low(g.ratePan), setup.rangeFactor, setup.sampleRate);
        if (setup.slewMoves)
            oneMinusA = derived.oneMinusA(Glides::low(g.slew), setup.sampleRate);

        const double base = 2.0 * pan - 1.0;
        double target = base;
        if constexpr (Mode == Mini::ModeLfo)
            target = base + depth * oscillator<Waveform>(phase);
        else if constexpr (Mode == Mini::ModeExternal)
            target = base + depth * control[k];
        target = std::clamp(target, -1.0, 1.0);
        phase = advancePhase(phase, step);
        pos += (target - pos) * oneMinusA;
        positions[k] = (pos + 1.0) * 0.5;

        if (setup.contourMoves)
            exponents[k] = exponentOf(Glides::high(g.depthContour));
        if (setup.trimsMove)
            trimDecades[k] = trimDecadesOf(Glides::low(g.trims), Glides::high(g.trims));
    }
    g.store(smoothed);
    motion = {phase, pos};
}

}  // namespace

void glidingPositions(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed,
                      DerivedControls& derived, Motion& motion, const double* control, double* positions,
                      double* exponents, double* trimDecades, int n)
{
    using Pass = void (*)(const GlidingSetup&, const ParamValues&, ParamValues&, DerivedControls&, Motion&,
                          const double*, double*, double*, double*, int);
    Pass pass = glide<Mini::ModeManual, 0>;
    if (setup.mode == Mini::ModeExternal)
        pass = glide<Mini::ModeExternal, 0>;
    else if (setup.mode == Mini::ModeLfo && setup.waveform == Mini::WaveTriangle)
        pass = glide<Mini::ModeLfo, Mini::WaveTriangle>;
    else if (setup.mode == Mini::ModeLfo && setup.waveform == Mini::WaveSawUp)
        pass = glide<Mini::ModeLfo, Mini::WaveSawUp>;
    else if (setup.mode == Mini::ModeLfo && setup.waveform == Mini::WaveSawDown)
        pass = glide<Mini::ModeLfo, Mini::WaveSawDown>;
    else if (setup.mode == Mini::ModeLfo)
        pass = glide<Mini::ModeLfo, Mini::WaveSquare>;
    pass(setup, params, smoothed, derived, motion, control, positions, exponents, trimDecades, n);
}

}  // namespace Sorvik
