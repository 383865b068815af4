#pragma once

#include "engine/dsp/ButterworthLowpass8.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

namespace tarvelo
{
/*  The master equaliser, first unit of the master chain ("FX1").

    Sums the block to mono and runs it through an eighth-order Butterworth low-pass, an optional
    notch, an optional high shelf and a high-pass, writes the result to both channels and applies
    a make-up gain that grows with the high-pass setting. A sine modulator sweeps the notch and
    shelf frequencies. Coefficients, the four frequency ramps and the modulator advance every
    second sample. Switched off, the block is left untouched.

    The owner writes the inputs below, then calls updateTargets and process once per block.
    Audio thread only; prepareFilters is the only call that allocates.
*/
class Autogain_Eq
{
public:
    Autogain_Eq();

    /** Installs placeholder coefficients, starts the ramps and the modulator's rate at the inputs'
        values (write them first) and designs the low-pass. */
    void prepareFilters (double newSampleRate, int blockSize);

    /** Hands the inputs to the frequency ramps and the modulator; the low-pass target is held
        to half the sample rate. Once per block, before process. */
    void updateTargets() noexcept;

    /** Processes a block of at least two channels in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Clears the filters' states (the effects fall asleep); coefficients, ramps and modulator stay. */
    void resetFilterStates() noexcept;

    const float notchQ = 0.9f;
    const float highPassQ = 0.8f;
    const float shelfGainScale = 4.1f;
    const float modRangeSemitones = 20.4f;

    // Inputs, written by the owner before every block.
    float enabled = 1.0f;
    float notchFrequency = 1.0f;
    float notchOn = 1.0f;
    float shelfFrequency = 1.0f;
    float shelfQ = 1.0f;
    float shelfOn = 1.0f;
    float highPassFrequency = 1.0f;
    float lowPassFrequency = 1.0f;
    float highPassPosition = 1.0f;   // normalised 0..1
    float shelfPosition = 1.0f;   // normalised 0..1
    float modRate = 1.0f;
    float notchModDepth = 0.0f;
    float shelfModDepth = 0.0f;

    using MultiplicativeRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;
    MultiplicativeRamp notchHz { 1.0f }, shelfHz { 1.0f }, highPassHz { 1.0f }, lowPassHz { 1.0f };

    juce::dsp::IIR::Filter<float> notchFilter, highShelfFilter, highPassFilter;
    ButterworthLowpass8 lowPass8;
    juce::dsp::Oscillator<float> modOscillator;

    static constexpr int numSemitoneRatios = 441;
    std::array<float, numSemitoneRatios> semitoneRatios {};   // -22.0..+22.0 semitones in 0.1 steps

    double sampleRate = 48000.0;

private:
    /** What a biquad was last designed from. */
    struct DesignInputs
    {
        double rate = -1.0;
        float hz = -1.0f, q = -1.0f, gain = -1.0f;

        /** Takes the new inputs; true where they differ from the last ones (as a NaN always does). */
        bool changed (const DesignInputs& next) noexcept
        {
            const bool same = next.rate == rate && next.hz == hz && next.q == q && next.gain == gain;
            *this = next;
            return ! same;
        }
    };
    DesignInputs notchDesigned, shelfDesigned, highPassDesigned;

    /** The frequency ratio of a sweep offset: depth x range x m semitones, read from the table. */
    float sweepRatio (float depth, float m) const noexcept;

    static void install (juce::dsp::IIR::Filter<float>& filter, const std::array<float, 6>& design) noexcept;
};
}
