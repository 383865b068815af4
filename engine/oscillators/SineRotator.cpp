#include "engine/oscillators/SineRotator.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

void SineRotator::setRate (double newRate) noexcept
{
    rate = newRate;
    radiansPerHz = juce::MathConstants<double>::twoPi / newRate;
    lastFrequencyHz = std::numeric_limits<float>::quiet_NaN();   // recompute at the next setFrequency
}

void SineRotator::renormalise() noexcept
{
    auto& [x, y, lastSync, counter] = state;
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

void SineRotator::reset() noexcept { state = {}; }
