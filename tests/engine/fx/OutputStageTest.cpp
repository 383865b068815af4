/*
 * Checks the last stage of the signal path: DC removal, master gain, an optional look-ahead
 * limiter, clipping and a peak meter. The stage is prepared for a rate and block size, then works
 * on a stereo buffer in place and reports its level through an atomic owned by the test. Gain,
 * delay and meter state carry over between blocks, so several tests run one block to settle the
 * stage before they judge the next.
 */
#include "engine/fx/OutputStage.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
juce::AudioBuffer<float> constant (int n, float v)
{
    juce::AudioBuffer<float> b (2, n);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), v, n);
    return b;
}
}

TEST (OutputStage, LookAheadAndLatencyAtCommonRates)
{
    // The values fit 1.4 ms rounded down: 61.74, 67.2 and 134.4 samples become 61, 67 and 134.
    EXPECT_EQ (OutputStage::lookAheadSamples (44100.0), 61);
    EXPECT_EQ (OutputStage::lookAheadSamples (48000.0), 67);
    EXPECT_EQ (OutputStage::lookAheadSamples (96000.0), 134);
}

TEST (OutputStage, LimiterOffOnlyDelaysByTheLookAhead)
{
    OutputStage stage;
    stage.prepare (44100.0, 512, 0.0f);
    std::atomic<float> meter { 0.0f };
    juce::AudioBuffer<float> b (2, 512);
    b.clear();
    stage.process (b, 0.0f, false, meter);   // the master gain fades in from 0 over its first 10 ms
    b.clear();
    b.setSample (0, 10, 0.5f);
    b.setSample (1, 10, -0.25f);
    stage.process (b, 0.0f, false, meter);
    // The impulse written at index 10 must come out at 10 + 61 = 71, with its level and sign
    // unchanged on each channel.
    for (int j = 0; j < 512; ++j)
    {
        EXPECT_FLOAT_EQ (b.getSample (0, j), j == 71 ? 0.5f : 0.0f) << j;
        EXPECT_FLOAT_EQ (b.getSample (1, j), j == 71 ? -0.25f : 0.0f) << j;
    }
}

TEST (OutputStage, LimiterOnHoldsAConstantToThresholdTimesMakeup)
{
    OutputStage stage;
    stage.prepare (44100.0, 1024, 0.0f);
    std::atomic<float> meter { 0.0f };
    auto b = constant (1024, 0.5f);
    stage.process (b, 0.0f, true, meter);
    EXPECT_NEAR (b.getSample (0, 1000), 0.7063f, 1e-4f);
    EXPECT_NEAR (b.getSample (1, 1000), 0.7063f, 1e-4f);
    EXPECT_NEAR (meter.load(), 0.7063f, 1e-3f);
}

TEST (OutputStage, MasterGainRampsToItsDecibelTarget)
{
    OutputStage stage;
    stage.prepare (48000.0, 2048, 0.0f);
    std::atomic<float> meter { 0.0f };
    // Starts from silence (the gain's initial value) and ramps to its target.
    auto b = constant (2048, 0.5f);
    stage.process (b, -24.0f, false, meter);
    // -24 dB is a factor of 10^(-24/20) = 0.0631. The ramp takes 480 samples and the look-ahead
    // 67, so the last sample has long settled.
    EXPECT_NEAR (b.getSample (0, 2047), 0.5f * 0.0631f, 1e-4f);   // well past the 10 ms ramp and the delay
}

TEST (OutputStage, EveryOutputSampleIsClippedAndFinite)
{
    OutputStage stage;
    stage.prepare (44100.0, 256, 0.0f);
    std::atomic<float> meter { 0.0f };
    for (bool on : { false, true })
    {
        juce::AudioBuffer<float> b (2, 256);
        for (int j = 0; j < 256; ++j)
        {
            // The right channel takes the next entry with its sign flipped, so at j = 0 the pair
            // is 4 and 7 and one side's NaN meets a different value on the other. The same stage
            // runs both passes, so bad state left by the first would show in the second.
            const float junk[] = { 4.0f, -7.0f, std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity() };
            b.setSample (0, j, junk[j % 4]);
            b.setSample (1, j, -junk[(j + 1) % 4]);
        }
        stage.removeDc (b);
        stage.process (b, 12.0f, on, meter);
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < 256; ++j)
            {
                const float v = b.getSample (c, j);
                ASSERT_TRUE (std::isfinite (v));
                ASSERT_LE (std::abs (v), 0.99f);
            }
        EXPECT_TRUE (std::isfinite (meter.load()));
    }
}

TEST (OutputStage, DcIsRemovedAndTheResultIsOnBothChannels)
{
    OutputStage stage;
    stage.prepare (44100.0, 44100, 0.0f);
    auto b = constant (44100, 0.3f);
    b.clear (0, 0, 44100);   // only channel 1 feeds the blockers
    stage.removeDc (b);
    EXPECT_LT (std::abs (b.getSample (1, 44099)), 1e-3f);
    EXPECT_EQ (b.getSample (0, 44099), b.getSample (1, 44099));
}

TEST (OutputStage, MeterFallsWithItsRelease)
{
    OutputStage stage;
    stage.prepare (48000.0, 4800, 0.0f);
    std::atomic<float> meter { 0.0f };
    auto loud = constant (4800, 0.3f);
    stage.process (loud, 0.0f, false, meter);
    const float peak = meter.load();
    EXPECT_NEAR (peak, 0.3f, 1e-3f);
    juce::AudioBuffer<float> quiet (2, 4800);   // 100 ms of silence
    quiet.clear();
    // The first 67 samples out are still the delayed loud tail, so the meter has a little less
    // than the full 100 ms to fall.
    stage.process (quiet, 0.0f, false, meter);
    EXPECT_LT (meter.load(), peak * 0.6f);
    EXPECT_GT (meter.load(), 0.0f);
}

TEST (OutputStage, ProcessingAllocatesNothing)
{
    OutputStage stage;
    stage.prepare (48000.0, 512, 0.0f);
    std::atomic<float> meter { 0.0f };
    auto b = constant (512, 0.8f);
    // Counting starts after prepare and the test buffer, whose allocations are allowed.
    test::ScopedAllocationCounter allocations;
    for (int i = 0; i < 10; ++i)
    {
        stage.removeDc (b);
        stage.process (b, -3.0f, i % 2 == 0, meter);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
