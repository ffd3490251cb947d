// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/gliding_pass.h"

#include "processor/oscillator.h"
#include "processor/pan_kernels.h"
#include "processor/stereo_kernels.h"
#include "simd/simd_scalar.h"
#include "simd/simd_sse2.h"

#include <algorithm>

namespace Sorvik {

namespace {

// The seven glides in four registers, [Rate Pan] [Depth Contour]
// [Input Output] [Slew Slew]; each lane does exactly the scalar formula. A
// register whose glides one more step would not move has come to rest for
// good (its targets only change between stretches) and is left alone.
struct Glides {
    using V = Simd::Sse2::V;
    V ratePan, depthContour, trims, slew;
    V ratePanTarget, depthContourTarget, trimsTarget, slewTarget;
    V coeff;
    bool ratePanMoves, depthContourMoves, trimsMove, slewMoves;

    Glides(const ParamValues& params, const ParamValues& smoothed, double smoothCoeff)
        : ratePan(Simd::Sse2::load(&smoothed[Rate])), depthContour(Simd::Sse2::load(&smoothed[Depth])),
          trims(Simd::Sse2::load(&smoothed[Input])), slew(Simd::Sse2::splat(smoothed[Slew])),
          ratePanTarget(Simd::Sse2::load(&params[Rate])), depthContourTarget(Simd::Sse2::load(&params[Depth])),
          trimsTarget(Simd::Sse2::load(&params[Input])), slewTarget(Simd::Sse2::splat(params[Slew])),
          coeff(Simd::Sse2::splat(smoothCoeff)), ratePanMoves(moves(ratePan, ratePanTarget, coeff)),
          depthContourMoves(moves(depthContour, depthContourTarget, coeff)),
          trimsMove(moves(trims, trimsTarget, coeff)), slewMoves(moves(slew, slewTarget, coeff))
    {
    }

    static V toward(V s, V target, V c)
    {
        using Simd::Sse2;
        return Sse2::add(s, Sse2::mul(Sse2::sub(target, s), c));
    }
    static bool moves(V s, V target, V c)
    {
        using Simd::Sse2;
        return Sse2::laneMask(Sse2::notEqual(toward(s, target, c), s)) != 0;
    }

    // Pan and Depth (with Rate and Contour, which share their registers),
    // for a chunk in which nothing else moves.
    void stepPosition()
    {
        ratePan = toward(ratePan, ratePanTarget, coeff);
        depthContour = toward(depthContour, depthContourTarget, coeff);
    }

    void step()
    {
        if (ratePanMoves)
            ratePan = toward(ratePan, ratePanTarget, coeff);
        if (depthContourMoves)
            depthContour = toward(depthContour, depthContourTarget, coeff);
        if (trimsMove)
            trims = toward(trims, trimsTarget, coeff);
        if (slewMoves)
            slew = toward(slew, slewTarget, coeff);
    }

    static double low(V v) { return Simd::Sse2::low(v); }
    static double high(V v) { return Simd::Sse2::high(v); }

    void store(ParamValues& smoothed) const
    {
        Simd::Sse2::store(&smoothed[Rate], ratePan);
        Simd::Sse2::store(&smoothed[Depth], depthContour);
        Simd::Sse2::store(&smoothed[Input], trims);
        smoothed[Slew] = low(slew);
    }
};

// Where the positions go: into the array for a vector pass of their own.
struct PositionSink {
    double* positions;
    void pair(int k, double x0, double x1) const
    {
        positions[k] = x0;
        positions[k + 1] = x1;
    }
    void one(int k, double x) const { positions[k] = x; }
};

// One sample after the other while glides move, with every recursion's state
// in registers. `OnlyPosition`: only Pan or Depth move (automating the
// position is the common case), so nothing but the position is derived.
template <int Mode, int Waveform, bool Smoothed, bool OnlyPosition>
class GlidingStepper {
public:
    GlidingStepper(const GlidingSetup& s, const ParamValues& params, const ParamValues& smoothed, DerivedControls& d,
                   const Motion& m, const double* c, double* e, double* t)
        : setup(s), derived(d), g(params, smoothed, s.smoothCoeff), phase(m.phase), pos(m.panPos), step(s.phaseStep),
          oneMinusA(d.oneMinusA(smoothed[Slew], s.sampleRate)), smooth(smoothed[Smooth]), smoothTarget(params[Smooth]),
          control(c), exponents(e), trimDecades(t)
    {
    }

