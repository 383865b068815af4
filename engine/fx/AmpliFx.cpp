#include "engine/fx/AmpliFx.h"

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

#include <cmath>

namespace
{
constexpr double brightHz = 5900.0;
constexpr float phaseShiftHz[2] = { 5900.0f, 7700.0f };
}

AmpliFx::AmpliFx()
{
    for (auto& filter : phaseShift)
        filter.coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

void AmpliFx::prepare (double newSampleRate, int blockSize)
{
    const juce::dsp::ProcessSpec spec { newSampleRate, (juce::uint32) juce::jmax (1, blockSize), 2 };

    convolution.prepare (spec);
#if BRIVANE_HAS_BINARY_DATA
    convolution.loadImpulseResponse (BinaryData::AmpCabinetIR_wav, (size_t) BinaryData::AmpCabinetIR_wavSize,
                                     juce::dsp::Convolution::Stereo::yes, juce::dsp::Convolution::Trim::no,
                                     (size_t) impulseResponseLength, juce::dsp::Convolution::Normalise::yes);
#endif

    wetDelay.prepare (spec);

    delaySamples.reset ((int) std::floor (newSampleRate * 0.01));

    for (auto& filter : brightFilter)
    {
        filter.setSampleRate (newSampleRate);
        filter.design (brightHz);
    }

    if (dryBuffer.getNumChannels() != 2 || dryBuffer.getNumSamples() != (int) spec.maximumBlockSize)
        dryBuffer.setSize (2, (int) spec.maximumBlockSize);

    sampleRate = (float) newSampleRate;

    for (size_t c = 0; c < phaseShift.size(); ++c)
    {
        phaseShift[c].reset();
        // Held below the Nyquist frequency, which only matters at rates under about 16 kHz.
        const float hz = juce::jmin (phaseShiftHz[c], (float) newSampleRate * 0.45f);
        *phaseShift[c].coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeAllPass (newSampleRate, hz, 1.0f);
    }

    reset();
}

void AmpliFx::setControls (float wet, float punchSeconds) noexcept
{
    delaySamples.setTargetValue (std::abs (punchSeconds) * sampleRate);
    mix = wet;
    polarity = punchSeconds >= 0.0f ? 1.0f : -1.0f;
}

void AmpliFx::reset() noexcept
{
    convolution.reset();
    wetDelay.reset();
    for (auto& filter : brightFilter)
        filter.reset();
    for (auto& filter : phaseShift)
        filter.reset();
    dryBuffer.clear();
}

void AmpliFx::settleCabinetResponse (int blockSize)
{
    juce::AudioBuffer<float> scratch (2, blockSize);
    juce::dsp::AudioBlock<float> block (scratch);
    const auto run = [&] {
        scratch.clear();
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    };
    for (int i = 0; i < 5000 && ! hasCabinetResponse(); ++i)
    {
        run();
        juce::Thread::sleep (1);
    }
    for (int i = 0; i < 200; ++i)   // past the crossfade from the pass-through to the response
        run();
    reset();
}

void AmpliFx::process (juce::AudioBuffer<float>& buffer) noexcept
{
    jassert (buffer.getNumChannels() == 2);
    if (buffer.getNumChannels() < 2)
        return;

    juce::ScopedNoDenormals noDenormals;

    // The dry copy is sized in prepare; a longer block is processed in sections of that size.
    const int numSamples = buffer.getNumSamples();
    const int capacity = juce::jmax (1, dryBuffer.getNumSamples());
    for (int start = 0; start < numSamples; start += capacity)
        processSection (buffer.getWritePointer (0, start), buffer.getWritePointer (1, start),
                        juce::jmin (capacity, numSamples - start));
}

void AmpliFx::processSection (float* left, float* right, int numSamples) noexcept
{
    if (dryBuffer.getNumSamples() < numSamples)
        return;   // not prepared

    float* channels[2] = { left, right };
    for (int c = 0; c < 2; ++c)
        dryBuffer.copyFrom (c, 0, channels[c], numSamples);

    juce::dsp::AudioBlock<float> block (channels, 2, (size_t) numSamples);
    convolution.process (juce::dsp::ProcessContextReplacing<float> (block));

    // a settled delay is set once for the section: every sample would set it to the same value
    const bool delayMoves = delaySamples.isSmoothing();
    if (! delayMoves)
        wetDelay.setDelay (juce::jlimit (0.0f, (float) maxDelaySamples, delaySamples.getTargetValue()));
    for (int k = 0; k < numSamples; ++k)
    {
        wetDelay.pushSample (0, left[k]);
        wetDelay.pushSample (1, right[k]);
        if (delayMoves)
            wetDelay.setDelay (juce::jlimit (0.0f, (float) maxDelaySamples, delaySamples.getNextValue()));
        left[k] = wetDelay.popSample (0) * wetGain;
        right[k] = wetDelay.popSample (1) * wetGain;
    }

    const float dryGain = 1.0f - mix;
    const float brightGain = mix * mix * polarity;
    for (int c = 0; c < 2; ++c)
    {
        auto* out = channels[c];
        const auto* dry = dryBuffer.getReadPointer (c);
        auto& bright = brightFilter[(size_t) c];
        auto& shift = phaseShift[(size_t) c];
        for (int k = 0; k < numSamples; ++k)
        {
            const float x = dry[k];
            const float a = shift.processSample ((float) bright.processSample ((double) x));
            out[k] = mix * out[k] + dryGain * x + brightGain * a;
        }
        shift.snapToZero();
    }
}
