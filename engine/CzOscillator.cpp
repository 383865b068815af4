#include "engine/CzOscillator.h"
#include "engine/ProcessorHelpers.h"
#include "engine/SharedConstants.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Pulse periods stay finite: in mode 0 the window frequency may reach 0 Hz (10 Hz less 10 Hz of beating),
// and in mode 2 a low note with negative beating makes it negative, which would run the pulse counter away.
constexpr float lowestPulseHz = 1.0e-3f;
}

float rationalSine (float radians) noexcept
{
    // The fold feeds up to about 3 pi; the voice's arguments never come near the 2^24 pi where float
    // steps exceed a cycle.
    if (radians > pi || radians < -pi)
        radians -= twoPi * std::floor ((radians + pi) * (1.0f / twoPi));
    return juce::dsp::FastMathApproximations::sin (radians);
}

float warpFold (float r, float amount) noexcept
{
    float wr, w1, w2;
    if (amount <= 1.0f)
    {
        wr = 1.0f - amount;
        w1 = amount;
        w2 = 0.0f;
    }
    else
    {
        wr = 0.0f;
        w1 = 2.0f - amount;
        w2 = amount - 1.0f;
    }
    const float folded = wr * r + w1 * rationalSine (pi * r);
    return w2 > 0.0f ? folded + w2 * (2.0f * rationalSine (pi * r * r) - 1.0f) : folded;
}

void CzOscillator::init() noexcept
{
    // Consistent with 48 kHz until setSampleRate: one radian per hertz would make the sines unstable
    // (coefficient above 2) for any pitch above 2 Hz.
    for (auto* rotator : { &warpRotator, &pitchRotator })
    {
        *rotator = SineRotator {};
        rotator->setRate (48000.0);
    }
    pulseMix = 0.0f;
    holdDecay = 0.9995f;
    warpAmount = 0.0f;
    frequency = 1.0f;
    pulsePhase = 0.0f;
    pulsePeriod = 400.0f;
    warpRatio = 2000.0f;
    rateTimesFactor = 48000.0f;
    held = 0.0f;
    sweepStart = sweepSustain = 0.0f;
    sweepRate = 0.0f;
    sweepSustainRatio = 1.0f;
    sweepPosition = 0.0f;
    syncSum = false;
    threshold = 1.0f;
    mode = fixedWindow;
    beatingHz = 1.0f;
    oversampling = false;
    rate = 48000.0f;
    shape = 1.0f;
    ratioControl = 1.0f;
    sineBlend = 1.0f;
    lp1Gain = 1.0f, lp1Coef = 0.0f, lp1State = 0.0f;
    lp2Gain = 1.0f, lp2Coef = 0.0f, lp2State = 0.0f;
    shapeGain = 1.0f, shapeCoef = 0.0f, shapeSmoothed = 0.0f;
    cachedRatioMode = -1; // no ratio computed yet
    cachedRatioControl = 0.0f;
    updateWeights();
    buildPitchRatioTable (pitchTable.data());
}

void CzOscillator::resetPhases() noexcept
{
    warpRotator.reset();
    pitchRotator.reset();
    held = 0.0f;
    pulsePhase = 0.5f;
    sweepPosition = 0.0f;
    // A forced resynchronisation: both start exactly at phase 0 and remember sync 1.
    pitchRotator.next (1.0f);
    warpRotator.next (1.0f);
}

void CzOscillator::setSampleRate (float sampleRate) noexcept
{
    rate = juce::jmax (16000.0f, sampleRate);
    const float factor = oversampling ? 4.0f : 1.0f;
    const double internalRate = juce::jmax (16000.0, (double) rate * factor);
    warpRotator.setRate (internalRate);
    pitchRotator.setRate (internalRate);
    rateTimesFactor = rate * factor;

    const float corner = oversampling ? juce::jlimit (1.0e-6f, 0.5f, 19000.0f / (rate * 4.0f))
                                      : juce::jlimit (1.0e-6f, 0.5f, 14000.0f / rate);
    lp1Coef = lp2Coef = std::exp (-twoPi * corner);
    lp1Gain = lp2Gain = 1.0f - lp1Coef;
    shapeCoef = std::exp (-twoPi * juce::jlimit (1.0e-6f, 0.5f, 20.0f / rate));
    shapeGain = 1.0f - shapeCoef;
    updateWarpRatio();
}

void CzOscillator::setOversampling (bool on) noexcept
{
    if (on == oversampling)
        return;
    oversampling = on;
    setSampleRate (rate);
}

void CzOscillator::updateWarpRatio() noexcept
{
    // The voice calls this twice a sample; the ratio (a pow in mode 0) changes only with its inputs.
    if (mode != cachedRatioMode || ratioControl != cachedRatioControl)
    {
        cachedRatioMode = mode;
        cachedRatioControl = ratioControl;
        const float x = ratioControl;
        switch (mode)
        {
            case justInterval:
                warpRatio = signedJustRatio (roundEven (24.0f * x - 12.0f));
                break;
            case ratioTable:
            {
                const int row = (int) std::floor (11.0f * x);
                warpRatio = row >= 0 && row < numXpRatios ? (float) xpRatioTable[row].ratio : 1.0f;
                break;
            }
            default:
                warpRatio = 10.0f * std::pow (1600.0f, x);
                break;
        }
    }

    switch (mode)
    {
        case justInterval: threshold = shape * 1.5f - 1.0f; break;
        case ratioTable:   threshold = (1.0f - shape) * 0.91f + 0.09f; break;
        default:           threshold = 1.0f - shape * 0.95f; break;
    }
}

