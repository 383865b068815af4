/*
 * Tests CzOscillator, the warpFold function and the SineRotator, mostly by rendering notes and
 * measuring pitch, level and peak. The render helper turns a Voice into samples in a fixed order:
 * settings first, then resetPhases, then setShape, setBaseFrequency and getNextSample for each
 * sample. Tests of the ratio, threshold, sweep and pulse period set up an oscillator and read its
 * getters instead. Each test builds its own objects, so no state passes between them.
 */
#include "engine/oscillators/CzOscillator.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Voice
{
    // The ratio control means something different in each mode: 0.5 is a ratio of 1 in ratioTable
    // and justInterval, but a 400 Hz window in fixedWindow.
    int mode = CzOscillator::ratioTable;
    float width = 0.5f, pulse = 0.0f, ratio = 0.5f, warp = 0.0f, beatingHz = 0.0f;
    bool oversampling = false, syncSum = false;
};

/** Renders like a voice: setup, resetPhases at the note start, then shape, base frequency and one output
    sample per sample. */
std::vector<float> render (const Voice& v, float hz, float sampleRate, int samples)
{
    CzOscillator osc;
    osc.setOversampling (v.oversampling);
    osc.setSampleRate (sampleRate);
    osc.setMode (v.mode);
    osc.setRatioControl (v.ratio);
    osc.setBeatingHz (v.beatingHz);
    osc.setSyncSum (v.syncSum);
    osc.setWarpAmount (v.warp);
    // A sweep position p stands for (p - 0.5) x 72 semitones, so 0.5 at both ends keeps the pitch
    // at the base frequency.
    osc.setSweepRange (0.5f, 0.5f);   // no sweep
    osc.resetPhases();
    std::vector<float> out;
    out.reserve ((size_t) samples);
    for (int i = 0; i < samples; ++i)
    {
        // Shape and frequency are set again for every sample because both advance with the calls:
        // the shape is smoothed and the sweep moves on one step per setBaseFrequency.
        osc.setShape (v.width, v.pulse, true);
        osc.setBaseFrequency (hz);
        out.push_back (osc.getNextSample());
    }
    return out;
}

double rmsOfSecondHalf (const std::vector<float>& v)
{
    // Leaves out the first half so that the start of the note, with its filter and smoother still
    // settling, doesn't count. The divisor matches odd sizes too: 5 samples sum indices 2 to 4 and
    // divide by 5 - 2 = 3. Needs at least one sample.
    double sum = 0.0;
    for (size_t i = v.size() / 2; i < v.size(); ++i)
        sum += (double) v[i] * v[i];
    return std::sqrt (sum / (double) (v.size() - v.size() / 2));
}

CzOscillator withRatioControl (int mode, float x, float width = 0.5f)
{
    CzOscillator osc;
    osc.setSampleRate (48000.0f);
    osc.setMode (mode);
    osc.setRatioControl (x);
    // With false the shape takes effect at once, so the threshold tests can read its final value
    // after this single call.
    osc.setShape (width, 0.0f, false);
    return osc;
}
}

struct RatioCase
{
    // In fixedWindow the expected "ratio" is the window frequency in Hz, not a multiple of the
    // pitch.
    int mode;
    float control, ratio;
};

class WarpRatioMapping : public ::testing::TestWithParam<RatioCase>
{};

TEST_P (WarpRatioMapping, ControlSelectsTheWindowRatio)
{
    const auto c = GetParam();
    EXPECT_FLOAT_EQ (withRatioControl (c.mode, c.control).getWarpRatio(), c.ratio);
}

