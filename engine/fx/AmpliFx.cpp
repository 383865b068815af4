/*
 * Blends a stereo signal in place with a cabinet-convolved, delayed copy and a brightened,
 * phase-shifted copy of the dry input. prepare builds the cabinet response, sizes the buffers and
 * must run before process has any effect. setControls stores the mix, the delay target and the
 * polarity, which process reads on its next call. process cuts each block into sections that fit
 * the dry buffer, and each section runs convolution, delay and mixing in that order.
 */
#include "engine/fx/AmpliFx.h"

#include <juce_audio_formats/juce_audio_formats.h>

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

#include <cmath>
#include <numeric>

namespace
{
constexpr double brightHz = 5900.0;
// Left and right get different all-pass frequencies, so the brightened signal differs between the
// sides in phase but not in level.
constexpr float phaseShiftHz[2] = { 5900.0f, 7700.0f };
}

AmpliFx::AmpliFx()
{
    // A pass-through second-order section until prepare writes the all-pass into it; each filter
    // needs its own object because the two frequencies differ.
    for (auto& filter : phaseShift)
        filter.coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

void AmpliFx::prepare (double newSampleRate, int blockSize)
{
    const juce::dsp::ProcessSpec spec { newSampleRate, (juce::uint32) juce::jmax (1, blockSize), 2 };

    const auto response = preparedCabinetResponse (newSampleRate);
    for (int c = 0; c < 2; ++c)
    {
        // A mono response feeds both sides. An empty one gives channel -1 and a null pointer,
        // which the convolver turns into a single unit tap, so the wet path stays unfiltered.
        const int channel = juce::jmin (c, response.getNumChannels() - 1);
        convolution[(size_t) c].prepare (channel >= 0 ? response.getReadPointer (channel) : nullptr,
                                         response.getNumSamples());
    }

    wetDelay.prepare (spec);

    // Delay changes ramp over 10 ms, 441 steps at 44100 Hz.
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
        // At 16000 Hz the limit below is 7200, which lowers the right filter from 7700 and leaves
        // the left at 5900.
        phaseShift[c].reset();
        // Held below the Nyquist frequency, which only matters at rates under about 16 kHz.
        const float hz = juce::jmin (phaseShiftHz[c], (float) newSampleRate * 0.45f);
        *phaseShift[c].coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeAllPass (newSampleRate, hz, 1.0f);
    }

    reset();
}

// The sign of punchSeconds picks the polarity and its size the delay: -0.005 at 44100 Hz gives
// 220.5 samples and polarity -1. The conversion uses the rate stored by prepare, so call this
// after it. Only the delay ramps; mix and polarity apply from the next section.
void AmpliFx::setControls (float wet, float punchSeconds) noexcept
{
    delaySamples.setTargetValue (std::abs (punchSeconds) * sampleRate);
    mix = wet;
    polarity = punchSeconds >= 0.0f ? 1.0f : -1.0f;
}

// Clears signal memory only: the responses, coefficients and any delay ramp under way stay.
void AmpliFx::reset() noexcept
{
    for (auto& channel : convolution)
        channel.reset();
    wetDelay.reset();
    for (auto& filter : brightFilter)
        filter.reset();
    for (auto& filter : phaseShift)
        filter.reset();
    dryBuffer.clear();
}

