#pragma once

#include <cstdint>

/** Pink noise by the Voss-McCartney method: white noise plus seven rows of held white noise, row n
    redrawn every 2^n samples, from a fixed seed, so every instance plays the same sequence. Results lie in
    -1..1. */
class PinkNoise
{
public:
    double getNextSample() noexcept;

private:
    double nextWhite() noexcept;

    uint32_t seed = 0xdeadbeefu;
    double white = 0.0;
    double row1 = 0.0, row2 = 0.0, row3 = 0.0, row4 = 0.0, row5 = 0.0, row6 = 0.0, row7 = 0.0;
    int counter = 0;
};
