/*
 * Sums held random rows of different ages into pink noise.
 */
#include "engine/PinkNoise.h"

double PinkNoise::nextWhite() noexcept
{
    seed = seed * 1664525u + 1013904223u;
    return (double) (int32_t) seed / 2147483648.0;
}

double PinkNoise::getNextSample() noexcept
{
    white = nextWhite();
    const int c = counter;
    // The tests look for the lowest set bit, so at most one row is redrawn per sample: c = 12
    // redraws row3, c = 0 none.
    if ((c & 1) == 1)
        row1 = nextWhite();
    if ((c & 3) == 2)
        row2 = nextWhite();
    if ((c & 7) == 4)
        row3 = nextWhite();
    if ((c & 15) == 8)
        row4 = nextWhite();
    if ((c & 31) == 16)
        row5 = nextWhite();
    if ((c & 63) == 32)
        row6 = nextWhite();
    if ((c & 127) == 64)
        row7 = nextWhite();
    counter = (c + 1) & 127;
    return (white + row1 + row2 + row3 + row4 + row5 + row6 + row7) * 0.125;
}
