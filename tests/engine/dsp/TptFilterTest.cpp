/*
 * Measures the filter's gain at single frequencies against a formula for the analogue design, then
 * checks how its cutoff glides, where it is limited, and how it behaves under extreme or missing
 * settings. The cutoff moves a little with each setCutoff() call, so the tests call it once per
 * sample, or many times in a row to let it settle. A single call would leave the filter near its
 * old cutoff.
 */
#include "engine/dsp/TptFilter.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
TptFilter makeFilter (int type, double sampleRate)
{
    TptFilter f;
    f.prepare ({ sampleRate, 512, 2 });
    f.type = type;
    return f;
}

/** The analogue state-variable prototype, prewarped at the cutoff: what the filter is designed to be. */
double designGain (int type, double hz, double cutoffHz, double q, double sampleRate)
{
    // Frequency relative to the cutoff, both warped by the same tangent. At the cutoff omega is 1
    // and d is i / q, so the low-pass gain equals q: 0.7071, or -3.01 dB.
    const double omega = std::tan (M_PI * hz / sampleRate) / std::tan (M_PI * cutoffHz / sampleRate);
    const std::complex<double> d (1.0 - omega * omega, omega / q);
    switch (type)
    {
        // At the cutoff this comes to q as well, so the case with a Q of 2 expects about +6 dB
        // there.
        case TptFilter::bandPass: return std::abs (std::complex<double> (0.0, omega) / d);
        case TptFilter::highPass: return omega * omega / std::abs (d);
        // A number and its conjugate have equal magnitude, so the expected gain is 1 at every
        // frequency, whatever the Q.
        case TptFilter::allPass: return std::abs (std::conj (d) / d);
        default: return 1.0 / std::abs (d);
    }
}

// The cutoff is the filter's own setting, while hz is the frequency at which the gain is measured.
struct ResponseCase
{
    int type;
    double sampleRate, cutoffHz, q, hz;
};

class FilterResponse : public ::testing::TestWithParam<ResponseCase>
{};
}

TEST_P (FilterResponse, MatchesItsDesign)
{
    const auto c = GetParam();
    auto filter = makeFilter (c.type, c.sampleRate);
    const double gain = test::gainAt (
        [&] (float x) {
            filter.setCutoff ((float) c.cutoffHz, (float) c.q);
            return filter.processSample (x);
        },
        c.hz, c.sampleRate);
    EXPECT_NEAR (test::decibels (gain), test::decibels (designGain (c.type, c.hz, c.cutoffHz, c.q, c.sampleRate)),
                 0.05);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, FilterResponse,
    ::testing::Values (
        // Low-pass at Q 0.707: -3 dB at the cutoff at every rate, flat below, 12 dB per octave above.
        ResponseCase { TptFilter::lowPass, 48000, 1000, 0.70710677, 1000 },
        ResponseCase { TptFilter::lowPass, 22050, 1000, 0.70710677, 1000 },
        ResponseCase { TptFilter::lowPass, 192000, 5000, 0.70710677, 5000 },
        ResponseCase { TptFilter::lowPass, 48000, 1000, 0.70710677, 100 },
        ResponseCase { TptFilter::lowPass, 48000, 1000, 0.70710677, 8000 },
        ResponseCase { TptFilter::bandPass, 44100, 2000, 2.0, 2000 },
        ResponseCase { TptFilter::bandPass, 44100, 2000, 2.0, 500 },
        ResponseCase { TptFilter::highPass, 96000, 500, 0.70710677, 5000 },
        ResponseCase { TptFilter::highPass, 96000, 500, 0.70710677, 100 },
        ResponseCase { TptFilter::allPass, 48000, 800, 3.0, 100 },
        ResponseCase { TptFilter::allPass, 48000, 800, 3.0, 800 },
        ResponseCase { TptFilter::allPass, 48000, 800, 3.0, 12000 }),
    [] (const auto& param) { return "case" + std::to_string (param.index); });

TEST (TptFilter, LowPassIsThreeDecibelsDownAtItsCutoff)
{
    auto filter = makeFilter (TptFilter::lowPass, 48000);
    const double gain = test::gainAt (
        [&] (float x) {
            filter.setCutoff (1000.0f, 0.70710677f);
            return filter.processSample (x);
        },
        1000, 48000);
    // The figure is written out here rather than taken from designGain(), so a mistake in that
    // formula could not hide one in the filter.
    EXPECT_NEAR (test::decibels (gain), -3.01, 0.05);
}

