// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/tempo_clock.h"

#include "processor/position_pass.h"

#include <algorithm>
#include <cmath>

namespace Sorvik {

namespace {

// x mod m in [0, m) for either sign of x.
std::int64_t floorMod(std::int64_t x, std::int64_t m)
{
    const std::int64_t r = x % m;
    return r < 0 ? r + m : r;
}

}  // namespace

void TempoClock::reset() { *this = TempoClock{}; }

Exact::Double2 TempoClock::stepOf(double twentyFourths)
{
    if (cache.twentyFourths != twentyFourths || cache.tempo != tempo || cache.sampleRate != sampleRate) {
        Exact::Double2 step = Exact::cyclesPerFrame(tempo, sampleRate, twentyFourths);
        // A tempo near the largest double overflows the exact product; its
        // phase means nothing, but the step stays a number.
        if (!std::isfinite(step.hi))
            step = {tempo / (60.0 * (twentyFourths / 24.0)) / sampleRate, 0.0};
        cache = {twentyFourths, tempo, sampleRate, step};
    }
    return cache.step;
}

void TempoClock::beginBlock(const Transport& transport, double rate, std::int32_t frames)
{
    tempo = transport.tempoBpm;
    sampleRate = rate;
    blockFrames = frames;
    if (!transport.locked) {
        // Stopped: a free run goes on counting from the previous block.
        const bool runsOn = kind == Kind::Free;
        kind = Kind::Free;
        segment = {0, runsOn ? previous.count : 0, never};
        if (!runsOn)
            free.valid = false;
        note.on = false;
        return;
    }
    free.valid = false;
    beginLocked(transport);
}

// A note's origin lasts while the song plays on from where the last block
// left it; a locate ends it. Where the count runs on, the origin stays
// where it was; else (a tempo change) it moves to this block's first frame
// with the beats since the note.
void TempoClock::carryNote(const Transport& t, bool countRunsOn)
{
    if (!(std::fabs(t.beat - expectedBeat) <= roundingBeats)) {
        note.on = false;
        return;
    }
    if (countRunsOn)
        return;
    note.count = segment.count;
    note.beats = t.beat - note.beat;
    ++anchorId;
}

double TempoClock::beatAt(std::int32_t k) const
{
    const double beatsPerFrame = tempo / (60.0 * sampleRate);
    const double from = kind == Kind::Beats ? anchorBeat : 0.0;
    return from + static_cast<double>(countAt(k)) * beatsPerFrame;
}

void TempoClock::restart(std::int32_t k)
{
    ++anchorId;
    stepped.valid = false;
    if (kind == Kind::Free) {
        free.valid = false;
        return;
    }
    while (k >= segment.nextJump)
        jump();
    note = {true, countAt(k), 0.0, beatAt(k)};
}

void TempoClock::beginLocked(const Transport& t)
{
    const double beatsPerFrame = tempo / (60.0 * sampleRate);
    // Counts stay far from the ends of their type, and exact as doubles.
    const auto countable = [](double samples) { return std::fabs(samples) < 0x1p52; };
    const bool samplesAgree = t.tempoValid && countable(static_cast<double>(t.sample)) &&
                              std::fabs(static_cast<double>(t.sample) * beatsPerFrame - t.beat) <= roundingBeats;
    if (samplesAgree) {
        kind = Kind::Samples;
        segment = {0, t.sample, never};
        if (note.on)
            carryNote(t, previous.kind == Kind::Samples && previous.tempo == tempo && previous.count == t.sample);
        if (t.cycle && countable(t.cycleStart / beatsPerFrame) && countable(t.cycleEnd / beatsPerFrame)) {
            loopStart = sampleOfBeat(t.cycleStart, tempo, sampleRate);
            loopEnd = sampleOfBeat(t.cycleEnd, tempo, sampleRate);
            const bool inside = loopEnd > loopStart && t.sample >= loopStart && t.sample < loopEnd;
            if (inside && loopEnd - t.sample < blockFrames)
                segment.nextJump = static_cast<std::int32_t>(loopEnd - t.sample);
        }
        return;
    }

    // Follow the anchor while the host's beat stays where it was predicted.
    const bool follows =
        previous.kind == Kind::Beats && previous.tempo == tempo &&
        std::fabs(anchorBeat + static_cast<double>(previous.count) * beatsPerFrame - t.beat) <= roundingBeats;
    if (!follows) {
        anchorBeat = t.beat;
        ++anchorId;
    }
    kind = Kind::Beats;
    segment = {0, follows ? previous.count : 0, never};
    if (note.on)
        carryNote(t, follows);
    if (t.cycle && t.beat >= t.cycleStart && t.beat < t.cycleEnd) {
        cycleStart = t.cycleStart;
        cycleEnd = t.cycleEnd;
        segment.nextJump = beatsJumpAfter(0, segment.count);
    }
}

// The first frame from `start` on whose position, counted `count` frames
// from the anchor at `start`, reaches the loop's end; never when that lies
// beyond the block. A loop shorter than a frame still plays a frame a pass.
std::int32_t TempoClock::beatsJumpAfter(std::int32_t start, std::int64_t count) const
{
    const double beatsPerFrame = tempo / (60.0 * sampleRate);
    const auto at = [&](std::int64_t j) { return anchorBeat + static_cast<double>(count + j) * beatsPerFrame; };
    const double guess = std::ceil((cycleEnd - at(0)) / beatsPerFrame);
    if (!(guess < static_cast<double>(blockFrames - start) + 2.0))
        return never;
    auto j = static_cast<std::int64_t>(std::max(guess, 1.0));
    while (j > 1 && at(j - 1) >= cycleEnd)
        --j;
    while (at(j) < cycleEnd)
        ++j;
    return start + j < blockFrames ? static_cast<std::int32_t>(start + j) : never;
}

// The loop's end: the count goes back to the loop's start.
void TempoClock::jump()
{
    const std::int32_t at = segment.nextJump;
    ++anchorId;
    note.on = false;
    if (kind == Kind::Samples) {
        segment = {at, loopStart, never};
        const std::int64_t pass = loopEnd - loopStart;
        if (blockFrames - at > pass)
            segment.nextJump = static_cast<std::int32_t>(at + pass);
        return;
    }
    const double beatsPerFrame = tempo / (60.0 * sampleRate);
    const double reached = anchorBeat + static_cast<double>(countAt(at)) * beatsPerFrame;
    anchorBeat = cycleStart + (reached - cycleEnd);
    segment = {at, 0, never};
    segment.nextJump = beatsJumpAfter(at, 0);
}

void TempoClock::endBlock()
{
    previous = {kind, tempo, countAt(blockFrames)};
    if (note.on)
        expectedBeat = beatAt(blockFrames);
}

double TempoClock::anchorPhase(double twentyFourths) const
{
    if (note.on)
        return note.beats == 0.0 ? 0.0 : Exact::phaseOfBeat(note.beats, twentyFourths);
    switch (kind) {
    case Kind::Samples:
        return 0.0;
    case Kind::Beats:
        return Exact::phaseOfBeat(anchorBeat, twentyFourths);
    default:
        return free.phase;
    }
}

std::int64_t TempoClock::anchorCycles(double twentyFourths) const
{
    if (note.on)
        return note.beats == 0.0 ? 0 : Exact::cyclesOfBeat(note.beats, twentyFourths);
    return kind == Kind::Beats ? Exact::cyclesOfBeat(anchorBeat, twentyFourths) : 0;
}

std::int64_t TempoClock::wholeCycles(double cycleBeats, double phase)
{
    const double m = Exact::twentyFourthsOf(cycleBeats);
    const Exact::Double2 s = stepOf(m);
    const double start = anchorPhase(m);
    const double exact = Exact::phaseAfter(start, chunkFromOrigin, s);
    // Summed as doubles (exact below 2^53) and held once, so that a broken
    // host's position far beyond any song leaves the count defined.
    return Exact::cycleCount(static_cast<double>(anchorCycles(m)) +
                             static_cast<double>(Exact::cyclesAfter(start, chunkFromOrigin, s)) +
                             std::round(exact - phase));
}

// Stopped: the count starts at `k` from the phase the oscillator has there.
void TempoClock::anchorFree(std::int32_t k, double twentyFourths, double phase)
{
    free = {true, std::isfinite(phase) ? phase : 0.0, twentyFourths, tempo};
    segment = {k, 0, never};
    ++anchorId;
}

std::int32_t TempoClock::chunk(std::int32_t k, std::int32_t n, double cycleBeats, double& phase)
{
    const double m = Exact::twentyFourthsOf(cycleBeats);
    if (kind == Kind::Free && (!free.valid || free.twentyFourths != m || free.tempo != tempo))
        anchorFree(k, m, phase);
    while (k >= segment.nextJump)
        jump();
    n = std::min(n, segment.nextJump - k);

    // Counted from the note where one moved the origin.
    const std::int64_t count = countAt(k);
    const std::int64_t fromOrigin = note.on ? count - note.count : count;
    chunkFromOrigin = fromOrigin;
    const std::int64_t intoGrid = floorMod(fromOrigin, gridFrames);
    n = static_cast<std::int32_t>(std::min<std::int64_t>(n, gridFrames - intoGrid));
    // On the grid the phase is placed exactly; between its points, where
    // the signal path left it, stepped, is where it stands.
    const bool atEdge = edges && edge.valid && edge.anchorId == anchorId && edge.count == count;
    const bool stepsOn = !atEdge && intoGrid != 0 && stepped.valid && stepped.anchorId == anchorId &&
                         stepped.twentyFourths == m && stepped.count == count;
    if (!stepsOn) {
        const Exact::Double2 s = stepOf(m);
        const double atGrid = Exact::phaseAfter(anchorPhase(m), fromOrigin - (atEdge ? 0 : intoGrid), s);
        const double placed = atEdge ? atGrid : advancePhase(atGrid, s.hi, static_cast<int>(intoGrid));
        // A position too far out to divide leaves the oscillator where it is.
        if (std::isfinite(placed))
            phase = placed;
    }
    if (edges && kind != Kind::Free)
        n = untilEdge(m, count, fromOrigin, n);
    stepped = {true, anchorId, m, count + n};
    return n;
}

// The frames from the chunk's first to the next where the exact c reaches a
// half or a whole cycle, if that lies inside the chunk or just after it;
// else n. The guess
// from the step is checked, and moved, with the exact phases on either side.
std::int32_t TempoClock::untilEdge(double twentyFourths, std::int64_t count, std::int64_t fromOrigin, std::int32_t n)
{
    const Exact::Double2 s = stepOf(twentyFourths);
    const double start = anchorPhase(twentyFourths);
    const auto seen = [&](std::int64_t j) {
        return Exact::frac(Exact::phaseAfter(start, fromOrigin + j, s) + edgeOffset);
    };
    const double first = seen(0);
    const double edgeAt = first < 0.5 ? 0.5 : 1.0;
    // Reached from the first frame: past the edge, or round the cycle.
    const auto reached = [&](std::int64_t j) {
        const double q = seen(j);
        return q >= edgeAt || q < first;
    };
    const double guess = std::ceil((edgeAt - first) / s.hi);
    if (!(s.hi > 0.0 && guess < static_cast<double>(n) + 2.0))
        return n;
    auto j = static_cast<std::int64_t>(std::max(guess, 1.0));
    while (j > 1 && reached(j - 1))
        --j;
    while (j <= n && !reached(j))
        ++j;
    if (j > n)
        return n;
    // At n the next chunk, whatever ends this one, starts at the edge.
    edge = {true, anchorId, count + j};
    return static_cast<std::int32_t>(j);
}

}  // namespace Sorvik
