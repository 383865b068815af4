#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include "support/SignalMeasures.h" // decibels

#include <cmath>
#include <complex>
#include <vector>

/** Test signals and measurements on rendered audio. */
namespace test
{
inline std::vector<float> sine (double hz, double sampleRate, int numSamples, float amplitude = 0.5f)
{
    std::vector<float> s ((size_t) numSamples);
    for (int k = 0; k < numSamples; ++k)
        s[(size_t) k] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * k / sampleRate);
    return s;
}

/** Seeded white noise in -amplitude..amplitude. */
inline std::vector<float> noise (int numSamples, float amplitude = 1.0f, juce::int64 seed = 1)
{
    juce::Random random (seed);
    std::vector<float> s ((size_t) numSamples);
    for (auto& x : s)
        x = amplitude * (random.nextFloat() * 2.0f - 1.0f);
    return s;
}

/** Amplitude of the component at hz over samples [start, end): a single DFT bin, so use whole cycles. */
inline double amplitudeAt (const float* x, int start, int end, double hz, double sampleRate)
{
    std::complex<double> sum;
    for (int k = start; k < end; ++k)
        sum += (double) x[k] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz * k / sampleRate);
    return 2.0 * std::abs (sum) / (end - start);
}

/** Power spectrum (squared magnitudes, bins 0..size/2) of x zero-padded to 2^order samples. */
inline std::vector<double> powerSpectrum (const float* x, int numSamples, int order)
{
    const int size = 1 << order;
    std::vector<float> data (2 * (size_t) size, 0.0f);
    std::copy (x, x + juce::jmin (numSamples, size), data.begin());
    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (data.data(), true);
    std::vector<double> power ((size_t) size / 2 + 1);
    for (size_t bin = 0; bin < power.size(); ++bin)
        power[bin] = (double) data[bin] * data[bin];
    return power;
}

/** Sum of a power spectrum over the bins in [loHz, hiHz). */
inline double bandEnergy (const std::vector<double>& power, double sampleRate, double loHz, double hiHz)
{
    const double binHz = sampleRate / (2.0 * (double) (power.size() - 1));
    double e = 0.0;
    for (size_t bin = 1; bin < power.size(); ++bin)
        if (bin * binHz >= loHz && bin * binHz < hiHz)
            e += power[bin];
    return e;
}

/** Runs a stereo signal through unit.process in blocks; returns the processed buffer. */
template <typename Unit>
juce::AudioBuffer<float> render (Unit& unit, const std::vector<float>& left, const std::vector<float>& right, int blockSize)
{
    const int total = (int) left.size();
    juce::AudioBuffer<float> out (2, total), block (2, blockSize);
    for (int done = 0; done < total; done += blockSize)
    {
        const int n = juce::jmin (blockSize, total - done);
        block.setSize (2, n, false, false, true);
        block.copyFrom (0, 0, left.data() + done, n);
        block.copyFrom (1, 0, right.data() + done, n);
        unit.process (block);
        out.copyFrom (0, done, block, 0, 0, n);
        out.copyFrom (1, done, block, 1, 0, n);
    }
    return out;
}

/** True when every sample is finite and within ±limit; names the first offender. */
inline ::testing::AssertionResult finiteAndWithin (const juce::AudioBuffer<float>& b, float limit)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int k = 0; k < b.getNumSamples(); ++k)
        {
            const float x = b.getSample (ch, k);
            if (! std::isfinite (x) || std::abs (x) > limit)
                return ::testing::AssertionFailure() << "sample " << k << " of channel " << ch << " is " << x;
        }
    return ::testing::AssertionSuccess();
}
}