TEST (TptFilter, CutoffSettlesInsideTwentyHertzToTheLimit)
{
    auto filter = makeFilter (TptFilter::lowPass, 48000);
    for (int i = 0; i < 48000; ++i)
        filter.setCutoff (5.0f, 1.0f);
    // Exact equality means the glide must really arrive at the limit, not just creep towards it.
    // The upper limit below is 24000 - 10 = 23990 Hz.
    EXPECT_EQ (filter.getCutoffHz(), 20.0f);

    for (int i = 0; i < 48000; ++i)
        filter.setCutoff (1.0e6f, 1.0f);
    EXPECT_EQ (filter.getCutoffHz(), 48000.0f * 0.5f - 10.0f);
}

TEST (TptFilter, CutoffMovesSmoothlyRatherThanJumping)
{
    auto filter = makeFilter (TptFilter::lowPass, 48000);
    for (int i = 0; i < 4800; ++i)
        filter.setCutoff (1000.0f, 1.0f);
    filter.setCutoff (9000.0f, 1.0f);
    // One call may cover less than 200 of the 8000 Hz to go, while the 480 after it must bring the
    // cutoff past seven eighths of the way.
    EXPECT_LT (filter.getCutoffHz(), 1200.0f);
    for (int i = 0; i < 480; ++i)   // 10 ms, more than two time constants
        filter.setCutoff (9000.0f, 1.0f);
    EXPECT_GT (filter.getCutoffHz(), 8000.0f);
}

TEST (TptFilter, ResonanceStaysBoundedByTheStateClamp)
{
    for (int type : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (type);
        auto filter = makeFilter (type, 44100);
        std::vector<float> out;
        for (int n = 0; n < 44100; ++n)
        {
            // By the design formula, a band-pass with this Q multiplies a tone at its cutoff by
            // 500, so an input of 4 would head for 2000. Staying under 200 therefore depends on
            // the clamp.
            filter.setCutoff (440.0f, 500.0f);
            const float square = (n / 50) % 2 == 0 ? 4.0f : -4.0f;   // 441 Hz, right on the resonance
            out.push_back (filter.processSample (square));
        }
        EXPECT_LT (test::peakOrInfinity (out), 200.0);
    }
}

TEST (TptFilter, DegenerateSettingsNeverProduceNaN)
{
    auto filter = makeFilter (TptFilter::allPass, 48000);
    std::vector<float> out;
    // One filter runs through all twelve settings without a reset, so a NaN that got into its
    // state would carry on into the later, ordinary 1000 Hz stretches too.
    for (float q : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
        for (float hz : { 0.0f, -100.0f, std::numeric_limits<float>::infinity(), 1000.0f })
            for (int n = 0; n < 100; ++n)
            {
                filter.setCutoff (hz, q);
                out.push_back (filter.processSample (n % 2 == 0 ? 1.0f : -1.0f));
            }
    EXPECT_TRUE (std::isfinite (test::peakOrInfinity (out)));
}

TEST (TptFilter, APreparedLowerRatePullsAHighCutoffBelowItsNewLimit)
{
    auto filter = makeFilter (TptFilter::lowPass, 192000);
    for (int i = 0; i < 192000; ++i)
        filter.setCutoff (60000.0f, 0.7f);
    // 60000 Hz is allowed at 192 kHz, but the limit at 44.1 kHz is 22040 Hz. No setCutoff()
    // follows, so prepare() itself has to bring the cutoff down.
    filter.prepare ({ 44100.0, 512, 1 });
    EXPECT_LE (filter.getCutoffHz(), 44100.0f * 0.5f - 10.0f);
}

TEST (TptFilter, WorksBeforeItsFirstPrepare)
{
    // Neither prepare() nor the type is set, so this also fixes the defaults: a usable state and a
    // type that lets a constant input through.
    TptFilter filter;
    float y = 0.0f;
    for (int n = 0; n < 1000; ++n)
        y = filter.processSample (1.0f);
    EXPECT_NEAR (y, 1.0f, 1.0e-3f);   // a low-pass passes DC
}
