/*
 * Checks the low-frequency oscillator by reading it sample by sample and comparing the reads with
 * table points, timings and ranges worked out by hand. The table shapes run on a 32-bit phase: the
 * top 8 bits pick one of 256 segments and the low 24 bits interpolate inside it, so several
 * expected numbers are fractions of 2^32. Shapes are chosen by their position in lfoShapeNames, 1
 * to 8; shape 4 is the random walk and 5 the fractosc, and these two are tested by range and step
 * timing instead of table points.
 */
#include "engine/modulation/LFO.h"
#include "engine/dsp/Rand15.h"
#include "engine/params/SharedConstants.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
/** An LFO that steps exactly one table segment per read, so reads return the table points themselves. */
LFO segmentStepper (int shape)
{
    LFO lfo (25600.0f);
    lfo.setSampleRate (25600.0f);
    EXPECT_TRUE (lfo.setWaveform (shape));
    lfo.setFrequency (100.0f);   // 25600 / 256
    // 100 / 25600 of 2^32 is exactly 2^24, one table segment. The fraction inside the segment then
    // stays 0, so no interpolation blurs the exact comparisons built on this helper.
    EXPECT_EQ (lfo.getPhaseIncrement(), 1u << 24);
    return lfo;
}

std::vector<float> readTablePoints (int shape)
{
    // A read returns the value at the current phase and then steps, so read i is point i and 256
    // reads cover one cycle.
    auto lfo = segmentStepper (shape);
    std::vector<float> points;
    for (int i = 0; i < LFO::tableSize; ++i)
        points.push_back (lfo.getNextSample());
    return points;
}
}

