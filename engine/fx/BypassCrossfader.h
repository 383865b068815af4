#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/*  Switches a master effect in and out without clicks.

    Settled, the effect either runs alone or is skipped (the block passes untouched). After a
    change of the switch the block still goes through the effect and is crossfaded linearly with
    a dry copy over 20 ms. A fade whose last stretch is shorter than the block finishes at the
    block's end, so that stretch is spread over the whole block.

    The owner resets the effect before switching it on from fully off (isFullyOff), so an effect
    always starts from silence. Audio thread only; prepare is the only call that allocates.
*/
class BypassCrossfader
{
public:
    /** Sizes the dry copy; both ways start fully off. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** True when the effect is off and no fade is running: the owner resets the effect before switching on. */
    bool isFullyOff() const noexcept { return gain.getTargetValue() == 0.0f && ! gain.isSmoothing(); }
    /** True while a fade runs, after a change of the switch. */
    bool isFading() const noexcept { return gain.isSmoothing(); }

    /** Runs effect.process (block) as the switch says, crossfading while the switch settles. */
    template <typename Effect>
    void process (juce::AudioBuffer<float>& block, bool on, Effect& effect)
    {
        gain.setTargetValue (on ? 1.0f : 0.0f);

        const int numSamples = block.getNumSamples();
        const int capacity = dryBuffer.getNumSamples();
        if (capacity == 0)   // never prepared: without room for a dry copy, switch at once
            gain.setCurrentAndTargetValue (gain.getTargetValue());

        if (numSamples <= capacity || ! gain.isSmoothing())
        {
            processSection (block, on, effect);
            return;
        }

        // A block longer than prepared: the dry copy never grows here, the fade runs in sections.
        for (int start = 0; start < numSamples; start += capacity)
        {
            juce::AudioBuffer<float> section (block.getArrayOfWritePointers(), block.getNumChannels(), start,
                                              juce::jmin (capacity, numSamples - start));
            processSection (section, on, effect);
        }
    }

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain { 0.0f };
    juce::AudioBuffer<float> dryBuffer;
    double sampleRate = 44100.0;

    template <typename Effect>
    void processSection (juce::AudioBuffer<float>& block, bool on, Effect& effect)
    {
        if (! gain.isSmoothing())
        {
            if (on)
                effect.process (block);
            return;
        }

        const int numSamples = block.getNumSamples();
        const float start = gain.getCurrentValue();
        const float end = gain.skip (numSamples);

        const int fadedChannels = juce::jmin (block.getNumChannels(), dryBuffer.getNumChannels());
        for (int ch = 0; ch < fadedChannels; ++ch)
            dryBuffer.copyFrom (ch, 0, block, ch, 0, numSamples);

        effect.process (block);

        for (int ch = 0; ch < fadedChannels; ++ch)
        {
            block.applyGainRamp (ch, 0, numSamples, start, end);
            block.addFromWithRamp (ch, 0, dryBuffer.getReadPointer (ch), numSamples, 1.0f - start, 1.0f - end);
        }
    }
};
