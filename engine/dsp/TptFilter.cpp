#include "engine/dsp/TptFilter.h"

#include <cmath>

TptFilter::TptFilter() { updateCoefficients(); }

void TptFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0)
        sampleRate = (float) spec.sampleRate;

    state.ic1 = state.ic2 = 0.0f;

    piOverRate = juce::MathConstants<float>::pi / sampleRate;
    limit = sampleRate * 0.5f - 10.0f;
    // A cutoff kept from a higher rate would put tan() past its pole and make the filter unstable.
    cutoff = juce::jlimit (20.0f, limit, cutoff);
    updateCoefficients();
    cutoffSmoothing = 1.0f - std::exp (-251.32742f / sampleRate);
}

void TptFilter::snapToZero() noexcept
{
    for (auto* s : { &state.ic1, &state.ic2 })
        if (std::abs (*s) < 1.0e-8f)
            *s = 0.0f;
}

void TptFilter::reset() noexcept { state.ic1 = state.ic2 = 0.0f; }

void TptFilter::setCoefficients (const Coefficients& c) noexcept
{
    cutoff = c.cutoff;
    Q = c.q;
    g = c.g;
    h = c.h;
    R2 = c.r2;
    r2Q = std::numeric_limits<float>::quiet_NaN();   // the double 1/Q follows at the next change
}