juce::AudioBuffer<float> AmpliFx::preparedCabinetResponse (double sampleRate)
{
#if BRIVANE_HAS_BINARY_DATA
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (
            BinaryData::AmpCabinetIR_wav, (size_t) BinaryData::AmpCabinetIR_wavSize, false)));
    if (reader == nullptr || reader->lengthInSamples <= 0)
        return {};

    // The cut is counted at the file's own rate, before resampling.
    const int length = (int) juce::jmin ((juce::int64) impulseResponseLength, reader->lengthInSamples);
    juce::AudioBuffer<float> decoded (juce::jlimit (1, 2, (int) reader->numChannels), length);
    reader->read (decoded.getArrayOfWritePointers(), decoded.getNumChannels(), 0, length);

    // Resampled through JUCE's resampling source, as its convolution does, so that the cabinet
    // sounds as it always has.
    auto response = decoded;
    if (reader->sampleRate != sampleRate)
    {
        // Source samples per output sample: a 44100 Hz file played at 88200 Hz gives 0.5, so 1000
        // samples become 2000.
        const double ratio = reader->sampleRate / sampleRate;
        // Reads decoded without copying it, so the output goes to response, a separate buffer.
        juce::MemoryAudioSource source (decoded, false);
        juce::ResamplingAudioSource resampler (&source, false, decoded.getNumChannels());
        const int resampledLength = juce::roundToInt (juce::jmax (1.0, length / ratio));
        resampler.setResamplingRatio (ratio);
        resampler.prepareToPlay (resampledLength, reader->sampleRate);
        response.setSize (decoded.getNumChannels(), resampledLength);
        resampler.getNextAudioBlock ({ &response, 0, resampledLength });
    }

    // The louder channel's energy to 0.125^2, summed in float from the first sample as JUCE does.
    float loudest = 0.0f;
    for (int c = 0; c < response.getNumChannels(); ++c)
    {
        const float* x = response.getReadPointer (c);
        loudest = juce::jmax (loudest, std::accumulate (x, x + response.getNumSamples(), 0.0f,
                                                        [] (float sum, float v) { return sum + v * v; }));
    }
    // One gain for both channels keeps their balance. An energy of 4 gives 0.125 / 2 = 0.0625; a
    // near-silent response keeps its level, which avoids dividing by zero.
    const float gain = loudest < 1.0e-8f ? 1.0f : 0.125f / std::sqrt (loudest);
    for (int c = 0; c < response.getNumChannels(); ++c)
        juce::FloatVectorOperations::multiply (response.getWritePointer (c), gain, response.getNumSamples());
    return response;
#else
    juce::ignoreUnused (sampleRate);
    return {};
#endif
}

void AmpliFx::process (juce::AudioBuffer<float>& buffer) noexcept
{
    jassert (buffer.getNumChannels() == 2);
    if (buffer.getNumChannels() < 2)
        return;

    juce::ScopedNoDenormals noDenormals;

    // The dry copy is sized in prepare; a longer block is processed in sections of that size.
    const int numSamples = buffer.getNumSamples();
    // At least 1, so the loop advances even with an empty dry buffer. With 512, a block of 1200
    // runs as 512, 512 and 176.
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
    // Must precede the convolution, which overwrites the channels.
    for (int c = 0; c < 2; ++c)
        dryBuffer.copyFrom (c, 0, channels[c], numSamples);

    for (int c = 0; c < 2; ++c)
        convolution[(size_t) c].process (channels[c], numSamples);

    // a settled delay is set once for the section: every sample would set it to the same value
    const bool delayMoves = delaySamples.isSmoothing();
    if (! delayMoves)
        wetDelay.setDelay (juce::jlimit (0.0f, (float) maxDelaySamples, delaySamples.getTargetValue()));
    for (int k = 0; k < numSamples; ++k)
    {
        // Both channels are pushed before the one ramp step per frame, so left and right share the
        // same delay.
        wetDelay.pushSample (0, left[k]);
        wetDelay.pushSample (1, right[k]);
        if (delayMoves)
            wetDelay.setDelay (juce::jlimit (0.0f, (float) maxDelaySamples, delaySamples.getNextValue()));
        left[k] = wetDelay.popSample (0) * wetGain;
        right[k] = wetDelay.popSample (1) * wetGain;
    }

    const float dryGain = 1.0f - mix;
    // Polarity flips only the bright part. A mix of 0.5 gives 0.5 wet, 0.5 dry and 0.25 bright; 0
    // leaves the dry signal alone.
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
            // Runs even at mix 0, so the filter states follow the input when the mix rises again.
            const float a = shift.processSample ((float) bright.processSample ((double) x));
            out[k] = mix * out[k] + dryGain * x + brightGain * a;
        }
        shift.snapToZero();
    }
}
