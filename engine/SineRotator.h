#pragma once

#include <limits>

/** A recursive sine oscillator (two multiply-adds per sample) whose state is renormalised every 512 to
    16384 samples, more often at high frequencies where rounding drifts faster. A rising sync input
    restarts it at phase 0. */
class SineRotator
{
public:
    /** Rate in Hz; the frequency coefficient follows at the next setFrequency. */
    void setRate (double newRate) noexcept;

    /** Frequency in Hz, held at a quarter of the rate at most (negative runs backwards). */
    void setFrequency (float hz) noexcept;

    /** The next sine value; a sync value above the previous one restarts the sine and returns 0. */
    float next (float sync) noexcept;

    /** Phase 0 (x 1, y 0), sync and renormalisation counter cleared. */
    void reset() noexcept;

    float getCoefficient() const noexcept { return k; }
    double getRate() const noexcept { return rate; }
    int getRenormPeriod() const noexcept { return renormPeriod; }

private:
    float x = 1.0f, y = 0.0f;
    float lastSync = 0.0f;
    float k = 0.0f;
    double radiansPerHz = 6.283185307179586 / 48000.0;
    double rate = 48000.0;
    int counter = 0;
    int renormPeriod = 8192;
    float lastFrequencyHz = std::numeric_limits<float>::quiet_NaN(); // never equal: the first call computes
};