TEST (LFO, OneHertzAt48kHzStepsThePhaseBy89478)
{
    LFO lfo (44100.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setFrequency (1.0f);
    EXPECT_EQ (lfo.getPhaseIncrement(), 89478u);

    // So the sine needs 48000.26 reads for one cycle: after 48000 it is just short of its start.
    lfo.restart();
    float last = 0.0f;
    for (int i = 0; i < 48000; ++i)
        last = lfo.getNextSample();
    // Read 48000 is taken at phase 47999 x 89478, which is 112774 short of 2^32 and gives about
    // -1.65e-4. The next read is 23296 short, about -3.4e-5, and so clears the limit below.
    EXPECT_LT (last, 0.0f);
    EXPECT_GT (lfo.getNextSample(), -1.0e-4f);
}

TEST (LFO, SineCycleRunsAtItsFrequency)
{
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setFrequency (3.0f);
    std::vector<float> out;
    for (int i = 0; i < 96000; ++i)
        out.push_back (lfo.getNextSample());
    EXPECT_NEAR (test::fundamentalHz (out, 48000.0, 1.0, 20.0), 3.0, 0.01);
    EXPECT_NEAR (test::peakOrInfinity (out), 1.0, 1.0e-4);
}

struct LevelRun
{
    // Both ends are included; a run with first equal to last pins a single point.
    int first, last;
    float level;
};

struct StepCase
{
    int shape;
    std::vector<LevelRun> runs;
};

class SteppedShape : public ::testing::TestWithParam<StepCase>
{};

TEST_P (SteppedShape, HoldsEachLevelOverItsIndexRange)
{
    const auto points = readTablePoints (GetParam().shape);
    for (const auto& run : GetParam().runs)
        for (int i = run.first; i <= run.last; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (points[(size_t) i], run.level);
        }
}

// The levels don't have equal shares of the cycle: shapes 7 and 8 hold their first level for 54
// points, the next three for 53 and the last for 43, so the boundaries are spelled out. The
// triangle, shape 2, is pinned at its corners and two midpoints, for example 32 / 64 = 0.5 on the
// first rise. Each shape appears once because its list name becomes the test name, which has to be
// unique.
INSTANTIATE_TEST_SUITE_P (
    Shapes, SteppedShape,
    ::testing::Values (
        StepCase { 6,
                   { { 0, 26, -1 },
                     { 27, 53, -0.5f },
                     { 54, 79, 0 },
                     { 80, 106, 0.5f },
                     { 107, 127, 1 },
                     { 128, 154, 1 },
                     { 155, 181, 0.5f },
                     { 182, 207, 0 },
                     { 208, 234, -0.5f },
                     { 235, 255, -1 } } },
        StepCase { 7, { { 0, 53, 1 }, { 54, 106, 0.5f }, { 107, 159, 0 }, { 160, 212, -0.5f }, { 213, 255, -1 } } },
        StepCase { 8, { { 0, 53, -1 }, { 54, 106, -0.5f }, { 107, 159, 0 }, { 160, 212, 0.5f }, { 213, 255, 1 } } },
        StepCase { 3, { { 0, 127, 1 }, { 128, 255, -1 } } },
        StepCase {
            2,
            { { 0, 0, 0 }, { 64, 64, 1 }, { 128, 128, 0 }, { 192, 192, -1 }, { 32, 32, 0.5f }, { 224, 224, -0.5f } } }),
    [] (const auto& param) { return lfoShapeNames[param.param.shape].toStdString(); });

TEST (LFO, EveryTableShapeClosesOnItsFirstPoint)
{
    // Halfway through the last segment the read is the mean of the last point and the closing point,
    // which must be the first point again.
    for (int shape : { 1, 2, 3, 6, 7, 8 })
    {
        SCOPED_TRACE (lfoShapeNames[shape]);
        const auto points = readTablePoints (shape);
        LFO lfo (25600.0f);
        lfo.setSampleRate (25600.0f);
        lfo.setWaveform (shape);
        lfo.setFrequency (50.0f);   // half a segment per read
        float acrossTheWrap = 0.0f;
        // The last of the 512 reads is taken at 511 x 0.5 = 255.5 segments. For the square that
        // lies midway between -1 and +1, so 0 is expected.
        for (int i = 0; i < 2 * LFO::tableSize; ++i)
            acrossTheWrap = lfo.getNextSample();
        EXPECT_NEAR (acrossTheWrap, 0.5f * (points[255] + points[0]), 1.0e-6f);
    }
}

TEST (LFO, ShapesOutsideTheListAreRefusedAndChangeNothing)
{
    auto lfo = segmentStepper (3);
    // One read moves the phase off 0, so a refused shape that reset the phase would show.
    lfo.getNextSample();
    const auto phase = lfo.getPhase();
    for (int shape : { 0, 9, -1, 1000 })
    {
        EXPECT_FALSE (lfo.setWaveform (shape));
        EXPECT_EQ (lfo.getWaveState(), LFO::squareWave);
    }
    EXPECT_EQ (lfo.getPhase(), phase);
    EXPECT_EQ (lfo.getNextSample(), 1.0f);
}

TEST (LFO, ShapeCodesFollowTheList)
{
    LFO lfo (48000.0f);
    // Indexed by list position; entry 0 is a filler, since shape 0 is refused. The codes differ
    // from the positions and skip 2 and 4, so isSlewed has to be given getWaveState(), not the
    // list position.
    const int expected[] = { -1, 1, 0, 3, 5, 6, 7, 8, 9 };
    for (int shape = 1; shape <= 8; ++shape)
    {
        EXPECT_TRUE (lfo.setWaveform (shape));
        EXPECT_EQ (lfo.getWaveState(), expected[shape]) << lfoShapeNames[shape];
        EXPECT_EQ (LFO::isSlewed (lfo.getWaveState()), shape >= 3);
    }
}

TEST (LFO, ChangingTableShapeKeepsThePhaseRunning)
{
    auto lfo = segmentStepper (3);
    for (int i = 0; i < 100; ++i)
        lfo.getNextSample();
    EXPECT_TRUE (lfo.setWaveform (3));   // the same shape again disturbs nothing
    EXPECT_EQ (lfo.getPhase(), 100u << 24);
    EXPECT_TRUE (lfo.setWaveform (6));
    EXPECT_EQ (lfo.getPhase(), 100u << 24);
    EXPECT_EQ (lfo.getNextSample(), 0.5f) << "staircase point 100";
}

TEST (LFO, ZeroFrequencyFreezesTheTableAndSlowsTheLogisticMapToAHundredthOfAHertz)
{
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setFrequency (0.37f);
    // 1000 reads at 0.37 Hz cover 0.0077 of a cycle, so the table freezes near 0.048 and not at
    // its starting value of 0.
    for (int i = 0; i < 1000; ++i)
        lfo.getNextSample();
    lfo.setFrequency (0.0f);
    const float frozen = lfo.getNextSample();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (lfo.getNextSample(), frozen);

    // The fractosc shape then advances once per 4.8 million reads.
    lfo.restart();
    lfo.setWaveform (5);
    float first = lfo.getNextSample();
    // ASSERT ends the test at the first mismatch; EXPECT could report millions of them here. The
    // loop also relies on the restart above, without which this shape would sit at -1 and the
    // final check would fail.
    for (int i = 1; i <= 4800000; ++i)
        ASSERT_EQ (lfo.getNextSample(), first) << i;
    EXPECT_NE (lfo.getNextSample(), first);
}

TEST (LFO, FractoscWithoutRestartSitsAtMinusOne)
{
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setWaveform (5);
    lfo.setFrequency (100.0f);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ (lfo.getNextSample(), -1.0f);
}

TEST (LFO, FractoscAfterRestartWandersAndHoldsBetweenSteps)
{
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setWaveform (5);
    lfo.setFrequency (200.0f);   // a step every 481 reads
    lfo.restart();
    std::vector<float> steps;
    // 2 lies outside the output range, so the first read counts as a change and opens the list of
    // steps.
    float previous = 2.0f;
    int changes = 0;
    for (int i = 0; i < 481 * 200; ++i)
    {
        const float v = lfo.getNextSample();
        ASSERT_GE (v, -1.0f);
        ASSERT_LE (v, 1.0f);
        if (v != previous)
        {
            ++changes;
            steps.push_back (v);
            previous = v;
        }
    }
    // 481 x 200 reads hold 200 steps, the first read included. The tolerance of 1 allows for a
    // step falling just across either end.
    EXPECT_NEAR (changes, 200, 1);
    const auto [lo, hi] = std::minmax_element (steps.begin(), steps.end());
    EXPECT_LT (*lo, -0.8f);
    EXPECT_GT (*hi, 0.8f);
}

TEST (LFO, SlewedSquareTakes960SamplesForAFullEdgeAtOneHertz)
{
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setWaveform (3);
    lfo.setFrequency (1.0f);
    // The step per sample is frequency / (slope x sample rate), here 1 / (0.01 x 48000) = 100 /
    // 48000. An edge of 2 units therefore takes 960 samples.
    lfo.slewLimiter.setSlope (0.01f, lfo.getFrequency());
    lfo.restart();

    // The slew starts at 0: it settles on +1 first; then time the falling edge of the half cycle, which
    // starts where the table leaves +1 (the table itself falls within one segment, 187 reads).
    std::vector<float> out;
    for (int i = 0; i < 48000; ++i)
        out.push_back (lfo.getNextSlewedSample());
    // Climbing from 0 to +1 takes 480 samples and the square holds +1 until about read 23813 (127
    // segments of 187.5 reads), so index 20000 lies on the settled top.
    ASSERT_EQ (out[20000], 1.0f);
    size_t edgeStart = 20000;
    while (out[edgeStart] == 1.0f)
        ++edgeStart;
    size_t n = edgeStart;
    // The table drops about 0.0107 per read, five times the limiter's step, so the limiter alone
    // sets the slope from the first falling sample. The loop stops on reaching -1, which leaves
    // the shorter final step out of the slope check.
    while (n < out.size() && out[n] > -1.0f)
    {
        ASSERT_NEAR (out[n - 1] - out[n], 100.0f / 48000.0f, 1.0e-5f);
        ++n;
    }
    EXPECT_NEAR ((double) (n - edgeStart), 960.0, 2.0);
}

TEST (LFO, SlopeSetsTheEdgeTimeInPeriods)
{
    // 1/slope units per LFO period: at slope 0.196 a full edge (2 units) takes 0.392 periods.
    LFO lfo (44100.0f);
    lfo.setSampleRate (44100.0f);
    lfo.setWaveform (3);
    lfo.setFrequency (0.5f);
    lfo.slewLimiter.setSlope (0.196f, lfo.getFrequency());
    // The step is about 5.785e-5, so 2 units take some 34570 samples or 0.784 s, which is 0.392 of
    // the 2 s period.
    EXPECT_NEAR (lfo.slewLimiter.getStep(), 0.5f / (0.196f * 44100.0f), 1.0e-9f);
}

TEST (LFO, TheSinusIsNotSlewed)
{
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setFrequency (5.0f);
    // At this slope the limiter could move only 5 / (100 x 48000), about 1e-6, per sample, while
    // the sine moves up to 6.5e-4. Any slewing would therefore break the exact match. No shape is
    // set, since a new LFO plays the sine.
    lfo.slewLimiter.setSlope (100.0f, 5.0f);
    LFO reference (48000.0f);
    reference.setSampleRate (48000.0f);
    reference.setFrequency (5.0f);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ (lfo.getNextSlewedSample(), reference.getNextSample());
}

TEST (LFO, RandomShapeStaysInsideTheUnitRangeAndWanders)
{
    for (float hz : { 0.1f, 1.0f, 10.0f, 200.0f })
    {
        SCOPED_TRACE (hz);
        LFO lfo (48000.0f);
        lfo.setSampleRate (48000.0f);
        lfo.setWaveform (4);
        lfo.setFrequency (hz);
        float lo = 1.0f, hi = -1.0f;
        // From 1 Hz up this gives 40 periods: 10 Hz reads 192000 samples. Below 1 Hz the divisor
        // is held at 1, so 0.1 Hz gets 40 s, or 4 periods, instead of 400 s.
        const int reads = (int) (48000.0f * 40.0f / juce::jmax (1.0f, hz));
        for (int i = 0; i < reads; ++i)
        {
            const float v = lfo.getNextSample();
            // Written as two comparisons that must both be true, so a NaN fails as well.
            ASSERT_TRUE (v >= -1.0f && v <= 1.0f) << v;
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
        EXPECT_LT (lo, -0.1f);
        EXPECT_GT (hi, 0.1f);
    }
}

TEST (LFO, RandomWalkCyclesAboutAsOftenAsItsFrequency)
{
    // Each cycle rises at 1..4 x the frequency to a turn in 0.1..1 and falls likewise, so a walk at
    // 2 Hz crosses zero upwards somewhere between 1 and 16 times a second; count over 30 seconds.
    LFO lfo (48000.0f);
    lfo.setSampleRate (48000.0f);
    lfo.setWaveform (4);
    lfo.setFrequency (2.0f);
    int upwardCrossings = 0;
    float previous = lfo.getNextSample();
    for (int i = 0; i < 48000 * 30; ++i)
    {
        const float v = lfo.getNextSample();
        // A sample of exactly 0 counts as already above, so one crossing can't be counted twice.
        upwardCrossings += previous < 0.0f && v >= 0.0f;
        previous = v;
    }
    EXPECT_GT (upwardCrossings, 30);
    EXPECT_LT (upwardCrossings, 480);
}

TEST (LFO, JunkRatesNeitherCrashNorPoisonTheOutput)
{
    for (int shape = 1; shape <= 8; ++shape)
    {
        SCOPED_TRACE (shape);
        LFO lfo (0.0f);
        lfo.setSampleRate (-5.0f);
        lfo.setWaveform (shape);
        lfo.restart();
        std::vector<float> out;
        // The same LFO takes these in turn and ends on a usable 2 Hz, so a NaN left behind in the
        // phase or the slew would still show in the last reads.
        for (float hz : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3.0f,
                          1.0e30f, 0.0f, 2.0f })
        {
            lfo.setFrequency (hz);
            // Passes the limiter only positive frequencies; the comparison is also false for NaN.
            if (lfo.getFrequency() > 0.0f)
                lfo.slewLimiter.setSlope (0.1f, lfo.getFrequency());
            for (int i = 0; i < 2000; ++i)
                out.push_back (lfo.getNextSlewedSample());
        }
        EXPECT_LE (test::peakOrInfinity (out), 1.0);
    }
}

TEST (LFO, RandomShapeGivenItsOwnGeneratorTakesNothingFromTheSharedOne)
{
    // Another thread drawing from the process-wide generator between samples must not change it.
    const auto run = [] (bool othersDraw) {
        // Both runs seed their own generator with 7, so they can agree sample for sample. It is
        // declared before the LFO and so outlives it.
        Rand15 own { 7 };
        LFO lfo (1000.0f);
        lfo.setSampleRate (1000.0f);
        // Comes before the shape is chosen, so that any draw made while choosing it already uses
        // this generator.
        lfo.useRandomGenerator (own);
        EXPECT_TRUE (lfo.setWaveform (4));
        lfo.setFrequency (20.0f);
        std::vector<float> out;
        for (int i = 0; i < 2000; ++i)
        {
            if (othersDraw)
                Rand15::processWide().next();
            out.push_back (lfo.getNextSample());
        }
        return out;
    };
    const auto alone = run (false);
    EXPECT_EQ (alone, run (true));
    EXPECT_GT (*std::max_element (alone.begin(), alone.end()), 0.1f);   // it did walk
}
