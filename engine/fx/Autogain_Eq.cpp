/*
 * Folds the first two channels to mono, filters the sum through a fixed chain and scales the
 * result up. prepareFilters must run first: it sets the rate, the ramps and the modulator that
 * process relies on. After that, updateTargets passes the inputs on before each block, and process
 * steps ramps and modulator on every second sample, redesigns the filters whose inputs moved and
 * runs the signal through them. Filter states, ramps and modulator phase carry over from block to
 * block.
 */
#include "engine/fx/Autogain_Eq.h"

#include <cmath>

namespace tarvelo
{
namespace
{
    using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
}

Autogain_Eq::Autogain_Eq()
{
    // Entry i holds the ratio for i * 0.1 - 22 semitones, so entry 0 is 22 semitones down and
    // entry 440 is 22 up.
    const float semitone = std::pow (2.0f, 1.0f / 12.0f);
    for (int i = 0; i < numSemitoneRatios; ++i)
        semitoneRatios[(size_t) i] = std::pow (semitone, (float) i * 0.1f - 22.0f);
    // The middle entry stands for no offset. Set to exactly 1, it keeps rounding in the power from
    // detuning a filter whose sweep depth is zero.
    semitoneRatios[220] = 1.0f;

    // Each filter owns its coefficient object; the audio thread only rewrites its values.
    notchFilter.coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    highShelfFilter.coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    highPassFilter.coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    resetFilterStates();   // sizes the filters' states for second order
}

void Autogain_Eq::install (juce::dsp::IIR::Filter<float>& filter, const std::array<float, 6>& design) noexcept
{
    // Writes b0 b1 b2 a1 a2 over a0 into the existing object, which never reallocates here.
    auto* raw = filter.coefficients->getRawCoefficients();
    // The design arrives as b0 b1 b2 a0 a1 a2, while the filter stores five values with a0 taken
    // as 1. Index 3 is therefore divided out, and raw[3] takes design[4].
    const float a0Inverse = 1.0f / design[3];
    raw[0] = design[0] * a0Inverse;
    raw[1] = design[1] * a0Inverse;
    raw[2] = design[2] * a0Inverse;
    raw[3] = design[4] * a0Inverse;
    raw[4] = design[5] * a0Inverse;
}

void Autogain_Eq::prepareFilters (double newSampleRate, int blockSize)
{
    notchFilter.reset();
    highShelfFilter.reset();
    highPassFilter.reset();
    install (notchFilter, Designs::makeNotch (newSampleRate, 40.0f, 0.1f));
    install (highShelfFilter, Designs::makeHighShelf (newSampleRate, 40.0f, 0.1f, 2.0f));
    install (highPassFilter, Designs::makeHighPass (newSampleRate, 40.0f, 0.1f));
    // Forgets the last designs. The stored rate of -1 matches no real rate, so the first processed
    // sample replaces the 40 Hz placeholders installed above.
    notchDesigned = shelfDesigned = highPassDesigned = {};

    // Every ramp starts at the inputs' values: a ramp from anywhere else would be heard on the first
    // note (from a 1 Hz high-pass under the full make-up gain, a spike five times too loud).
    sampleRate = newSampleRate;
    // The ramps step once per two samples: at 48000 Hz, 240 steps cover 480 samples. The rate is
    // stored before updateTargets runs because the low-pass limit is worked out from it.
    const int rampSteps = (int) std::floor (newSampleRate * 0.5 * 0.01);   // 10 ms at the half rate
    for (auto* ramp : { &notchHz, &shelfHz, &highPassHz, &lowPassHz })
        ramp->reset (rampSteps);
    updateTargets();
    for (auto* ramp : { &notchHz, &shelfHz, &highPassHz, &lowPassHz })
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());

    lowPass8.setSampleRate (newSampleRate);
    lowPass8.reset();
    lowPass8.design (lowPassHz.getTargetValue());

    // Half the rate, because process asks for a modulator value only on every second sample; at
    // the full rate the sweep would run at half its set speed.
    modOscillator.prepare ({ newSampleRate * 0.5, (juce::uint32) juce::jmax (1, blockSize), 1 });
    modOscillator.initialise ([] (float x) { return std::sin (x); }, 128);
    // Forced, so the rate applies at once instead of gliding from the oscillator's earlier
    // frequency.
    modOscillator.setFrequency (modRate, true);
}