// The table row is the control times 11, cut down to a whole number: 0.5 gives 5.5 and row 5, and
// 0.99 gives 10.89 and row 10, so 7 is reached only at the very top. Just intervals round 24x - 12
// to a semitone. The fixed window is exponential, 10 x 1600^x Hz, so the middle is 10 x 40 = 400.
INSTANTIATE_TEST_SUITE_P (
    Modes, WarpRatioMapping,
    ::testing::Values (RatioCase { CzOscillator::ratioTable, 1.0f, 7.0f },   // row 11, "7"
                       RatioCase { CzOscillator::ratioTable, 0.0f, 1.0f / 6.0f },   // row 0, "1/6"
                       RatioCase { CzOscillator::ratioTable, 0.5f, 1.0f },   // row 5
                       RatioCase { CzOscillator::ratioTable, 0.99f, 6.0f },
                       RatioCase { CzOscillator::justInterval, 0.0f, 0.5f },   // -12 semitones
                       RatioCase { CzOscillator::justInterval, 0.5f, 1.0f },   // unison
                       RatioCase { CzOscillator::justInterval, 1.0f, 2.0f },   // +12
                       RatioCase { CzOscillator::justInterval, 0.25f, 0.7111111f },   // 24 x 0.25 - 12 = -6
                       RatioCase { CzOscillator::justInterval, 0.625f, 1.2f },   // +3: a minor third, not a unison
                       RatioCase { CzOscillator::justInterval, 0.375f, 5.0f / 6.0f },
                       RatioCase { CzOscillator::justInterval, 0.7916667f, 1.5f },   // +7 rounds to a fifth
                       RatioCase { CzOscillator::fixedWindow, 0.0f, 10.0f },   // Hz
                       RatioCase { CzOscillator::fixedWindow, 1.0f, 16000.0f },
                       RatioCase { CzOscillator::fixedWindow, 0.5f, 400.0f }),
    [] (const auto& param) { return "case" + std::to_string (param.index); });

TEST (CzOscillator, WidthMovesTheWindowThreshold)
{
    // Wider settings open the window less in modes 0 and 2, more in mode 1.
    EXPECT_FLOAT_EQ (withRatioControl (0, 0.5f, 0.0f).getThreshold(), 1.0f);
    EXPECT_FLOAT_EQ (withRatioControl (0, 0.5f, 1.0f).getThreshold(), 0.05f);
    EXPECT_FLOAT_EQ (withRatioControl (1, 0.5f, 0.0f).getThreshold(), -1.0f);
    EXPECT_FLOAT_EQ (withRatioControl (1, 0.5f, 1.0f).getThreshold(), 0.5f);
    EXPECT_FLOAT_EQ (withRatioControl (2, 0.5f, 0.0f).getThreshold(), 1.0f);
    EXPECT_FLOAT_EQ (withRatioControl (2, 0.5f, 1.0f).getThreshold(), 0.09f);
}

struct PitchCase
{
    int mode;
    bool oversampling;
    float hz, sampleRate, ratio;
};

class RenderedPitch : public ::testing::TestWithParam<PitchCase>
{};

TEST_P (RenderedPitch, FundamentalIsThePlayedFrequency)
{
    // Half a second holds about 33 periods of the lowest note, 65.406 Hz. The 40 and 5000 Hz
    // limits enclose the played notes, which reach up to 3520 Hz.
    const auto c = GetParam();
    Voice v;
    v.mode = c.mode;
    v.ratio = c.ratio;
    v.oversampling = c.oversampling;
    const auto out = render (v, c.hz, c.sampleRate, (int) (c.sampleRate * 0.5f));
    EXPECT_NEAR (test::fundamentalHz (out, c.sampleRate, 40.0, 5000.0), c.hz, c.hz * 0.001);   // 1.7 cents
}

// With 4x oversampling the pitch stays put only because every output sample runs four internal samples.
INSTANTIATE_TEST_SUITE_P (
    Notes, RenderedPitch,
    ::testing::Values (PitchCase { 2, false, 110.0f, 44100.0f, 0.5f }, PitchCase { 2, true, 110.0f, 44100.0f, 0.5f },
                       PitchCase { 2, false, 440.0f, 48000.0f, 0.7f }, PitchCase { 2, true, 440.0f, 48000.0f, 0.7f },
                       PitchCase { 1, false, 261.6256f, 96000.0f, 1.0f },
                       PitchCase { 1, true, 261.6256f, 96000.0f, 1.0f },
                       PitchCase { 1, false, 1760.0f, 22050.0f, 0.5f }, PitchCase { 2, true, 65.406f, 192000.0f, 0.8f },
                       PitchCase { 1, false, 3520.0f, 44100.0f, 0.5f },
                       PitchCase { 2, false, 2093.0f, 48000.0f, 0.5f }),
    [] (const auto& param) { return "case" + std::to_string (param.index); });

TEST (CzOscillator, OversamplingKeepsTheLevel)
{
    for (int mode : { 0, 1, 2 })
        for (float width : { 0.2f, 0.6f })
        {
            SCOPED_TRACE (std::to_string (mode) + " " + std::to_string (width));
            // Made anew for each pair, so the first render runs without oversampling and the
            // second differs in that setting alone.
            Voice v;
            v.mode = mode;
            v.width = width;
            const double plain = rmsOfSecondHalf (render (v, 220.0f, 48000.0f, 24000));
            v.oversampling = true;
            const double oversampled = rmsOfSecondHalf (render (v, 220.0f, 48000.0f, 24000));
            // 1 dB allows a level ratio between about 0.89 and 1.12, enough for the filtering to
            // differ but far less than a gain error of a factor of four.
            EXPECT_NEAR (test::decibels (oversampled / plain), 0.0, 1.0);
        }
}

