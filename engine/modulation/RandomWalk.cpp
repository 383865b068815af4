/*
 * Moves a raw value up and down between random turning points and smooths the corners. The pair
 * rising and wasRising carries the direction from call to call and marks where a new cycle begins.
 * The rate and frequency setters both end in updateSmoothing, which reads what they have just
 * stored.
 */
#include "engine/modulation/RandomWalk.h"
#include "engine/dsp/Rand15.h"

#include <juce_core/juce_core.h>

float RandomWalk::nextUnitRandom() noexcept
{
    auto& generator = ownGenerator != nullptr ? *ownGenerator : Rand15::processWide();
    return (float) (generator.next() * (1.0 / 32768.0));
}

void RandomWalk::setFrequency (float hz) noexcept
{
    baseRate = hz * 0.5f;
    rateSpread = (hz + hz) - hz * 0.5f;
    updateSmoothing();
}

void RandomWalk::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    inverseSampleRate = 1.0f / newSampleRate;
    updateSmoothing();
}

void RandomWalk::updateSmoothing() noexcept
{
    // rateSpread is 1.5 x the frequency: the smoothing corner.
    const float corner = rateSpread < 0.1f ? 0.1f : juce::jmin (sampleRate * 0.125f, rateSpread);
    // At the upper cap this is pi / 4, about 0.785; the delayed feedback in getNextSample is
    // stable only below 1.
    smoothing = juce::MathConstants<double>::twoPi / (double) sampleRate * (double) corner;
}

float RandomWalk::getNextSample() noexcept
{
    // True on the first call and after each lower turn. At the top both flags fall together, so
    // nothing is drawn there.
    if (rising != wasRising)   // a new cycle starts: new slopes and turns
    {
        const float r1 = nextUnitRandom();
        const float r2 = nextUnitRandom();
        const float r3 = nextUnitRandom();
        const float r4 = nextUnitRandom();
        // At 2 Hz a draw of 0.5 gives (0.5 * 3 + 1) * 2 = 5 units per second.
        stepUp = (r1 * rateSpread + baseRate) * 2.0f * inverseSampleRate;
        stepDown = (r2 * rateSpread + baseRate) * 2.0f * inverseSampleRate;
        upperTurn = r3 * 0.9f + 0.1f;
        lowerTurn = -(r4 * 0.9f + 0.1f);
    }

    if (rising)
    {
        value += stepUp;
        wasRising = true;
    }

    if (value >= upperTurn)
    {
        rising = false;
        value -= stepDown;
        wasRising = false;
    }
    else if (! rising)
    {
        value -= stepDown;
        wasRising = false;
    }

    if (value <= lowerTurn)
        rising = true;

    const double out = smoothed + smoothing * carry;
    // Saved for the next call, so the smoothing lags the walk by one sample.
    carry = (double) value - smoothed;
    smoothed = out;
    return (float) out;
}
