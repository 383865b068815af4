#pragma once

#include <cstddef>
#include <vector>

/** What lets a ring's clear touch no sample: the writes since the last clear, counted up to the ring's
    size. A read of a sample written before the clear gives 0 until the ring writes over it, so the ring
    sounds exactly as if every sample had been zeroed. */
struct WritesSinceClear
{
    int count = 0;

    void clear() noexcept { count = 0; }
    void countWrite (int size) noexcept
    {
        if (count < size)
            ++count;
    }
    /** Every sample has been written since the clear (size = mask + 1). */
    bool allCurrent (int mask) const noexcept { return count > mask; }
    /** The sample at index (masked) as a read sees it: 0 when it was written before the clear. */
    float sampleAt (const std::vector<float>& data, int mask, int writeIndex, int index) const noexcept
    {
        index &= mask;
        return count > mask || ((writeIndex - 1 - index) & mask) < count ? data[(std::size_t) index] : 0.0f;
    }
};

/*  A fractional delay line whose length is a power of two, so that every wrap is one AND.

    Reads with four-point Hermite interpolation at `delay` samples (set before each call), then
    writes; the result is the mean of this read and the previous one, so an impulse comes out
    split over delay and delay + 1 samples. Allocates only in the constructor.

    clear() touches no sample: it only forgets how many were written, and a read of a sample
    written before the clear gives 0 until the line writes over it. The line then sounds exactly
    as if every sample had been zeroed, without a clear of the whole line in one audio block.
*/
class PowerOfTwoRingBuffer
{
public:
    PowerOfTwoRingBuffer (double initialDelay, int minimumSize);

    /** The smallest power of two at or above n (n itself when it is one). */
    static int nextPowerOfTwo (int n) noexcept;

    float process (float input) noexcept;

    /** Silences the stored samples and the latest output; the previous output is kept. */
    void clear() noexcept;

    /** The sample at index (masked) as a read sees it: 0 when it was written before the last clear. */
    float sampleAt (int index) const noexcept { return written.sampleAt (data, mask, writeIndex, index); }

    std::vector<float> data;
    int size = 0;
    int mask = 0;
    int writeIndex = 0;
    double delay = 1400.0;
    float output = 0.0f;
    float previousOutput = 0.0f;

private:
    WritesSinceClear written;
};

/** Four-point Hermite interpolation from y0 toward y1 by f; ym1 and y2 are the outer neighbours. */
inline double hermite (double ym1, double y0, double y1, double y2, double f) noexcept
{
    const double c1 = 0.5 * (y1 - ym1);
    const double c2 = ym1 - 2.5 * y0 + 2.0 * y1 - 0.5 * y2;
    const double c3 = 0.5 * (y2 - ym1) + 1.5 * (y0 - y1);
    return y0 + f * (c1 + f * (c2 + f * c3));
}
