/*
 * Moves a held value towards each target by a bounded step, which is recomputed whenever the slope
 * or sample rate changes.
 */
#include "engine/modulation/SlewLimiter.h"

#include <juce_core/juce_core.h>

void SlewLimiter::setSlope (float newSlope, float frequency) noexcept
{
    bySlope = true;
    slope = newSlope;
    referenceFrequency = frequency;
    updateStep();
}

void SlewLimiter::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateStep();
}

void SlewLimiter::updateStep() noexcept
{
    if (! (sampleRate > 0.0f))
        step = 0.0f;
    else if (bySlope)
        step = slope > 0.0f && referenceFrequency > 0.0f ? 1.0f / (slope / referenceFrequency) / sampleRate : 1.0f;
    else
        step = timeSeconds > 0.0f ? 1.0f / timeSeconds / sampleRate : 1.0f;
}

float SlewLimiter::process (float target) noexcept
{
    // A remaining distance smaller than step is taken whole, so the output does not overshoot; a
    // step of 0 freezes it.
    value += juce::jlimit (-step, step, target - value);
    return value;
}
