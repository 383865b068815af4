#pragma once

#include "engine/voice/SynthVoiceCore.h"

#include <array>

/*  The voice as it rendered before its work moved into lanes: every step per sample, one voice at a
    time. Kept as the reference that SynthVoiceMPE's lane render is measured against: the same voice
    (settings, note start and stop, DSP objects), another render. */
class ReferenceVoice : public SynthVoiceCore
{
public:
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using SynthVoiceCore::renderNextBlock;

private:
    float nextSubSample (float oscFreq, float sustainRatio) noexcept;

    std::array<float, 64> rendered {};   // the block's samples on their way to the output
};
