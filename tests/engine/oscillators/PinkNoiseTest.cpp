/*
 * Checks the pink noise generator and the oscillator stage that holds one. The noise is treated as
 * a fixed sequence: instances must agree, the first samples must match stored values, and the
 * spectrum must fall at the pink rate. The stage tests then cover the values derived from a sample
 * rate and the return of the noise to its start.
 */
#include "engine/oscillators/OscillatorStage.h"
#include "engine/oscillators/PinkNoise.h"

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Mean power per FFT bin in [loHz, hiHz), averaged over many frames. */
double bandDensity (const std::vector<double>& power, double binHz, double loHz, double hiHz)
{
    double sum = 0.0;
    int bins = 0;
    // Both edges truncate to whole bins and the upper one is excluded: at 11.71875 Hz per bin, 375
    // to 750 Hz covers bins 32 to 63.
    for (size_t k = (size_t) (loHz / binHz); k < (size_t) (hiHz / binHz); ++k, ++bins)
        sum += power[k];
    return sum / bins;
}
}

TEST (PinkNoise, EveryInstancePlaysTheSameSequence)
{
    PinkNoise a, b;
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ (a.getNextSample(), b.getNextSample());
}

TEST (PinkNoise, StartsFromItsFixedSeed)
{
    // The 32-bit generator x * 1664525 + 1013904223 from 0xdeadbeef: the waveform view and the voices
    // draw the same noise on every run and in every build.
    PinkNoise noise;
    EXPECT_DOUBLE_EQ (noise.getNextSample(), 0.10417126875836402);
    EXPECT_DOUBLE_EQ (noise.getNextSample(), -0.00053967552958056331);
    EXPECT_DOUBLE_EQ (noise.getNextSample(), 0.16174235084326938);
}

TEST (PinkNoise, FallsThreeDecibelsPerOctaveAndStaysInRange)
{
    constexpr int order = 12, size = 1 << order, frames = 200;
    juce::dsp::FFT fft (order);
    // The transform works in place and needs twice the frame length, with the samples in the first
    // half.
    std::vector<float> buffer (2 * size);
    std::vector<double> power (size / 2, 0.0);
    PinkNoise noise;
    for (int f = 0; f < frames; ++f)
    {
        for (int i = 0; i < size; ++i)
        {
            const double v = noise.getNextSample();
            ASSERT_LE (std::abs (v), 1.0);
            const double hann = 0.5 - 0.5 * std::cos (2.0 * M_PI * i / size);
            buffer[(size_t) i] = (float) (v * hann);
        }
        fft.performFrequencyOnlyForwardTransform (buffer.data());
        for (int k = 0; k < size / 2; ++k)
            power[(size_t) k] += (double) buffer[(size_t) k] * buffer[(size_t) k];
    }
    // Seven rows make it pink from about fs/256 upwards: four octaves from 375 Hz to 6 kHz at 48 kHz.
    const double binHz = 48000.0 / size;
    // The bands lie four octaves apart, hence -12 dB. The mean per bin matters: pink noise has
    // equal total power in each octave, so plain sums would show no fall.
    const double low = bandDensity (power, binHz, 375.0, 750.0);
    const double high = bandDensity (power, binHz, 6000.0, 12000.0);
    EXPECT_NEAR (10.0 * std::log10 (high / low), -12.0, 3.0);
}

TEST (OscillatorStage, PrepareSetsTheRateAndTheBandLimit)
{
    OscillatorStage stage;
    stage.s1 = stage.s2 = 0.5;
    stage.prepare (48000.0f);
    EXPECT_EQ (stage.limit, 23990.0);
    EXPECT_EQ (stage.s1, 0.0);
    EXPECT_FLOAT_EQ (stage.inverseStageRate, 1.0f / 48000.0f);
    // A rate of 8000 gives a stage rate of 16000, and the limit follows that one: 16000 / 2 - 10 =
    // 7990.
    stage.prepare (8000.0f);
    EXPECT_EQ (stage.stageRate, 16000.0f);
    EXPECT_EQ (stage.limit, 7990.0);
}

TEST (OscillatorStage, InitRestartsTheNoiseFromItsSeed)
{
    OscillatorStage stage;
    PinkNoise fresh;
    const double first = fresh.getNextSample();
    for (int i = 0; i < 777; ++i)
        stage.pinkNoise.getNextSample();
    stage.noiseGain = 0.7f;
    EXPECT_EQ (initOscillatorStage (&stage), &stage);
    EXPECT_EQ (stage.noiseGain, 0.0f);
    EXPECT_EQ (stage.pinkNoise.getNextSample(), first);
}
