#include "engine/SineRotator.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

void SineRotator::setRate (double newRate) noexcept
{
    rate = newRate;
    radiansPerHz = juce::MathConstants<double>::twoPi / newRate;
    lastHz = -1.0f;
}

void SineRotator::setFrequency (float hz) noexcept
{
    // Called every sample, mostly with the same frequency: skip the sine and the division then.
    if (hz == lastHz)
        return;
    lastHz = hz;
    const float f = juce::jmin (hz, (float) (0.25 * rate));
    // This recursion turns by 2 asin(k / 2) per sample, not by k: with k = 2 sin(w / 2) it plays the
    // asked frequency exactly (k = w would be 4 cents sharp at 1760 Hz at 44.1 kHz, a fifth of a
    // semitone near 4 kHz). w / 2 stays within pi / 4, where the rational sine is exact to float.
    k = 2.0f * juce::dsp::FastMathApproximations::sin ((float) (0.5 * f * radiansPerHz));
    // Computed before the integer cast and on the magnitude: a negative or junk frequency stays defined.
    const float period = 8192.0f / (std::abs (f) / 1000.0f + 1.0f);
    renormPeriod = period >= 512.0f ? (period <= 16384.0f ? (int) period : 16384) : 512;
}

float SineRotator::next (float sync) noexcept
{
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
    {
        // The recursion runs on an ellipse, x^2 + y^2 - k x y = constant, not on a circle; scaling that
        // invariant (rather than x^2 + y^2) keeps the sine's peak at exactly 1. Scaling the circle's radius
        // instead would step the level by up to 1.5 dB at each renormalisation of a 4 kHz note.
        const float r = std::sqrt ((x * x + y * y - k * x * y) / (1.0f - 0.25f * k * k));
        if (r > 0.0001f)
        {
            x /= r;
            y /= r;
        }
        else
        {
            x = 1.0f;
            y = 0.0f;
        }
        counter = 0;
    }
    lastSync = sync;
    return y;
}

void SineRotator::reset() noexcept
{
    x = 1.0f;
    y = 0.0f;
    lastSync = 0.0f;
    counter = 0;
}
