#pragma once

#include "engine/dsp/TwoPoleHighpass.h"
#include "engine/dsp/ZeroLatencyConvolver.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

/*  The amp effect, second unit of the master chain ("FX2").

    The block is convolved with our built-in stereo cabinet response, delayed by up to 5 ms and
    scaled by 5.5; it is mixed with the dry signal and with a bright, phase-shifted copy of the
    dry signal whose level grows with the mix squared and whose polarity follows the sign of the
    punch knob:  out = mix * wet + (1 - mix) * dry + mix^2 * polarity * allpass (bright (dry)).

    prepare decodes the response, resamples it to the processing rate and normalises it (as JUCE's
    convolution prepares a response), then hands it to the convolution; the response never
    changes until the next prepare.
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

    /** Whether the cabinet response is in place (from the first prepare on); until it is, the
        convolution passes its input through. */
    bool hasCabinetResponse() const noexcept { return convolution[0].getResponseLength() > 1; }

    /** The built-in cabinet response as the convolution runs it at sampleRate: decoded, cut to
        impulseResponseLength frames at its own rate, resampled and normalised to an energy of
        0.125^2 in its louder channel. Allocates; empty without the built-in resources. */
    static juce::AudioBuffer<float> preparedCabinetResponse (double sampleRate);

    static constexpr int maxDelaySamples = 192000;
    static constexpr int impulseResponseLength = 16000;
    static constexpr float wetGain = 5.5f;

private:
    void processSection (float* left, float* right, int numSamples) noexcept;

    std::array<ZeroLatencyConvolver, 2> convolution;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> wetDelay { maxDelaySamples };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delaySamples;
    juce::AudioBuffer<float> dryBuffer;
    std::array<TwoPoleHighpass, 2> brightFilter;
    std::array<juce::dsp::IIR::Filter<float>, 2> phaseShift;

    float mix = 0.0f;
    float polarity = 1.0f;
    float sampleRate = 48000.0f;
};
