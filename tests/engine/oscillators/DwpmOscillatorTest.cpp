/*
 * Runs DwpmOscillator through prepare, then reset, then one next call per sample, and judges the
 * collected output. Mix, harmonic count and frequency go into every next call, so the tests change
 * them in mid-stream simply by passing other values. They cover pitch and range, the crossfade
 * between harmonic counts, and frequencies outside the usual range.
 */
#include "engine/oscillators/DwpmOscillator.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <string>

struct DwpmCase
{
    float sampleRate;
    int factor;
    float hz, mix;
    int harmonics;
};

class DwpmPitch : public ::testing::TestWithParam<DwpmCase>
{};

TEST_P (DwpmPitch, FundamentalIsTheFrequencyAndTheOutputStaysInRange)
{
    const auto c = GetParam();
    DwpmOscillator osc;
    osc.prepare (c.sampleRate, c.factor);
    osc.reset (c.mix, c.hz);
    std::vector<float> out;
    for (int i = 0; i < (int) (c.sampleRate * 0.5f); ++i)
        out.push_back (osc.next (c.mix, c.harmonics, 0.5f, c.hz));
    EXPECT_NEAR (test::fundamentalHz (out, c.sampleRate, 40.0, 4000.0), c.hz, c.hz * 0.003);
    // Runs with a factor above 1 may overshoot full scale, up to 1.3; at factor 1 the output has
    // to stay within 1.
    EXPECT_LE (test::peakOrInfinity (out), c.factor > 1 ? 1.3 : 1.0);
}

INSTANTIATE_TEST_SUITE_P (Cases, DwpmPitch,
                          ::testing::Values (DwpmCase { 44100, 1, 110.0f, 0.0f, 8 },
                                             DwpmCase { 48000, 4, 440.0f, 0.5f, 3 },
                                             DwpmCase { 96000, 1, 1000.0f, 1.0f, 0 },
                                             DwpmCase { 22050, 4, 261.6f, 0.3f, 8 },
                                             DwpmCase { 192000, 4, 55.0f, 0.8f, 5 }),
                          [] (const auto& param) { return "case" + std::to_string (param.index); });

TEST (DwpmOscillator, HarmonicChangeCrossfadesOver1024Steps)
{
    // One oscillator switches from 2 to 6 harmonics; the other plays 6 all along. Phase and mix
    // smoothing are the same in both, so once the crossfade is over they agree exactly.
    DwpmOscillator switching, steady;
    for (auto* osc : { &switching, &steady })
    {
        osc->prepare (48000.0f, 1);
        osc->reset (0.4f, 200.0f);
    }
    // 2000 steps outlast a 1024-step crossfade, so any blend begun at the start is over before the
    // harmonics switch.
    for (int i = 0; i < 2000; ++i)
    {
        switching.next (0.4f, 2, 0.5f, 200.0f);
        steady.next (0.4f, 6, 0.5f, 200.0f);
    }
    float largestDifference = 0.0f;
    // Stops one step short of the full crossfade. The first comparison in the next loop is
    // therefore step 1024, which must already match exactly.
    for (int i = 0; i < 1023; ++i)
        largestDifference = std::max (
            largestDifference, std::abs (switching.next (0.4f, 6, 0.5f, 200.0f) - steady.next (0.4f, 6, 0.5f, 200.0f)));
    EXPECT_GT (largestDifference, 0.05f) << "still blending";
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (switching.next (0.4f, 6, 0.5f, 200.0f), steady.next (0.4f, 6, 0.5f, 200.0f)) << i;
}

TEST (DwpmOscillator, AnyFrequencyKeepsThePhaseInsideOneCycle)
{
    DwpmOscillator osc;
    osc.prepare (22050.0f, 1);
    osc.reset (0.0f, 100.0f);
    std::vector<float> out;
    // 30000 Hz at a rate of 22050 advances about 1.36 cycles per sample, so the phase has to wrap
    // by more than one step's worth; -500 runs it backwards and 0 stops it. The final 100 Hz shows
    // that it recovers. The mix of 2 is also beyond the 0 to 1 used elsewhere.
    for (float hz : { 30000.0f, -500.0f, 0.0f, 100.0f })
        for (int i = 0; i < 500; ++i)
            out.push_back (osc.next (2.0f, 8, 1.0f, hz));
    EXPECT_LE (test::peakOrInfinity (out), 1.0);
}