    // x = (panPos + 1) / 2 of sample k; the exponent and the trims go to
    // their arrays where they move.
    [[gnu::always_inline]] double next(int k)
    {
        if constexpr (OnlyPosition) {
            g.stepPosition();
        } else {
            g.step();
            if (setup.rateMoves)
                step = derived.phaseStep(Glides::low(g.ratePan), setup.rangeFactor, setup.sampleRate);
            if (setup.slewMoves)
                oneMinusA = derived.oneMinusA(Glides::low(g.slew), setup.sampleRate);
            if constexpr (Smoothed)
                if (setup.smoothMoves)
                    smooth += (smoothTarget - smooth) * setup.smoothCoeff;
        }
        const double pan = Glides::high(g.ratePan), depth = Glides::low(g.depthContour);

        const double base = 2.0 * pan - 1.0;
        double target = base;
        if constexpr (Mode == Mini::ModeLfo)
            target = base + depth * shape<Simd::Scalar, Waveform, Smoothed>(seenPhase(), smooth);
        else if constexpr (Mode == Mini::ModeExternal)
            target = base + depth * control[k];
        target = std::clamp(target, -1.0, 1.0);
        phase = advancePhase(phase, step);
        pos += (target - pos) * oneMinusA;

        if constexpr (!OnlyPosition) {
            if (setup.contourMoves)
                exponents[k] = exponentOf(Glides::high(g.depthContour));
            if (setup.trimsMove)
                trimDecades[k] = trimDecadesOf(Glides::low(g.trims), Glides::high(g.trims));
        }
        return (pos + 1.0) * 0.5;
    }

    // frac(phi + Phase / 360), where the chunk leaves the shift to the
    // stepper; a chunk of Pan or Depth alone keeps its step and starts from
    // the shifted phase instead.
    [[gnu::always_inline]] double seenPhase() const
    {
        if constexpr (!OnlyPosition)
            if (setup.phaseOffset != 0.0)
                return advancePhase(phase, setup.phaseOffset);
        return phase;
    }

    void finish(ParamValues& smoothed, Motion& motion) const
    {
        g.store(smoothed);
        if constexpr (Smoothed)
            smoothed[Smooth] = smooth;
        motion = {phase, pos};
    }

private:
    const GlidingSetup& setup;
    DerivedControls& derived;
    Glides g;
    double phase, pos, step, oneMinusA;
    double smooth, smoothTarget;  // Smooth glides alone, where it glides at all
    const double* control;
    double* exponents;
    double* trimDecades;
};

template <int Mode, int Waveform, bool Smoothed, bool OnlyPosition, class Sink>
void glide(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed, DerivedControls& derived,
           Motion& motion, const double* control, double* exponents, double* trimDecades, const Sink& sink, int n)
{
    GlidingStepper<Mode, Waveform, Smoothed, OnlyPosition> stepper(setup, params, smoothed, derived, motion, control,
                                                                   exponents, trimDecades);
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const double x0 = stepper.next(k);
        const double x1 = stepper.next(k + 1);
        sink.pair(k, x0, x1);
    }
    if (k < n)
        sink.one(k, stepper.next(k));
    stepper.finish(smoothed, motion);
}

template <class Sink>
using Pass = void (*)(const GlidingSetup&, const ParamValues&, ParamValues&, DerivedControls&, Motion&, const double*,
                      double*, double*, const Sink&, int);

// The pass of the setup's mode (and waveform, for the oscillator).
template <bool OnlyPosition, class Sink>
Pass<Sink> passOf(const GlidingSetup& setup)
{
    const bool smoothed = setup.smoothMoves || setup.smooth != 0.0;
    return byMotion(setup.mode, setup.waveform, smoothed, [&]<int Mode, int Waveform, bool Smoothed>() -> Pass<Sink> {
        return glide<Mode, Waveform, Smoothed, OnlyPosition, Sink>;
    });
}

template <class Sink>
Pass<Sink> passFor(const GlidingSetup& setup)
{
    const bool onlyPosition =
        !setup.rateMoves && !setup.slewMoves && !setup.contourMoves && !setup.trimsMove && !setup.smoothMoves;
    return onlyPosition ? passOf<true, Sink>(setup) : passOf<false, Sink>(setup);
}

template <typename Sample, class Law>
void panThrough(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed, DerivedControls& derived,
                Motion& motion, const double* control, double gain, const Sample* in0, const Sample* in1, Sample* left,
                Sample* right, int n)
{
    using Writer = Kernels::FrameWriter<Simd::Sse2, Sample, Law>;
    const Writer out{Law{}, Simd::Sse2::splat(gain), in0, in1, left, right};
    passFor<Writer>(setup)(setup, params, smoothed, derived, motion, control, nullptr, nullptr, out, n);
}

}  // namespace

