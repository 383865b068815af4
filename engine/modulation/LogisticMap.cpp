#include "engine/modulation/LogisticMap.h"

#include <juce_core/juce_core.h>

void LogisticMap::setFrequency (float hz) noexcept
{
    rate = hz * 0.5f;
    if (! (rate > 0.0f))
        rate = 0.01f;
    // Held below INT_MAX: a tiny rate at a high sample rate must not overflow the cast.
    period = (int) juce::jmin (2.0e9f, sampleRate / rate + 0.5f);
}

float LogisticMap::getNextSample() noexcept
{
    if (++counter == 1)
        x = (x * r) * (1.0f - x);
    if (counter > period)
        counter = 0;
    return x;
}
