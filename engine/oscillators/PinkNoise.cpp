#include "engine/oscillators/PinkNoise.h"

double PinkNoise::nextWhite() noexcept
{
    seed = seed * 1664525u + 1013904223u;
    return (double) (int32_t) seed / 2147483648.0;
}

double PinkNoise::getNextSample() noexcept
{
    white = nextWhite();
    double sum = white;
    // Row n is redrawn when the counter is 2^(n-1) modulo 2^n: every second sample for the first row,
    // every 128th for the seventh, never two rows on the same sample.
    for (int n = 1; n <= numRows; ++n)
    {
        if ((counter & ((1 << n) - 1)) == 1 << (n - 1))
            rows[n - 1] = nextWhite();
        sum += rows[n - 1];
    }
    counter = (counter + 1) & 127;
    return sum * 0.125;
}
