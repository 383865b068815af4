#include "engine/fx/BypassCrossfader.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
/** An effect whose output is known exactly: every sample becomes `level`. Counts its calls. */
struct ConstantEffect
{
    void process (juce::AudioBuffer<float>& block)
    {
        ++calls;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), level, block.getNumSamples());
    }
    float level = 1.0f;
    int calls = 0;
};

/** Runs `total` samples of a constant input through the fader in blocks; returns channel 0 of the output. */
std::vector<float> run (BypassCrossfader& fader, ConstantEffect& effect, bool on, float input, int total, int blockSize)
{
    std::vector<float> out;
    juce::AudioBuffer<float> block (2, blockSize);
    for (int done = 0; done < total; done += blockSize)
    {
        const int n = juce::jmin (blockSize, total - done);
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), input, n);
        fader.process (block, on, effect);
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
    }
    return out;
}

juce::dsp::ProcessSpec spec (double rate, int maxBlock) { return { rate, (juce::uint32) maxBlock, 2 }; }
}

struct FadeCase
{
    double sampleRate;
    int rampSamples;
};
class CrossfadeLength : public ::testing::TestWithParam<FadeCase>
{};

TEST_P (CrossfadeLength, MovesLinearlyFromDryToEffectIn20ms)
{
    const auto c = GetParam();
    BypassCrossfader fader;
    fader.prepare (spec (c.sampleRate, 512));
    ConstantEffect effect;   // output 1, dry input 0.25: the output is 0.25 + 0.75 x gain
    ASSERT_TRUE (fader.isFullyOff());

    // One-sample blocks show the ramp sample by sample.
    const auto out = run (fader, effect, true, 0.25f, c.rampSamples + 100, 1);
    for (int k = 0; k < c.rampSamples; k += c.rampSamples / 7)
        EXPECT_NEAR (out[(size_t) k], 0.25f + 0.75f * (float) k / (float) c.rampSamples, 2.0e-4f) << "k = " << k;
    EXPECT_LT (out[(size_t) c.rampSamples - 1], 1.0f);
    for (size_t k = (size_t) c.rampSamples; k < out.size(); ++k)
        ASSERT_EQ (out[k], 1.0f) << "k = " << k;
    EXPECT_FALSE (fader.isFullyOff());

    // And back: settled off, the input passes bit-identical and the effect is no longer called.
    const auto back = run (fader, effect, false, 0.25f, c.rampSamples, 64);
    EXPECT_NEAR (back[(size_t) c.rampSamples / 2], 0.25f + 0.75f * 0.5f, 0.01f);
    EXPECT_TRUE (fader.isFullyOff());
    const int callsBefore = effect.calls;
    const auto settled = run (fader, effect, false, 0.3f, 512, 64);
    for (auto s : settled)
        ASSERT_EQ (s, 0.3f);
    EXPECT_EQ (effect.calls, callsBefore);
}

INSTANTIATE_TEST_SUITE_P (Rates, CrossfadeLength,
                          ::testing::Values (FadeCase { 22050.0, 441 }, FadeCase { 44100.0, 882 },
                                             FadeCase { 48000.0, 960 }, FadeCase { 96000.0, 1920 },
                                             FadeCase { 192000.0, 3840 }),
                          [] (const auto& p) { return std::to_string ((int) p.param.sampleRate) + "Hz"; });

TEST (BypassCrossfader, SettledOffIsBitIdenticalAndSkipsTheEffect)
{
    BypassCrossfader fader;
    fader.prepare (spec (48000.0, 256));
    ConstantEffect effect;

    juce::AudioBuffer<float> block (2, 256), original (2, 256);
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < 256; ++k)
            block.setSample (ch, k, random.nextFloat() * 2.0f - 1.0f);
    original.makeCopyOf (block);

    fader.process (block, false, effect);
    EXPECT_EQ (effect.calls, 0);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (0, std::memcmp (block.getReadPointer (ch), original.getReadPointer (ch), 256 * sizeof (float)));
}

TEST (BypassCrossfader, SettledOnIsExactlyTheEffect)
{
    BypassCrossfader fader;
    fader.prepare (spec (44100.0, 512));
    ConstantEffect effect;
    run (fader, effect, true, 0.5f, 2048, 512);
    effect.level = -0.7f;
    const auto out = run (fader, effect, true, 0.5f, 512, 512);
    for (auto s : out)
        ASSERT_EQ (s, -0.7f);
}

TEST (BypassCrossfader, BlockLongerThanTheRestOfTheRampEndsItAtItsLastSample)
{
    // 882 steps at 44.1 kHz in blocks of 512: the second block holds the last 370 steps and
    // spreads them over all of its 512 samples; the third block is the effect alone.
    BypassCrossfader fader;
    fader.prepare (spec (44100.0, 512));
    ConstantEffect effect;   // output 1 against a dry 0: the output is the gain itself
    const auto out = run (fader, effect, true, 0.0f, 3 * 512, 512);

    EXPECT_NEAR (out[511], 511.0f / 882.0f, 1.0e-5f);
    const float start = 512.0f / 882.0f;
    for (int k = 0; k < 512; k += 73)
        EXPECT_NEAR (out[(size_t) (512 + k)], start + (1.0f - start) * (float) k / 512.0f, 1.0e-5f);
    EXPECT_LT (out[1023], 1.0f);
    for (size_t k = 1024; k < out.size(); ++k)
        ASSERT_EQ (out[k], 1.0f);
}

TEST (BypassCrossfader, ReversingMidFadeRampsBackFromWhereItWas)
{
    BypassCrossfader fader;
    fader.prepare (spec (48000.0, 480));
    ConstantEffect effect;
    run (fader, effect, true, 0.0f, 480, 480);   // halfway in: gain 0.5
    const auto out = run (fader, effect, false, 0.0f, 960, 480);
    // A new full-length ramp (960 steps) from 0.5 down to 0.
    EXPECT_NEAR (out[0], 0.5f, 1.0e-5f);
    EXPECT_NEAR (out[480], 0.25f, 1.0e-5f);
    EXPECT_TRUE (fader.isFullyOff());
}

TEST (BypassCrossfader, BlockLongerThanPreparedFadesWithoutGrowingItsCopy)
{
    BypassCrossfader fader;
    fader.prepare (spec (48000.0, 64));
    ConstantEffect effect;
    juce::AudioBuffer<float> block (2, 2000);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.0f, 2000);
    {
        test::ScopedAllocationCounter heap;
        fader.process (block, true, effect);
        EXPECT_EQ (heap.count(), 0u) << "the dry copy grew";
    }
    const std::vector<float> out (block.getReadPointer (0), block.getReadPointer (0) + 2000);

    // Faded as in prepared-size sections: a continuous 960-sample ramp, then the effect alone.
    for (int k = 0; k < 960; k += 61)
        EXPECT_NEAR (out[(size_t) k], (float) k / 960.0f, 1.0e-4f) << "k = " << k;
    for (size_t k = 960; k < out.size(); ++k)
        ASSERT_EQ (out[k], 1.0f) << "k = " << k;
}

TEST (BypassCrossfader, UnpreparedSwitchesAtOnce)
{
    BypassCrossfader fader;
    ConstantEffect effect;
    EXPECT_EQ (run (fader, effect, true, 0.0f, 64, 64)[0], 1.0f);
    EXPECT_EQ (run (fader, effect, false, 0.25f, 64, 64)[0], 0.25f);
}
