// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/state_exchange.h"

#include <thread>

namespace Sorvik {

static_assert(std::atomic<double>::is_always_lock_free, "the audio thread must never block");
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the audio thread must never block");

ParamMailbox::ParamMailbox(const ParamValues& initial)
{
    for (int i = 0; i < kNumParams; ++i)
        slots[i].store(initial[i], std::memory_order_relaxed);
}

bool ParamMailbox::write(const ParamValues& values, std::uint64_t stamp)
{
    // The claim: from even to odd, by one writer only. A second writer that
    // lost the race skips rather than wait for the first.
    std::uint32_t s = sequence.load(std::memory_order_relaxed);
    if ((s & 1u) || !sequence.compare_exchange_strong(s, s + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
        return false;
    // A reader that sees any value of this write also sees the odd sequence
    // before it (release on every slot), and so knows to try again.
    for (int i = 0; i < kNumParams; ++i)
        slots[i].store(values[i], std::memory_order_release);
    stampValue.store(stamp, std::memory_order_release);
    sequence.store(s + 2, std::memory_order_release);
    return true;
}

bool ParamMailbox::tryRead(ParamValues& values, std::uint64_t& stamp) const
{
    const std::uint32_t before = sequence.load(std::memory_order_acquire);
    if (before & 1u)
        return false;
    ParamValues copy;
    for (int i = 0; i < kNumParams; ++i)
        copy[i] = slots[i].load(std::memory_order_acquire);
    const std::uint64_t readStamp = stampValue.load(std::memory_order_acquire);
    if (sequence.load(std::memory_order_relaxed) != before)
        return false;
    values = copy;
    stamp = readStamp;
    return true;
}

namespace {
// A write takes nanoseconds; a thread that keeps running into one gives the
// writer its core after the first few tries.
void backOff(int attempt)
{
    if (attempt >= 8)
        std::this_thread::yield();
}
}  // namespace

StateExchange::StateExchange(const ParamValues& initial)
    : toAudio(initial), fromAudio(initial), lastPosted(initial), lastRead(initial)
{
}

// Only a post from another thread at the same moment can hold the claim; if
// it outlasts every try, the audio side keeps the set it has, and
// current() still answers with this one, as lastPosted.
void StateExchange::post(const ParamValues& loaded)
{
    lastPosted = loaded;
    ++postedGeneration;
    for (int attempt = 0; attempt < maxAttempts && !toAudio.write(loaded, postedGeneration); ++attempt)
        backOff(attempt);
}

ParamValues StateExchange::current() const
{
    ParamValues values;
    std::uint64_t generation = 0;
    bool clean = false;
    for (int attempt = 0; attempt < maxAttempts && !clean; ++attempt) {
        clean = fromAudio.tryRead(values, generation);
        if (!clean)
            backOff(attempt);
    }
    if (clean) {
        lastRead = values;
        lastReadGeneration = generation;
    } else {
        values = lastRead;
        generation = lastReadGeneration;
    }
    return generation == postedGeneration ? values : lastPosted;
}

bool StateExchange::takePosted(ParamValues& loaded)
{
    ParamValues values;
    std::uint64_t generation = 0;
    if (!toAudio.tryRead(values, generation) || generation == takenGeneration)
        return false;  // nothing new, or a post in progress: the next block takes it
    takenGeneration = generation;
    loaded = values;
    return true;
}

void StateExchange::publish(const ParamValues& targets) { unpublished = !fromAudio.write(targets, takenGeneration); }

}  // namespace Sorvik
