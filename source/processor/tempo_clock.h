// SPDX-License-Identifier: GPL-3.0-or-later
// Where the oscillator stands while Sync is at Tempo, frame by frame, from
// the host's transport: the block is cut into chunks, the clock places the
// phase at each chunk's first frame and the signal path steps it from there.
//
// While the song plays, the phase is the song position's, frac(beat / L),
// taken the most exact way the host allows:
//  - Samples: the host's sample position agrees with its beat at its tempo
//    (a song at one tempo): the phase is frac(S T / (60 r L)) of the frame's
//    sample S, so every start point, bounce and loop pass lands on the same
//    phase whatever the host rounded its beat to;
//  - Beats: otherwise (a tempo map), the clock anchors to the beat the host
//    sends and follows it from there, frame by frame, as long as each block's
//    beat stays within a host's rounding of where it predicted; a start, a
//    locate, a loop jump or a tempo change anchors it anew.
// Stopped, or without a position, it runs free at the tempo from where it
// was (Free). A note that retriggers the oscillator while the song plays
// moves the lock's origin to itself: the phase is frac((beat - beat at the
// note) / L) from there until the next note, a locate or a stop. In every case the phase at a frame is frac(A + n step)
// for an anchor A and a count n of frames, computed exactly (exact_phase.h) on a grid of every 256th count and stepped
// in between as the signal path steps: the phases are the same whichever way the host cuts its blocks.
#pragma once

#include "processor/exact_phase.h"
#include "processor/transport.h"

#include <cstdint>
#include <limits>

namespace Sorvik {

class TempoClock {
public:
    static constexpr std::int64_t gridFrames = 256;
    // How far a host's beat may lie from the sample position, or from the
    // clock's prediction, and still count as the same place: hosts that
    // round their beat send it in ticks of 1/960 or 1/1920 of a beat.
    static constexpr double roundingBeats = 1.0 / 480.0;

    // Forgets everything (a reset of the signal path).
    void reset();

    // Before a block of `frames` frames, with that block's transport.
    void beginBlock(const Transport& transport, double sampleRate, std::int32_t frames);
    // After it.
    void endBlock();

    // Sync at Tempo, a chunk from block frame `k` of at most `n` frames, one
    // cycle lasting `cycleBeats`: puts `phase` where the oscillator stands at
    // `k` (left alone where it already stands there) and returns how many
    // frames it may step from there before the clock must place it again.
    std::int32_t chunk(std::int32_t k, std::int32_t n, double cycleBeats, double& phase);

    // Whether the waveform read makes decisions at half and whole cycles of
    // c = phi + `offset` (a Square's edges, Random's cycles): locked, the
    // clock then also ends a chunk before each frame where the exact c
    // reaches one, and places the phase exactly there, so that the decision
    // falls on its exact frame, ties included.
    void placeEdges(bool on, double offset)
    {
        edges = on;
        edgeOffset = offset;
    }

    // The step per frame the signal path adds, the same the clock steps by.
    double step(double cycleBeats) { return stepOf(Exact::twentyFourthsOf(cycleBeats)).hi; }

    // A stretch at Sync Free moved the phase by Rate: a later stretch at
    // Tempo while stopped runs on from wherever that left it.
    void leaveTempo()
    {
        free.valid = false;
        stepped.valid = false;
    }

    // Locked, the whole cycles of the song position (or since a note) at the
    // last chunk's first frame, beside `phase`, where the oscillator stands
    // there: computed exactly, as the phase is, and one fewer where the phase
    // stepped there has not yet wrapped where the exact one has (or one more
    // the other way).
    std::int64_t wholeCycles(double cycleBeats, double phase);

    // Whether the song position places the phase in this block.
    bool locked() const { return kind != Kind::Free; }

    // A retriggering note at block frame `k`, before the chunk from `k`:
    // locked, the count starts at the note; running free, the clock takes
    // up whatever phase the signal path has at `k` (it restarts it).
    void restart(std::int32_t k);

private:
    enum class Kind { Free, Beats, Samples };
    static constexpr std::int32_t never = std::numeric_limits<std::int32_t>::max();

    // A stretch of the block in which the count runs on frame by frame.
    struct Segment {
        std::int32_t start = 0;         // its first frame in the block
        std::int64_t count = 0;         // the count at that frame
        std::int32_t nextJump = never;  // the first frame after it (the loop's end)
    };

    Exact::Double2 stepOf(double twentyFourths);
    void beginLocked(const Transport& transport);
    void jump();
    std::int32_t beatsJumpAfter(std::int32_t start, std::int64_t count) const;
    double anchorPhase(double twentyFourths) const;
    std::int64_t anchorCycles(double twentyFourths) const;
    std::int32_t untilEdge(double twentyFourths, std::int64_t count, std::int64_t fromOrigin, std::int32_t n);
    double beatAt(std::int32_t k) const;
    void carryNote(const Transport& transport, bool countRunsOn);
    void anchorFree(std::int32_t k, double twentyFourths, double phase);
    std::int64_t countAt(std::int32_t k) const { return segment.count + (k - segment.start); }

    Kind kind = Kind::Free;
    double tempo = 120.0;
    double sampleRate = 44100.0;
    std::int32_t blockFrames = 0;
    Segment segment;
    std::int64_t chunkFromOrigin = 0;  // the count of the last chunk's first frame, from its origin
    bool edges = false;
    double edgeOffset = 0.0;
    // The count of the next edge the clock places the phase at, under the
    // anchor it was found with.
    struct Edge {
        bool valid = false;
        std::uint64_t anchorId = 0;
        std::int64_t count = 0;
    } edge;

    // Beats: the song position the count runs from.
    double anchorBeat = 0.0;
    // Samples: the loop's ends in samples, where one is on.
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = 0;
    // Beats: the loop's ends in beats, where one is on.
    double cycleStart = 0.0;
    double cycleEnd = 0.0;

    // What the previous block left: its kind, tempo and where a Beats
    // anchor's count stood after it.
    struct Previous {
        Kind kind = Kind::Free;
        double tempo = 0.0;
        std::int64_t count = 0;
    } previous;

    // Free: the phase the clock started from and its count at frame 0.
    struct FreeRun {
        bool valid = false;
        double phase = 0.0;
        double twentyFourths = 0.0;
        double tempo = 0.0;
    } free;

    // Locked, after a retriggering note: the count the phase runs from and
    // the beats it had run since the note there (0 at the note, more once a
    // tempo change moved the count's origin), and the note's song position.
    struct NoteOrigin {
        bool on = false;
        std::int64_t count = 0;
        double beats = 0.0;
        double beat = 0.0;
    } note;
    // Where the previous block's song position ended up, had it gone on.
    double expectedBeat = 0.0;

    // Bumped whenever the anchor changes: the phase stepped from one anchor
    // means nothing to the next.
    std::uint64_t anchorId = 0;
    // Where the signal path's phase was last left: stepped from the anchor
    // up to this count.
    struct Stepped {
        bool valid = false;
        std::uint64_t anchorId = 0;
        double twentyFourths = 0.0;
        std::int64_t count = 0;
    } stepped;

    // The step of the last note value and tempo asked for.
    struct StepCache {
        double twentyFourths = 0.0;
        double tempo = 0.0;
        double sampleRate = 0.0;
        Exact::Double2 step;
    } cache;
};

}  // namespace Sorvik
