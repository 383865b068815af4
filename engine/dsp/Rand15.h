#pragma once

#include <atomic>
#include <cstdint>

/** A 15-bit pseudo-random generator (values 0..32767) in the classic C-library form: a 32-bit linear
    congruential state of which each draw returns bits 16..30. The state is one atomic word advanced by a
    compare-and-swap, so the audio thread and the message thread may draw from one generator at the same
    time without a lock: every draw takes a step of its own and no step is lost or repeated. */
class Rand15
{
public:
    static constexpr int maxValue = 32767;

    constexpr explicit Rand15 (uint32_t seed = 1) noexcept : state (seed) {}

    /** The next value, 0..32767. Any thread; never blocks, never allocates. */
    int next() noexcept;

    /** Restarts the sequence (for a test that renders the same thing twice and compares). */
    void reseed (uint32_t seed) noexcept { state.store (seed); }

    /** The one generator shared by the whole process, started from seed 1 and never reseeded, as the
        C library's rand() would be. */
    static Rand15& processWide() noexcept;

private:
    static_assert (std::atomic<uint32_t>::is_always_lock_free);
    std::atomic<uint32_t> state;
};