TEST (CzOscillator, OversamplingRunsTheSinesAtFourTimesTheRate)
{
    CzOscillator osc;
    osc.setSampleRate (48000.0f);
    // Switched after the sample rate on purpose: the sines must follow at once, without another
    // setSampleRate. The render helper covers the opposite order.
    osc.setOversampling (true);
    EXPECT_EQ (osc.getPitchRotator().getRate(), 192000.0);
    EXPECT_EQ (osc.getWarpRotator().getRate(), 192000.0);
    osc.setOversampling (false);
    EXPECT_EQ (osc.getPitchRotator().getRate(), 48000.0);
}

TEST (CzOscillator, PitchSweepGlidesFromStartToSustainThenHolds)
{
    CzOscillator osc;
    osc.setSampleRate (48000.0f);
    osc.setSweepRange (1.0f, 0.5f + 12.0f / 72.0f);   // +36 semitones down to +12
    // Each setBaseFrequency call moves the sweep by 1/1000 of its way, so the sweep is timed in
    // calls. Reading the getters doesn't advance it.
    osc.setSweepRate (1.0f / 1000.0f);
    osc.resetPhases();

    osc.setBaseFrequency (100.0f);
    EXPECT_NEAR (osc.getFrequency(), 800.0f * 0.99885f, 0.5f) << "one step below +36 semitones";
    // Together with the call above this makes 500 steps: 36 - 0.5 x 24 = 24 semitones, or 400 Hz.
    for (int i = 1; i < 500; ++i)
        osc.setBaseFrequency (100.0f);
    EXPECT_NEAR (osc.getFrequency(), 100.0f * std::pow (2.0f, 24.0f / 12.0f), 1.0f) << "halfway: +24";
    // Goes on to 1100 calls, 100 beyond the end of the sweep, to show that it stays on +12
    // semitones, or 200 Hz, and doesn't run past.
    for (int i = 500; i < 1100; ++i)
        osc.setBaseFrequency (100.0f);
    EXPECT_NEAR (osc.getFrequency(), 200.0f, 0.01f);
    EXPECT_NEAR (osc.getSweepSustainRatio(), 2.0f, 1.0e-5f);

    osc.resetPhases();   // a new note sweeps again
    osc.setBaseFrequency (100.0f);
    EXPECT_GT (osc.getFrequency(), 700.0f);
}

TEST (CzOscillator, ANewNoteStartsTheSameWayWhateverCameBefore)
{
    Voice v;
    v.mode = 0;
    v.pulse = 0.3f;
    const auto fresh = render (v, 330.0f, 48000.0f, 6000);

    // Set up by hand instead of through render because the second note must play on the same
    // object. Oversampling, sync sum and warp keep their constructed values, which have to sound
    // the same as the Voice defaults for the comparison to hold.
    CzOscillator osc;
    osc.setSampleRate (48000.0f);
    osc.setMode (v.mode);
    osc.setRatioControl (v.ratio);
    osc.setBeatingHz (v.beatingHz);
    osc.setSweepRange (0.5f, 0.5f);
    // 3333 samples at 97 Hz are about 6.7 cycles, so the earlier note stops in mid-cycle and a
    // phase that resetPhases missed would shift the next one.
    for (int i = 0; i < 3333; ++i)   // some other note first
    {
        osc.setShape (v.width, v.pulse, true);
        osc.setBaseFrequency (97.0f);
        osc.getNextSample();
    }
    osc.resetPhases();
    // The output low-pass and the shape smoother (8 ms) carry over, so compare once they have settled.
    for (size_t i = 0; i < fresh.size(); ++i)
    {
        osc.setShape (v.width, v.pulse, true);
        osc.setBaseFrequency (330.0f);
        const float y = osc.getNextSample();
        // 4000 samples are 83 ms, about ten times the smoother's 8 ms. The remaining 1999 samples
        // are compared.
        if (i > 4000)
        {
            ASSERT_NEAR (y, fresh[i], 1.0e-4f) << i;
        }
    }
}

