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
    static constexpr int numRows = 7;
    double rows[numRows] {};
    int counter = 0;
};
