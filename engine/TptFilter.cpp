#include "engine/TptFilter.h"

#include <cmath>

namespace
{
// 1/Q must stay finite: at Q = 0 the damping term turns every output into NaN.
constexpr float smallestQ = 1.0e-3f;
}

TptFilter::TptFilter() : ic1 (1, 0.0f), ic2 (1, 0.0f)
{
    updateCoefficients();
}

void TptFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0)
        sampleRate = (float) spec.sampleRate;

    // Always keep one channel of state: processSample reads channel 0 even before the first prepare.
    const auto channels = (size_t) juce::jmax (1u, (unsigned int) spec.numChannels);
    ic1.assign (channels, 0.0f);
    ic2.assign (channels, 0.0f);

    piOverRate = juce::MathConstants<float>::pi / sampleRate;
    limit = sampleRate * 0.5f - 10.0f;
    // A cutoff kept from a higher rate would put tan() past its pole and make the filter unstable.
    cutoff = juce::jlimit (20.0f, limit, cutoff);
    updateCoefficients();
    cutoffSmoothing = 1.0f - std::exp (-251.32742f / sampleRate);
}

void TptFilter::setCutoff (float frequencyHz, float newQ) noexcept
{
    if (std::isfinite (frequencyHz))
        smoothedCutoff += (frequencyHz - smoothedCutoff) * cutoffSmoothing;

    const float newCutoff = smoothedCutoff < 20.0f ? 20.0f : juce::jmin (limit, smoothedCutoff);
    const float heldQ = newQ >= smallestQ ? newQ : smallestQ; // also catches NaN

    // Called every sample; once the smoother has settled, the tan would give the same coefficients.
    if (newCutoff == cutoff && heldQ == Q)
        return;
    cutoff = newCutoff;
    Q = heldQ;
    updateCoefficients();
}

void TptFilter::updateCoefficients() noexcept
{
    g = std::tan (cutoff * piOverRate);
    const double r2 = 1.0 / (double) Q;
    R2 = (float) r2;
    h = (float) (1.0 / (1.0 + r2 * (double) g + (double) g * (double) g));
}

float TptFilter::processSample (float x) noexcept
{
    const float s1 = ic1[0] = juce::jlimit (-stateClamp, stateClamp, ic1[0]);
    const float s2 = ic2[0] = juce::jlimit (-stateClamp, stateClamp, ic2[0]);

    const float hp = (x - (g + R2) * s1 - s2) * h;
    const float bp = hp * g + s1;
    ic1[0] = bp + hp * g;
    const float lp = bp * g + s2;
    ic2[0] = lp + bp * g;

    switch (type)
    {
        case bandPass: return bp;
        case highPass: return hp;
        case allPass:  return x - 2.0f * R2 * bp;
        default:       return lp;
    }
}

void TptFilter::snapToZero() noexcept
{
    for (auto* states : { &ic1, &ic2 })
        for (auto& s : *states)
            if (std::abs (s) < 1.0e-8f)
                s = 0.0f;
}

void TptFilter::reset() noexcept
{
    std::fill (ic1.begin(), ic1.end(), 0.0f);
    std::fill (ic2.begin(), ic2.end(), 0.0f);
}
