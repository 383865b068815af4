#include "engine/dsp/TptFilter.h"

#include <cmath>

TptFilter::TptFilter() { updateCoefficients(); }

void TptFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0)
        sampleRate = (float) spec.sampleRate;

    ic1 = ic2 = 0.0f;

    piOverRate = juce::MathConstants<float>::pi / sampleRate;
    limit = sampleRate * 0.5f - 10.0f;
    // A cutoff kept from a higher rate would put tan() past its pole and make the filter unstable.
    cutoff = juce::jlimit (20.0f, limit, cutoff);
    updateCoefficients();
    cutoffSmoothing = 1.0f - std::exp (-251.32742f / sampleRate);
}

void TptFilter::snapToZero() noexcept
{
    for (auto* s : { &ic1, &ic2 })
        if (std::abs (*s) < 1.0e-8f)
            *s = 0.0f;
}

void TptFilter::reset() noexcept { ic1 = ic2 = 0.0f; }
