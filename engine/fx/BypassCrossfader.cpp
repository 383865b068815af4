/*
 * Fixes the fade length, 960 samples at 48 kHz, and sizes the dry copy, whose length is the
 * longest section a fade handles at once.
 */
#include "engine/fx/BypassCrossfader.h"

#include <cmath>

void BypassCrossfader::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    gain.reset ((int) std::floor (sampleRate * 0.02));
    gain.setCurrentAndTargetValue (0.0f);

    const int channels = (int) spec.numChannels;
    const int samples = (int) spec.maximumBlockSize;
    if (dryBuffer.getNumChannels() != channels || dryBuffer.getNumSamples() != samples)
        dryBuffer.setSize (channels, samples);
}