void glidingPositions(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed,
                      DerivedControls& derived, Motion& motion, const double* control, double* positions,
                      double* exponents, double* trimDecades, int n)
{
    passFor<PositionSink>(setup)(setup, params, smoothed, derived, motion, control, exponents, trimDecades,
                                 PositionSink{positions}, n);
}

template <typename Sample>
void glidingPan(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed, DerivedControls& derived,
                Motion& motion, const double* control, double exponent, double gain, const Sample* in0,
                const Sample* in1, Sample* left, Sample* right, int n)
{
    if (exponent == 0.5)
        panThrough<Sample, Kernels::SqrtLaw<Simd::Sse2>>(setup, params, smoothed, derived, motion, control, gain, in0,
                                                         in1, left, right, n);
    else
        panThrough<Sample, Kernels::LinearLaw<Simd::Sse2>>(setup, params, smoothed, derived, motion, control, gain, in0,
                                                           in1, left, right, n);
}

template <typename Sample>
void glidingImage(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed, DerivedControls& derived,
                  Motion& motion, const double* control, double exponent, double gain, const ImageGains& image,
                  const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    using S = Simd::Sse2;
    const Kernels::ImageSource<S> src{nullptr, S::zero(),     nullptr, S::splat(image.width * 0.5),
                                      nullptr, S::splat(gain)};
    const auto run = [&]<bool dual, class Power>() {
        using Writer = Kernels::ImageWriter<S, Sample, dual, Power>;
        const Writer out{src, in0, in1, left, right};
        passFor<Writer>(setup)(setup, params, smoothed, derived, motion, control, nullptr, nullptr, out, n);
    };
    const bool dual = image.mode == Mini::StereoDual;
    if (exponent == 0.5)
        dual ? run.template operator()<true, Kernels::SqrtPower<S>>()
             : run.template operator()<false, Kernels::SqrtPower<S>>();
    else
        dual ? run.template operator()<true, Kernels::LinearPower<S>>()
             : run.template operator()<false, Kernels::LinearPower<S>>();
}

template void glidingImage<float>(const GlidingSetup&, const ParamValues&, ParamValues&, DerivedControls&, Motion&,
                                  const double*, double, double, const ImageGains&, const float*, const float*, float*,
                                  float*, int);
template void glidingImage<double>(const GlidingSetup&, const ParamValues&, ParamValues&, DerivedControls&, Motion&,
                                   const double*, double, double, const ImageGains&, const double*, const double*,
                                   double*, double*, int);

template void glidingPan<float>(const GlidingSetup&, const ParamValues&, ParamValues&, DerivedControls&, Motion&,
                                const double*, double, double, const float*, const float*, float*, float*, int);
template void glidingPan<double>(const GlidingSetup&, const ParamValues&, ParamValues&, DerivedControls&, Motion&,
                                 const double*, double, double, const double*, const double*, double*, double*, int);

}  // namespace Sorvik
