#pragma once

#include <cmath>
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

    /** next (0.0f): the oscillator's own sines run without a sync input. */
    float nextUnsynced() noexcept;

    /** Four nextUnsynced steps (one oversampled output sample), in registers where no sync or
        renormalisation falls among them. */
    void nextUnsynced (float (&out)[4]) noexcept;

    /** Phase 0 (x 1, y 0), sync and renormalisation counter cleared. */
    void reset() noexcept;

    float getCoefficient() const noexcept { return k; }
    double getRate() const noexcept { return rate; }
    double getRadiansPerHz() const noexcept { return radiansPerHz; }
    int getRenormPeriod() const noexcept { return renormPeriod; }

    /** What runs from step to step. For code that runs the steps itself (the voice's lanes): it takes
        the state, runs, and hands it back. */
    struct State
    {
        float x = 1.0f, y = 0.0f;
        float lastSync = 0.0f;
        int counter = 0;   // steps since the last renormalisation
    };
    const State& getState() const noexcept { return state; }
    void setState (const State& newState) noexcept { state = newState; }

private:
    void renormalise() noexcept;

    State state;
    float k = 0.0f;
    double radiansPerHz = 6.283185307179586 / 48000.0;
    double rate = 48000.0;
    int renormPeriod = 8192;
    float lastFrequencyHz = std::numeric_limits<float>::quiet_NaN();   // never equal: the first call computes
};

// Both run once per sample (next four times when oversampling): defined here so that callers inline them.
inline void SineRotator::setFrequency (float hz) noexcept
{
    if (hz == lastFrequencyHz)   // the voice sets both sines every sample; mostly nothing has changed
        return;
    lastFrequencyHz = hz;

    // Held to a quarter of the rate either way (a negative frequency runs backwards); NaN stops it.
    const float quarterRate = (float) (0.25 * rate);
    const float f = std::isnan (hz) ? 0.0f : (hz < -quarterRate ? -quarterRate : (quarterRate < hz ? quarterRate : hz));
    // This recursion turns by 2 asin(k / 2) per sample, not by k: with k = 2 sin(w / 2) it plays the
    // asked frequency exactly (k = w would be 4 cents sharp at 1760 Hz at 44.1 kHz, a fifth of a
    // semitone near 4 kHz). w / 2 stays within pi / 4, where this odd polynomial is exact to float.
    const float h = (float) (0.5 * f * radiansPerHz);
    const float h2 = h * h;
    k = 2.0f * h
        * (1.0f + h2 * (-1.0f / 6.0f + h2 * (1.0f / 120.0f + h2 * (-1.0f / 5040.0f + h2 * (1.0f / 362880.0f)))));
    const float period = 8192.0f / (std::abs (f) / 1000.0f + 1.0f);
    renormPeriod = period >= 512.0f ? (period <= 16384.0f ? (int) period : 16384) : 512;
}

inline float SineRotator::next (float sync) noexcept
{
    auto& [x, y, lastSync, counter] = state;
    if (sync > lastSync)
    {
        lastSync = sync;
        counter = 0;
        x = 1.0f;
        y = 0.0f;
        return 0.0f;
    }

    ++counter;
    x -= k * y;
    y += k * x;
    if (counter >= renormPeriod)
        renormalise();
    lastSync = sync;
    return y;
}

inline float SineRotator::nextUnsynced() noexcept
{
    auto& [x, y, lastSync, counter] = state;
    if (lastSync != 0.0f)   // a restart (below 0) or the first step after a sync pulse
        return next (0.0f);
    ++counter;
    x -= k * y;
    y += k * x;
    if (counter >= renormPeriod)
        renormalise();
    return y;
}

inline void SineRotator::nextUnsynced (float (&out)[4]) noexcept
{
    auto& [x, y, lastSync, counter] = state;
    if (lastSync != 0.0f || counter + 4 >= renormPeriod)
    {
        for (auto& v : out)
            v = nextUnsynced();
        return;
    }
    float cx = x, cy = y;
    for (auto& v : out)
    {
        cx -= k * cy;
        cy += k * cx;
        v = cy;
    }
    x = cx;
    y = cy;
    counter += 4;
}