TEST (CzOscillator, PulsePeriodStaysFiniteAndPositiveAtZeroAndNegativeWindowFrequencies)
{
    CzOscillator osc;
    osc.setSampleRate (48000.0f);
    osc.setMode (CzOscillator::fixedWindow);
    osc.setRatioControl (0.0f);   // 10 Hz
    osc.setBeatingHz (-10.0f);   // window at 0 Hz
    osc.updateWarpRatio();
    osc.setBaseFrequency (100.0f);
    // A window at 0 Hz would make rate / frequency infinite, so the period has to be bounded.
    EXPECT_TRUE (std::isfinite (osc.getPulsePeriod()));
    EXPECT_GT (osc.getPulsePeriod(), 0.0f);

    // The control is still at 0, which this mode reads as 1/6. The sign of the window frequency
    // drops out, and the period is 48000 / 5 = 9600 samples.
    osc.setMode (CzOscillator::ratioTable);   // 1/6 of 30 Hz less 10 Hz: -5 Hz, a 5 Hz pulse
    osc.updateWarpRatio();
    osc.setBaseFrequency (30.0f);
    EXPECT_NEAR (osc.getPulsePeriod(), 48000.0f / 5.0f, 1.0f);
}

TEST (CzOscillator, WarpFoldFollowsItsSineDesignOverTheWholeRange)
{
    // The fold sees values up to about 1.7 (pulse and sine crossfaded at equal power), so its sines are
    // taken up to 3 pi.
    for (float amount : { 0.5f, 1.0f, 1.5f, 2.0f })
        for (float r = -1.8f; r <= 1.8f; r += 0.01f)
        {
            // The three weights add up to 1. From 0 to 1 the fold blends the plain value into
            // sin(pi r); from 1 to 2 it blends that into 2 sin(pi r^2) - 1. At amount 0.5 and r =
            // 0.5 the result is 0.25 + 0.5 x 1 = 0.75.
            const float wr = amount <= 1.0f ? 1.0f - amount : 0.0f;
            const float w1 = amount <= 1.0f ? amount : 2.0f - amount;
            const float w2 = amount <= 1.0f ? 0.0f : amount - 1.0f;
            const double exact = wr * r + w1 * std::sin (M_PI * r) + w2 * (2.0 * std::sin (M_PI * r * r) - 1.0);
            ASSERT_NEAR (warpFold (r, amount), exact, 2.0e-3) << "r " << r << " amount " << amount;
        }
}

TEST (CzOscillator, EverySettingInRangeGivesAFiniteBoundedSignal)
{
    for (float rate : { 22050.0f, 192000.0f })
        for (bool os : { false, true })
            for (int mode : { 0, 1, 2 })
                for (float width : { 0.0f, 1.0f })
                    for (float pulse : { 0.0f, 0.5f, 1.0f })
                        for (float warp : { 0.0f, 1.0f, 2.0f })
                            for (float beating : { -10.0f, 10.0f })
                                for (float hz : { 8.0f, 12000.0f })
                                {
                                    Voice v;
                                    v.mode = mode;
                                    v.width = width;
                                    v.pulse = pulse;
                                    v.warp = warp;
                                    v.beatingHz = beating;
                                    v.oversampling = os;
                                    // Control 1 in mode 0 picks the highest table ratio, 7; the
                                    // other modes take the bottom of their range.
                                    v.ratio = mode == 0 ? 1.0f : 0.0f;
                                    v.syncSum = mode == 0 && pulse > 0.0f;
                                    const double peak = test::peakOrInfinity (render (v, hz, rate, 1500));
                                    // The 864 combinations include a 12 kHz note at 22050 Hz,
                                    // which is above half the sample rate. The limit of 3 is there
                                    // to catch a runaway signal, not to describe the normal level,
                                    // and the message names the settings because the first failure
                                    // ends the test.
                                    ASSERT_LE (peak, 3.0) << "rate " << rate << " os " << os << " mode " << mode
                                                          << " width " << width << " pulse " << pulse << " warp "
                                                          << warp << " beating " << beating << " hz " << hz;
                                }
}

TEST (CzOscillator, WorksBeforeItsFirstSampleRate)
{
    CzOscillator osc;   // as constructed: 48 kHz
    std::vector<float> out;
    for (int i = 0; i < 20000; ++i)
    {
        // Only the frequency is given, so mode, shape, sweep and rates all come from the
        // constructor.
        osc.setBaseFrequency (1000.0f);
        out.push_back (osc.getNextSample());
    }
    EXPECT_LE (test::peakOrInfinity (out), 1.0);
}

struct SineCase
{
    double rate;
    float hz;
};