void CzOscillator::setShape (float width, float newPulseMix, bool smooth) noexcept
{
    shape = juce::jlimit (0.0f, 1.0f, width * width);
    if (smooth)
    {
        shapeSmoothed = shapeCoef * shapeSmoothed + shapeGain * shape;
        shape = shapeSmoothed;
    }
    shape = juce::jmax (1.0e-11f, shape);
    const float newSineBlend = std::sqrt (shape) * 0.4f + 0.6f;
    if (newSineBlend != sineBlend || newPulseMix != pulseMix)
    {
        pulseMix = newPulseMix;
        sineBlend = newSineBlend;
        updateWeights();
    }
    updateWarpRatio();
}

void CzOscillator::updateWeights() noexcept
{
    // Equal-power pairs, fixed between setShape calls: computed here rather than at the internal rate.
    windowSineWeight = rationalSine ((1.0f - sineBlend) * halfPi);
    windowPulseWeight = rationalSine (sineBlend * halfPi);
    const float p = juce::jlimit (0.0f, 1.0f, pulseMix);
    pitchWeight = rationalSine ((1.0f - p) * halfPi);
    windowWeight = rationalSine (p * halfPi);
}

void CzOscillator::setSweepRange (float start, float sustain) noexcept
{
    sweepStart = (2.0f * start - 1.0f) * 36.0f;
    sweepSustain = (2.0f * juce::jlimit (0.0f, 1.0f, sustain) - 1.0f) * 36.0f;
    sweepSustainRatio = lookupPitchRatio (pitchTable.data(), sweepSustain);
}

void CzOscillator::setBaseFrequency (float hz) noexcept
{
    float ratio;
    if (! (sweepPosition > 1.0f))
    {
        sweepPosition += sweepRate; // the last step may overshoot 1 a little
        ratio = lookupPitchRatio (pitchTable.data(), (1.0f - sweepPosition) * sweepStart + sweepPosition * sweepSustain);
    }
    else
    {
        ratio = sweepSustainRatio;
    }
    frequency = ratio * hz;

    float warpHz, pulseHz;
    switch (mode)
    {
        case justInterval:
            warpHz = warpRatio * frequency + beatingHz;
            pulseHz = warpRatio * frequency;
            break;
        case ratioTable:
            warpHz = pulseHz = warpRatio * frequency + beatingHz;
            break;
        default:
            pulseHz = beatingHz + warpRatio;
            warpHz = syncSum ? pulseHz * frequency : pulseHz;
            break;
    }

    warpRotator.setFrequency (warpHz);
    pitchRotator.setFrequency (frequency);
    pulsePeriod = rateTimesFactor / juce::jmax (lowestPulseHz, std::abs (pulseHz));
}

float CzOscillator::renderSample() noexcept
{
    float a = pitchRotator.next (0.0f);
    float b;

    if (mode == justInterval)
    {
        const float w = warpRotator.next (0.0f);
        if (w >= threshold)
        {
            b = 1.0f;
        }
        else
        {
            b = -1.0f;
            a = holdDecay * held;
        }
    }
    else
    {
        if (pulsePhase >= pulsePeriod)
            pulsePhase -= pulsePeriod;
        const float o = pulsePhase < pulsePeriod * threshold * 0.5f ? 1.0f : -1.0f;
        pulsePhase += 1.0f;
        const float m = warpRotator.next (0.0f);
        b = m * windowSineWeight + o * windowPulseWeight;
        if (! (b > 0.0f))
            a = holdDecay * held;
    }

    held = std::abs (a) > 1.0e-8f ? a : 0.0f;

    float r = pitchWeight * a + windowWeight * b;
    if (warpAmount > 0.0005f)
        r = warpFold (r, warpAmount);
    return r;
}

float CzOscillator::getNextSample() noexcept
{
    if (! oversampling)
    {
        const float r = renderSample();
        lp1State = lp1Coef * lp1State + lp1Gain * r;
        lp2State = lp2Coef * lp2State + lp2Gain * lp1State;
    }
    else
    {
        // The low-pass runs at the internal rate on the running mean of the group: after the fourth
        // sample it sees their average. (Scaling every partial sum by 1/4 instead would cost 3 to 5 dB
        // whenever oversampling is switched on.)
        static constexpr float meanOf[] = { 1.0f, 1.0f / 2.0f, 1.0f / 3.0f, 1.0f / 4.0f };
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            sum += renderSample();
            lp1State = lp1Gain * (meanOf[i] * sum) + lp1Coef * lp1State;
            lp2State = lp2Gain * lp1State + lp2Coef * lp2State;
        }
    }

    return mode == fixedWindow ? juce::jlimit (-1.0f, 1.0f, lp2State) : lp2State;
}
