/*
 * Turns phase into waveform samples. next maps the mix to a target and calls coreStep once, or
 * factor times when oversampled, filtering each step. coreStep smooths the mix, derives the two
 * cosine multipliers from it and evaluates shape at the running phase. The increment, smoothing
 * and filter coefficients all depend on the internal rate set by prepare.
 */
#include "engine/oscillators/DwpmOscillator.h"

#include <juce_core/juce_core.h>

#include <cmath>

void DwpmOscillator::prepare (float sampleRate, int newFactor) noexcept
{
    oversampled = newFactor > 1;
    factor = juce::jmax (1, newFactor);
    rate = (float) factor * (sampleRate > 0.0f ? sampleRate : 44100.0f);
    reset (0.0f, 261.0f);
    // One-pole step with a 1.4 ms time constant; using the internal rate keeps the glide equally
    // long at any factor.
    mixCoefficient = 1.0f - std::exp (-1.0f / (1.4f * 0.001f * rate));

    const float g = std::tan (62831.855f / rate);
    const float k = 1.4144272f;
    a1 = 1.0f / ((g + k) * g + 1.0f);
    a2 = a1 * g;
    a3 = a2 * g;
    for (int s = 0; s < 2; ++s)
        ic1[s] = ic2[s] = 0.0f;
}

void DwpmOscillator::reset (float mix, float frequencyHz) noexcept
{
    mixSmoothed = mix;
    crossfading = false;
    started = false;
    crossfadeCounter = 0;
    frequency = frequencyHz;
    harmonics = 8;
    width = 7.0f;
    const float a = mix * 0.69f + 0.2f;
    phase = a * 0.5f;
    mixTarget = a;
    increment = rate > 0.0f ? frequency / rate : 0.0f;
    crossfadeLength = 1024;
    crossfadeStep = 0.0009775171f;
}

// The pieces meet without a jump: the rise ends at 1, where t = 0 makes both cosines 1. At p = 1
// they reach odd multiples of pi, so the cycle ends at -1, where the next rise starts. With n = 8
// and mix 0.5, g = 34 and t = pi/2, giving cos(17 pi) = -1.
float DwpmOscillator::shape (float g, float l, float p) const noexcept
{
    if (p <= mixSmoothed)
        return p / mixSmoothed * 2.0f - 1.0f;
    const float t = juce::MathConstants<float>::pi * (p - mixSmoothed);
    return (std::cos (l * t) + std::cos (g * t)) * 0.5f;
}

float DwpmOscillator::coreStep (float target, int n, float w) noexcept
{
    mixSmoothed += (target - mixSmoothed) * mixCoefficient;
    const float e = 1.0f / (1.0f - mixSmoothed);
    const float g = (float) (2 * n + 1) * e;
    // The truncation to int keeps this multiplier odd before scaling, as shape's cycle end
    // requires.
    const float l = (float) (2 * (int) ((float) n * w) + 1) * e;

    if (! started)
    {
        // A note's first step adopts its count directly, so it doesn't fade from stale
        // multipliers.
        started = true;
        harmonicsInUse = n;
    }
    if (n != harmonicsInUse && ! crossfading)
    {
        crossfading = true;
        crossfadeCounter = 0;
        // The old multipliers stay frozen during the fade, while g and l keep following the mix. A
        // further count change mid-fade doesn't restart it.
        gPrevious = gInUse;
        lPrevious = lInUse;
    }

    float result;
    if (crossfading)
    {
        // Runs from 0 to 1023, and the step is about 1/1023, so the weight ends at 1.
        float c = (float) crossfadeCounter * crossfadeStep;
        if (++crossfadeCounter >= crossfadeLength)
        {
            crossfading = false;
            c = 1.0f;
            harmonicsInUse = n;
            gInUse = g;
            lInUse = l;
        }
        result = (1.0f - c) * shape (gPrevious, lPrevious, phase) + c * shape (g, l, phase);
    }
    else
    {
        gInUse = g;
        lInUse = l;
        result = shape (g, l, phase);
    }

    phase += increment;
    if (phase >= 1.0f || phase < 0.0f)   // also copes with an increment above a whole cycle
        phase -= std::floor (phase);
    return result;
}

float DwpmOscillator::next (float mix, int n, float w, float frequencyHz) noexcept
{
    // Held inside 0..1 so that the rise never fills the whole cycle (1 / (1 - mix) stays finite).
    const float target = juce::jlimit (0.0f, 1.0f, mix) * 0.69f + 0.2f;
    frequency = frequencyHz;
    increment = frequencyHz / rate;
    harmonics = n;
    width = w;

    if (! oversampled)
        return coreStep (target, n, w);

    float low = 0.0f;
    for (int step = 0; step < factor; ++step)
    {
        float x = coreStep (target, n, w);
        for (int s = 0; s < 2; ++s)
        {
            const float d = x - ic2[s];
            const float band = a1 * ic1[s] + a2 * d;
            low = ic2[s] + a2 * ic1[s] + a3 * d;
            ic1[s] = 2.0f * band - ic1[s];
            ic2[s] = 2.0f * low - ic2[s];
            x = low;
        }
    }
    // Only the last step's output is kept; the earlier ones act through the filter states.
    return low;
}
