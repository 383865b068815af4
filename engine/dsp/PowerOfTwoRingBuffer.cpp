/*
 * Delays a signal by a fractional number of samples in a ring whose power-of-two size lets a mask
 * wrap indices. process reads before it writes; clear marks the contents stale instead of zeroing
 * them.
 */
#include "engine/dsp/PowerOfTwoRingBuffer.h"

#include <algorithm>
#include <cmath>

PowerOfTwoRingBuffer::PowerOfTwoRingBuffer (double initialDelay, int minimumSize)
    : size (nextPowerOfTwo (std::max (minimumSize, 4))), mask (size - 1), delay (initialDelay)
{
    data.assign ((size_t) size, 0.0f);
    written.count = size;
}

int PowerOfTwoRingBuffer::nextPowerOfTwo (int n) noexcept
{
    // 1000 gives k = 9, and 512 is not 1000, so the result is 1024.
    const int k = (int) std::log2 ((double) n);
    return (1 << k) == n ? n : 1 << (k + 1);
}

float PowerOfTwoRingBuffer::process (float input) noexcept
{
    previousOutput = output;

    // One wrap covers delays up to size: writeIndex 2, delay 3.5 and size 8 give position 6.5.
    double position = (double) writeIndex - delay;
    if (position < 0.0)
        position += (double) size;
    const int i = (int) position;
    const double f = position - (double) i;

    double v = written.allCurrent (mask)
                   ? hermite (data[(size_t) ((i - 1) & mask)], data[(size_t) (i & mask)],
                              data[(size_t) ((i + 1) & mask)], data[(size_t) ((i + 2) & mask)], f)
                   : hermite (sampleAt (i - 1), sampleAt (i), sampleAt (i + 1), sampleAt (i + 2), f);
    if (std::abs (v) <= 1.0e-8)
        v = 0.0;
    output = (float) v;

    data[(size_t) writeIndex] = input;
    writeIndex = (writeIndex + 1) & mask;
    written.countWrite (size);
    return (output + previousOutput) * 0.5f;
}

void PowerOfTwoRingBuffer::clear() noexcept
{
    written.clear();
    // The next process call averages this value in, so old sound must not remain here.
    output = 0.0f;
}
