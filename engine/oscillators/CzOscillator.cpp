#include "engine/oscillators/CzOscillator.h"
#include "engine/dsp/DspMaths.h"
#include "engine/params/SharedConstants.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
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
    blendShape = shape;   // sineBlend 1 is the blend of shape 1
    lp1Gain = 1.0f, lp1Coef = 0.0f, lp1State = 0.0f;
    lp2Gain = 1.0f, lp2Coef = 0.0f, lp2State = 0.0f;
    shapeGain = 1.0f, shapeCoef = 0.0f, shapeSmoothed = 0.0f;
    cachedRatioMode = -1;   // no ratio computed yet
    unsettle();
    cachedRatioControl = 0.0f;
    updateWeights();
    pitchTable = sharedPitchRatioTable();
}

void CzOscillator::resetPhases() noexcept
{
    unsettle();
    warpRotator.reset();
    pitchRotator.reset();
    held = 0.0f;
    // The low-pass states and shapeSmoothed are not touched here and carry on from their present
    // values.
    pulsePhase = 0.5f;
    sweepPosition = 0.0f;
    // A forced resynchronisation: both start exactly at phase 0 and remember sync 1.
    pitchRotator.next (1.0f);
    warpRotator.next (1.0f);
}

void CzOscillator::setSampleRate (float sampleRate) noexcept
{
    // pulsePeriod still belongs to the old rate until applyBaseFrequency runs again.
    unsettle();
    rate = juce::jmax (16000.0f, sampleRate);
    const float factor = oversampling ? 4.0f : 1.0f;
    const double internalRate = juce::jmax (16000.0, (double) rate * factor);
    warpRotator.setRate (internalRate);
    pitchRotator.setRate (internalRate);
    rateTimesFactor = rate * factor;

    const float corner = oversampling ? juce::jlimit (1.0e-6f, 0.5f, 19000.0f / (rate * 4.0f))
                                      : juce::jlimit (1.0e-6f, 0.5f, 14000.0f / rate);
    // At 48 kHz without oversampling the corner is 14000 / 48000 = 0.292, giving a coefficient of
    // 0.16 and a gain of 0.84. The two add up to 1, so a constant input keeps its level.
    lp1Coef = lp2Coef = std::exp (-twoPi * corner);
    lp1Gain = lp2Gain = 1.0f - lp1Coef;
    // Uses rate rather than the internal rate because the shape smoother steps once per output
    // sample.
    shapeCoef = std::exp (-twoPi * juce::jlimit (1.0e-6f, 0.5f, 20.0f / rate));
    shapeGain = 1.0f - shapeCoef;
    updateWarpRatio();
}

void CzOscillator::setOversampling (bool on) noexcept
{
    if (on == oversampling)
        return;
    // Stored first, because setSampleRate reads the flag to choose the factor and corner.
    oversampling = on;
    setSampleRate (rate);
}

void CzOscillator::setSweepRange (float start, float sustain) noexcept
{
    unsettle();
    sweepStart = (2.0f * start - 1.0f) * 36.0f;
    sweepSustain = (2.0f * juce::jlimit (0.0f, 1.0f, sustain) - 1.0f) * 36.0f;
    // Kept so that stepSweep can return it without a lookup once the sweep has ended.
    sweepSustainRatio = lookupPitchRatio (pitchTable, sweepSustain);
}

void CzOscillator::updateRatio() noexcept
{
    cachedRatioMode = mode;
    cachedRatioControl = ratioControl;
    const float x = ratioControl;
    switch (mode)
    {
        case justInterval: warpRatio = signedJustRatio (roundEven (24.0f * x - 12.0f)); break;
        case ratioTable:
        {
            const int row = (int) std::floor (11.0f * x);
            warpRatio = row >= 0 && row < numXpRatios ? (float) xpRatioTable[row].ratio : 1.0f;
            break;
        }
        default: warpRatio = 10.0f * std::pow (1600.0f, x); break;
    }
}

void CzOscillator::updateWeights() noexcept
{
    // init needs both pairs computed outright, as applyShape refreshes a pair only when its input
    // changes.
    updateWindowWeights();
    updatePitchWeights();
}

// Equal-power pairs, fixed between setShape calls: computed on change rather than at the internal rate
// (the pitch pair in the header: a pulse moved by the LFO changes it every sample).
void CzOscillator::updateWindowWeights() noexcept
{
    // The squares add up to about 1: a sineBlend of 0.6 gives 0.588 for the sine and 0.809 for the
    // pulse, and 1 leaves the pulse alone.
    windowSineWeight = rationalSine ((1.0f - sineBlend) * halfPi);
    windowPulseWeight = rationalSine (sineBlend * halfPi);
}
