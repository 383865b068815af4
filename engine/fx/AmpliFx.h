#pragma once

#include "engine/dsp/TwoPoleHighpass.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

/*  The amp effect, second unit of the master chain ("FX2").

    The block is convolved with our built-in stereo cabinet response, delayed by up to 5 ms and
    scaled by 5.5; it is mixed with the dry signal and with a bright, phase-shifted copy of the
    dry signal whose level grows with the mix squared and whose polarity follows the sign of the
    punch knob:  out = mix * wet + (1 - mix) * dry + mix^2 * polarity * allpass (bright (dry)).

    The convolution loads the response on its own background thread after every prepare and
    hands it to the audio thread; until then it passes the signal through.
    process and reset run on the audio thread; prepare, with no block in flight, allocates.
*/
class AmpliFx
{
public:
    AmpliFx();

    void prepare (double newSampleRate, int blockSize);
    /** Processes a block of two channels in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;
    /** Clears every running state: convolution, delay, filters and the dry copy. */
    void reset() noexcept;

    /** Sets the inputs from the plain values of "ampliWet" (0..1) and "ampliPunch" (-0.005..0.005 s). */
    void setControls (float wet, float punchSeconds) noexcept;

    /** Whether the cabinet response is in place; until it is, the convolution passes its input through. */
    bool hasCabinetResponse() const noexcept { return convolution.getCurrentIRSize() > 1; }

    /** Runs blocks of silence through the convolution until the cabinet response is in place (its
        loader thread gets some 5 s) and past the crossfade into it, then clears every state: for
        an offline render that must not depend on when the loader thread ran. Waits, so never on
        the audio thread. */
    void settleCabinetResponse (int blockSize);

    static constexpr int maxDelaySamples = 192000;
    static constexpr int impulseResponseLength = 16000;
    static constexpr float wetGain = 5.5f;

private:
    void processSection (float* left, float* right, int numSamples) noexcept;

    // Zero latency: the response's first 2048 samples in partitions of the block size, the rest in
    // partitions of 2048 (a quarter of the multiply-adds of uniform partitions over 16000 samples).
    juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { 2048 } };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> wetDelay { maxDelaySamples };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delaySamples;
    juce::AudioBuffer<float> dryBuffer;
    std::array<TwoPoleHighpass, 2> brightFilter;
    std::array<juce::dsp::IIR::Filter<float>, 2> phaseShift;

    float mix = 0.0f;
    float polarity = 1.0f;
    float sampleRate = 48000.0f;
};
