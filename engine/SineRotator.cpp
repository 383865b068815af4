#include "engine/SineRotator.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

void SineRotator::setRate (double newRate) noexcept
{
    rate = newRate;
    radiansPerHz = juce::MathConstants<double>::twoPi / newRate;
    lastFrequencyHz = std::numeric_limits<float>::quiet_NaN(); // recompute at the next setFrequency
}

void SineRotator::setFrequency (float hz) noexcept
{
    if (hz == lastFrequencyHz) // the voice sets both sines every sample; mostly nothing has changed
        return;
    lastFrequencyHz = hz;

    // Held to a quarter of the rate either way (a negative frequency runs backwards); NaN stops it.
    const float quarterRate = (float) (0.25 * rate);
    const float f = std::isnan (hz) ? 0.0f : juce::jlimit (-quarterRate, quarterRate, hz);
    // This recursion turns by 2 asin(k / 2) per sample, not by k: with k = 2 sin(w / 2) it plays the
    // asked frequency exactly (k = w would be 4 cents sharp at 1760 Hz at 44.1 kHz, a fifth of a
    // semitone near 4 kHz). w / 2 stays within pi / 4, where this odd polynomial is exact to float.
    const float h = (float) (0.5 * f * radiansPerHz);
    const float h2 = h * h;
    k = 2.0f * h * (1.0f + h2 * (-1.0f / 6.0f + h2 * (1.0f / 120.0f + h2 * (-1.0f / 5040.0f + h2 * (1.0f / 362880.0f)))));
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