class SineRotatorPitch : public ::testing::TestWithParam<SineCase>
{};

TEST_P (SineRotatorPitch, RunsAtItsFrequencyAndKeepsItsAmplitude)
{
    const auto c = GetParam();
    SineRotator sine;
    sine.setRate (c.rate);
    sine.setFrequency (c.hz);
    std::vector<float> out;
    for (int i = 0; i < (int) c.rate * 20; ++i)   // 20 s: many renormalisations
        out.push_back (sine.next (0.0f));
    EXPECT_NEAR (test::sineFrequencyHz (out, c.rate), c.hz, c.hz * 3.0e-5);   // a twentieth of a cent

    // Neither grows nor dies away, and the renormalisations don't step the level. (Until the first one,
    // a few thousand samples in, the peak is 1 / sqrt(1 - k^2 / 4): 1.046 at 4186 Hz at 44.1 kHz.)
    const int second = (int) c.rate;
    EXPECT_LE (test::peakOrInfinity (std::vector<float> (out.begin(), out.begin() + second)), 1.05);
    // Checks the other 19 seconds one by one, so a slow drift shows in the second where it leaves
    // the tolerance. A single peak over the whole render would miss a sine that dies away.
    for (int start = second; start + second <= (int) out.size(); start += second)
    {
        const std::vector<float> slice (out.begin() + start, out.begin() + start + second);
        ASSERT_NEAR (test::peakOrInfinity (slice), 1.0, 2.0e-3) << "second " << start / second;
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, SineRotatorPitch,
                          ::testing::Values (SineCase { 48000.0, 1000.0f }, SineCase { 44100.0, 1760.0f },
                                             SineCase { 44100.0, 4186.0f }, SineCase { 22050.0, 1760.0f },
                                             SineCase { 192000.0, 30.0f }),
                          [] (const auto& param) { return "case" + std::to_string (param.index); });

TEST (SineRotator, FrequencyIsHeldAtAQuarterOfTheRate)
{
    SineRotator quarter, above;
    quarter.setRate (44100.0);
    above.setRate (44100.0);
    // 11025 Hz is exactly a quarter of 44100 Hz, so 20000 Hz is brought down to it. With equal
    // coefficients and equal starting states the outputs match bit for bit.
    quarter.setFrequency (11025.0f);
    above.setFrequency (20000.0f);
    EXPECT_EQ (quarter.getCoefficient(), above.getCoefficient());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (quarter.next (0.0f), above.next (0.0f));
}

TEST (SineRotator, JunkFrequenciesStayStable)
{
    SineRotator sine;
    sine.setRate (48000.0);
    std::vector<float> out;
    // One rotator takes all four in turn, so damage done by one value would carry over into the
    // next.
    for (float hz :
         { -1.0e9f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -30.0f })
    {
        sine.setFrequency (hz);
        for (int i = 0; i < 20000; ++i)
            out.push_back (sine.next (0.0f));
    }
    // Before a renormalisation the peak can reach 1 / sqrt(1 - k^2 / 4), which is 1.414 at the
    // highest allowed frequency, a quarter of the rate. Hence 1.5 and not 1.
    EXPECT_LE (test::peakOrInfinity (out), 1.5);
}

TEST (SineRotator, RisingSyncRestartsAtPhaseZero)
{
    SineRotator sine;
    sine.setRate (48000.0);
    sine.setFrequency (440.0f);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i)
        first.push_back (sine.next (0.0f));
    // The restarting call itself returns phase zero. The first read of a new rotator is already
    // one step further on, so first[0] lines up with the call after the restart.
    EXPECT_EQ (sine.next (1.0f), 0.0f);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (sine.next (1.0f), first[(size_t) i]) << "a held sync doesn't restart again";
}

TEST (SineRotator, RenormalisesMoreOftenAtHighFrequencies)
{
    SineRotator sine;
    sine.setRate (192000.0);
    sine.setFrequency (0.0f);
    EXPECT_EQ (sine.getRenormPeriod(), 8192);
    sine.setFrequency (48000.0f);
    // 48000 Hz is a quarter of the rate, the highest frequency the rotator runs at, so 512 is the
    // shortest period.
    EXPECT_EQ (sine.getRenormPeriod(), 512);
    sine.setFrequency (-1000.0f);   // the magnitude counts
    // Taken with its sign, -1000 would lie below 0 Hz and wouldn't call for more than the 8192
    // samples of a still sine.
    EXPECT_EQ (sine.getRenormPeriod(), 4096);
}