// The ramps are multiplicative and cannot reach or cross zero, so the frequency inputs must stay
// above 0.
void Autogain_Eq::updateTargets() noexcept
{
    notchHz.setTargetValue (notchFrequency);
    shelfHz.setTargetValue (shelfFrequency);
    highPassHz.setTargetValue (highPassFrequency);
    // The limit is written back into the input itself: at 48000 Hz, a value of 30000 reads as
    // 24000 afterwards.
    lowPassFrequency = juce::jmin (lowPassFrequency, (float) (sampleRate * 0.5));
    lowPassHz.setTargetValue (lowPassFrequency);
    modOscillator.setFrequency (modRate);
}

float Autogain_Eq::sweepRatio (float depth, float m) const noexcept
{
    const float offset = juce::jlimit (-22.0f, 22.0f, depth * modRangeSemitones * m);
    const float k = (offset + 22.0f) / 0.1f;
    const int i = juce::jlimit (0, numSemitoneRatios - 1, (int) k);
    const int next = juce::jmin (i + 1, numSemitoneRatios - 1);
    const float fraction = k - (float) i;
    return semitoneRatios[(size_t) i] + fraction * (semitoneRatios[(size_t) next] - semitoneRatios[(size_t) i]);
}

void Autogain_Eq::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (enabled < 0.5f || buffer.getNumChannels() < 2)
        return;

    juce::ScopedNoDenormals noDenormals;
    // A linear factor from 0.574 to 2.05: below 1 the shelf cuts, above 1 it boosts. Positions
    // from 0.25 upwards all give 2.05, since the root is held at 0.5.
    const float shelfGain = shelfGainScale * juce::jlimit (0.14f, 0.5f, std::sqrt (shelfPosition));
    const bool notchActive = notchOn >= 0.5f;
    const bool shelfActive = shelfOn >= 0.5f;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    const int numSamples = buffer.getNumSamples();

    for (int i = 0; i < numSamples; ++i)
    {
        // Counted from the start of the block, so its first sample is filtered with freshly
        // updated coefficients.
        if ((i & 1) == 0)
        {
            const float m = modOscillator.processSample (0.0f);

            // a design whose inputs hold is not worked out again
            const float notchHzNow = juce::jlimit (40.0f, 8000.0f,
                                                   notchHz.getNextValue() * sweepRatio (notchModDepth, m));
            // Notch and shelf are designed even while switched off, so switching one on finds
            // coefficients for the current frequency.
            if (notchDesigned.changed ({ sampleRate, notchHzNow, notchQ, 0.0f }))
                install (notchFilter, Designs::makeNotch (sampleRate, notchHzNow, notchQ));

            const float shelfHzNow = juce::jlimit (40.0f, 8000.0f,
                                                   shelfHz.getNextValue() * sweepRatio (shelfModDepth, m));
            if (shelfDesigned.changed ({ sampleRate, shelfHzNow, shelfQ, shelfGain }))
                install (highShelfFilter, Designs::makeHighShelf (sampleRate, shelfHzNow, shelfQ, shelfGain));

            const float highPassHzNow = highPassHz.getNextValue();
            if (highPassDesigned.changed ({ sampleRate, highPassHzNow, highPassQ, 0.0f }))
                install (highPassFilter, Designs::makeHighPass (sampleRate, highPassHzNow, highPassQ));

            lowPass8.design (lowPassHz.getNextValue());
        }

        float y = (float) lowPass8.processSample ((double) ((left[i] + right[i]) * 0.5f));
        if (notchActive)
            y = notchFilter.processSample (y);
        if (shelfActive)
            y = highShelfFilter.processSample (y);
        y = highPassFilter.processSample (y);
        left[i] = right[i] = y;
    }

    // Single-sample processing leaves out the filters' own clean-up of vanishingly small state
    // values, so it is done here once per block.
    notchFilter.snapToZero();
    highShelfFilter.snapToZero();
    highPassFilter.snapToZero();

    const float position = juce::jlimit (0.0f, 1.0f, highPassPosition);
    // Grows with the square of the position: 1 at 0, 3 at 0.5 and 9 at 1.
    const float makeUpGain = 1.0f + 8.0f * position * position;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.applyGain (ch, 0, numSamples, makeUpGain);
}

void Autogain_Eq::resetFilterStates() noexcept
{
    notchFilter.reset();
    highShelfFilter.reset();
    highPassFilter.reset();
    lowPass8.reset();
}
}
