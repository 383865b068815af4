/*
 * Compares the gain a mono equaliser gives a sine with the gain worked out from filter formulas,
 * then stresses it with noise at extreme settings. One settings struct feeds both sides: it is
 * copied into the unit's parameters for the measurement and read directly by the formulas. After
 * the filters are prepared for a rate, a small driver refreshes the targets before each block it
 * is given. Other tests cover the off switch, the mono sum, modulation and a rate change on a unit
 * already in use.
 */
#include "engine/fx/Autogain_Eq.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>

namespace
{
using tarvelo::Autogain_Eq;

/** Drives the unit as the processor does: targets first, then the block. */
struct EqDriver
{
    // Held by reference, so the unit must outlive the driver, and its filter state carries on from
    // one render call to the next.
    Autogain_Eq& eq;
    void process (juce::AudioBuffer<float>& block)
    {
        eq.updateTargets();
        eq.process (block);
    }
};

// The defaults are nearly flat: notch and shelf off, the pass filters near the ends of the audible
// range, and position 0 for a make-up gain of 1.
struct EqSettings
{
    float lowPassHz = 18000.0f, highPassHz = 20.0f, highPassPosition = 0.0f;
    bool notch = false;
    float notchHz = 1000.0f;
    bool shelf = false;
    float shelfHz = 1000.0f, shelfQ = 0.9f, shelfPosition = 0.25f;
    float sweepRate = 1.0f, notchDepth = 0.0f, shelfDepth = 0.0f;
};

// Copies the settings as floats, switches as 1 or 0. It neither refreshes targets nor prepares
// filters, and it turns the unit on, so a test that wants it off must clear enabled afterwards.
void apply (Autogain_Eq& eq, const EqSettings& s)
{
    eq.enabled = 1.0f;
    eq.lowPassFrequency = s.lowPassHz;
    eq.highPassFrequency = s.highPassHz;
    eq.highPassPosition = s.highPassPosition;
    eq.notchOn = s.notch ? 1.0f : 0.0f;
    eq.notchFrequency = s.notchHz;
    eq.shelfOn = s.shelf ? 1.0f : 0.0f;
    eq.shelfFrequency = s.shelfHz;
    eq.shelfQ = s.shelfQ;
    eq.shelfPosition = s.shelfPosition;
    eq.modRate = s.sweepRate;
    eq.notchModDepth = s.notchDepth;
    eq.shelfModDepth = s.shelfDepth;
}

/** The analogue prototypes the sections are bilinear transforms of, at the warped frequency. */
double warped (double hz, double cornerHz, double rate)
{
    // The bilinear transform bends the frequency axis by a tangent, so the analogue formulas need
    // this ratio, which is 1 at the corner. For 4 kHz against a 2 kHz corner at 48 kHz it is tan
    // 15° / tan 7.5° = 2.035, not 2. Both frequencies must lie below half the rate.
    return std::tan (juce::MathConstants<double>::pi * hz / rate)
           / std::tan (juce::MathConstants<double>::pi * cornerHz / rate);
}

double designedGain (const EqSettings& s, double hz, double rate)
{
    const double wl = warped (hz, s.lowPassHz, rate);
    double gain = 1.0 / std::sqrt (1.0 + std::pow (wl, 16.0));   // eighth-order Butterworth

    const double wh = warped (hz, s.highPassHz, rate), qh = 0.8;
    gain *= wh * wh / std::sqrt (std::pow (1.0 - wh * wh, 2.0) + std::pow (wh / qh, 2.0));

    if (s.notch)
    {
        // At the centre wn is 1 and the numerator is 0, so the expected gain there is zero and the
        // probe test applies a ceiling instead of a decibel difference.
        const double wn = warped (hz, s.notchHz, rate), qn = 0.9;
        gain *= std::abs (1.0 - wn * wn) / std::sqrt (std::pow (1.0 - wn * wn, 2.0) + std::pow (wn / qn, 2.0));
    }
    if (s.shelf)
    {
        // The square root of the position is held in 0.14 to 0.5, so positions from 0.25 upwards
        // give the same g = 4.1 x 0.5 = 2.05, and position 0 gives 0.574, a cut of about 4.8 dB.
        const double g = 4.1 * juce::jlimit (0.14, 0.5, std::sqrt ((double) s.shelfPosition));
        const double a = std::sqrt (g), rootA = std::sqrt (a), q = s.shelfQ;
        const std::complex<double> p (0.0, warped (hz, s.shelfHz, rate));
        // Far below the corner this tends to 1, far above it to a x a = g, and at the corner it
        // equals a. With g = 2.05 that is 1, 2.05 and 1.43.
        gain *= std::abs (a * (a * p * p + rootA / q * p + 1.0) / (p * p + rootA / q * p + a));
    }
    return gain * (1.0 + 8.0 * s.highPassPosition * s.highPassPosition);
}

/** Gain the unit gives a 0.5-amplitude tone at hz, measured over 0.1 s after 0.15 s of settling. */
double measuredGain (const EqSettings& s, double hz, double rate)
{
    Autogain_Eq eq;
    apply (eq, s);
    eq.updateTargets();
    eq.prepareFilters (rate, 256);
    EqDriver driver { eq };

    // At 48 kHz this skips 7200 samples and measures 4800. The 0.1 s window holds whole cycles of
    // the probe tones, 25 of them at 250 Hz, so no partial cycle disturbs the amplitude.
    const int settle = (int) (rate * 0.15), length = (int) (rate * 0.1);
    const auto tone = test::sine (hz, rate, settle + length);
    // The same tone goes to both sides because the unit sums to mono; on one side alone it would
    // read 6 dB low.
    const auto out = test::render (driver, tone, tone, 256);
    return test::amplitudeAt (out.getReadPointer (0), settle, settle + length, hz, rate) / 0.5;
}
}

struct ResponseCase
{
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    double rate;
    EqSettings settings;
    std::vector<double> probesHz;
};

void PrintTo (const ResponseCase& c, std::ostream* os) { *os << c.name; }

class EqResponse : public ::testing::TestWithParam<ResponseCase>
{};

TEST_P (EqResponse, MatchesTheDesignAtProbeFrequencies)
{
    const auto& c = GetParam();
    for (double hz : c.probesHz)
    {
        const double expected = designedGain (c.settings, hz, c.rate);
        const double measured = measuredGain (c.settings, hz, c.rate);
        // Deep in a stopband a tiny absolute error is large in decibels, so only a ceiling is
        // checked. The 2 kHz low-pass is designed for about -49 dB at 4 kHz and takes this branch;
        // at 3 kHz, about -29 dB, it must match within 0.1 dB.
        if (test::decibels (expected) < -40.0)
            EXPECT_LT (test::decibels (measured), -35.0) << hz << " Hz";
        else
            EXPECT_NEAR (test::decibels (measured), test::decibels (expected), 0.1) << hz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Designs, EqResponse,
                          ::testing::Values (ResponseCase { "LowPass2kAt48k",
                                                            48000.0,
                                                            [] {
                                                                EqSettings s;
                                                                s.lowPassHz = 2000.0f;
                                                                return s;
                                                            }(),
                                                            { 500, 2000, 3000, 4000 } },
                                             ResponseCase { "HighPass500AtHalfPosition",
                                                            48000.0,
                                                            [] {
                                                                // At the corner the high-pass gives its Q, 0.8, and
                                                                // the make-up gain is 1 + 8 x 0.25 = 3, so 2.4 or
                                                                // about +7.6 dB is expected.
                                                                EqSettings s;
                                                                s.highPassHz = 500.0f;
                                                                s.highPassPosition = 0.5f;
                                                                return s;
                                                            }(),
                                                            { 250, 500, 5000 } },
                                             ResponseCase { "FullMakeUpGain",
                                                            44100.0,
                                                            [] {
                                                                // Position 1 multiplies by 9, so the 0.5 tone should
                                                                // leave at about 4.5; clipping at full scale inside
                                                                // the unit would fail here.
                                                                EqSettings s;
                                                                s.highPassHz = 2500.0f;
                                                                s.highPassPosition = 1.0f;
                                                                return s;
                                                            }(),
                                                            { 10000 } },
                                             ResponseCase { "Notch1kAt44k",
                                                            44100.0,
                                                            [] {
                                                                EqSettings s;
                                                                s.notch = true;
                                                                return s;
                                                            }(),
                                                            { 1000, 500, 2000 } },
                                             ResponseCase { "ShelfUpAt96k",
                                                            96000.0,
                                                            [] {
                                                                EqSettings s;
                                                                s.shelf = true;
                                                                return s;
                                                            }(),
                                                            { 100, 1000, 10000 } },
                                             ResponseCase { "ShelfDownAt48k",
                                                            48000.0,
                                                            [] {
                                                                EqSettings s;
                                                                s.shelf = true;
                                                                s.shelfPosition = 0.0f;
                                                                s.shelfQ = 2.0f;
                                                                return s;
                                                            }(),
                                                            { 200, 1000, 12000 } }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (Autogain_Eq, OffLeavesTheBlockBitIdentical)
{
    Autogain_Eq eq;
    apply (eq, {});
    eq.enabled = 0.0f;
    eq.prepareFilters (48000.0, 512);
    const auto left = test::noise (512, 0.9f, 3), right = test::noise (512, 0.9f, 4);
    EqDriver driver { eq };
    const auto out = test::render (driver, left, right, 512);
    EXPECT_EQ (0, std::memcmp (out.getReadPointer (0), left.data(), 512 * sizeof (float)));
    EXPECT_EQ (0, std::memcmp (out.getReadPointer (1), right.data(), 512 * sizeof (float)));
}

TEST (Autogain_Eq, OnSendsTheMonoSumToBothChannels)
{
    Autogain_Eq eq;
    apply (eq, {});
    eq.updateTargets();
    eq.prepareFilters (48000.0, 512);
    EqDriver driver { eq };

    // A tone on the left only: both channels carry the same samples at half its level.
    const auto tone = test::sine (1000.0, 48000.0, 9600);
    const std::vector<float> silence (tone.size(), 0.0f);
    const auto out = test::render (driver, tone, silence, 512);
    EXPECT_EQ (0, std::memcmp (out.getReadPointer (0), out.getReadPointer (1), 9600 * sizeof (float)));
    // Half the sum of 0.5 and 0 is 0.25, and the default filters hardly change 1 kHz. The first
    // 4800 samples are left out as settling time.
    EXPECT_NEAR (test::amplitudeAt (out.getReadPointer (0), 4800, 9600, 1000.0, 48000.0), 0.25, 0.002);
}

TEST (Autogain_Eq, FullSweepKeepsTheNotchWithinItsRange)
{
    // A 10 Hz sweep at full depth moves a 1 kHz notch over ±20.4 semitones: a tone at the centre
    // is only notched out now and then, while a tone three octaves up is never touched.
    EqSettings s;
    s.notch = true;
    s.notchDepth = 1.0f;
    s.sweepRate = 10.0f;
    // The 0.1 s window spans one whole turn of the 10 Hz sweep. A notch standing still would leave
    // almost nothing of this tone, so a gain above 0.3 shows that it moves.
    EXPECT_GT (measuredGain (s, 1000.0, 48000.0), 0.3);
    // 20.4 semitones up is a factor of 2^1.7 = 3.25, so the notch reaches about 3.25 kHz. Its
    // skirt then costs about 0.9 dB at 8 kHz, which the 1.2 dB margin allows for.
    EXPECT_NEAR (test::decibels (measuredGain (s, 8000.0, 48000.0)),
                 test::decibels (designedGain ({}, 8000.0, 48000.0)), 1.2);
}

TEST (Autogain_Eq, RepreparedAtALowRateStaysStable)
{
    // The low-pass corner carried over from 96 kHz lies above the new Nyquist frequency, and the
    // per-block target is exactly half the new rate: both must still give a stable cascade.
    Autogain_Eq eq;
    apply (eq, {});
    EqDriver driver { eq };
    eq.prepareFilters (96000.0, 256);
    const auto loud = test::noise (9600, 1.0f, 5);
    // The output is dropped: this run only leaves 96 kHz filter state in the unit before it is
    // prepared again.
    test::render (driver, loud, loud, 256);

    eq.prepareFilters (22050.0, 256);
    const auto tone = test::sine (1000.0, 22050.0, 22050);
    const auto out = test::render (driver, tone, tone, 256);
    ASSERT_TRUE (test::finiteAndWithin (out, 2.0f));
    // Checking the level as well as the bound makes a cascade fail that is stable but no longer
    // passes 1 kHz at unity.
    EXPECT_NEAR (test::amplitudeAt (out.getReadPointer (0), 11025, 22050, 1000.0, 22050.0), 0.5, 0.02);
}

class EqCorners : public ::testing::TestWithParam<double>
{};

TEST_P (EqCorners, EveryParameterCornerStaysFiniteAndBounded)
{
    const double rate = GetParam();
    // All at the minimum, all at the maximum, and each one flipped from either.
    constexpr int numKnobs = 11;
    // Turns a bit mask into settings: a set bit picks the maximum, a clear one the minimum. Mask
    // 32 sets only bit 5, which gives a 2500 Hz high-pass together with position 1 and leaves the
    // rest at the minimum.
    auto settingsFor = [] (int maxMask) {
        auto pick = [maxMask] (int bit, float lo, float hi) { return (maxMask >> bit) & 1 ? hi : lo; };
        EqSettings s;
        s.notch = pick (0, 0, 1) > 0;
        s.shelf = pick (1, 0, 1) > 0;
        s.notchHz = pick (2, 102, 8000);
        s.shelfHz = pick (3, 102, 8000);
        s.shelfQ = pick (4, 0.5f, 5.0f);
        s.highPassHz = pick (5, 20, 2500);
        s.highPassPosition = pick (5, 0, 1);
        s.shelfPosition = pick (3, 0, 1);
        s.lowPassHz = pick (6, 600, 18000);
        s.sweepRate = pick (7, 0.1f, 10.0f);
        s.notchDepth = pick (8, 0, 1);
        s.shelfDepth = pick (9, 0, 1);
        return s;
    };
    std::vector<int> masks { 0, (1 << numKnobs) - 1 };
    for (int bit = 0; bit < numKnobs; ++bit)
    {
        masks.push_back (1 << bit);
        masks.push_back (((1 << numKnobs) - 1) & ~(1 << bit));
    }

    const auto loud = test::noise ((int) (rate * 0.2), 1.0f, 11);
    for (int mask : masks)
    {
        SCOPED_TRACE (testing::Message() << "corner mask " << mask);
        Autogain_Eq eq;
        apply (eq, settingsFor (mask));
        EqDriver driver { eq };
        eq.prepareFilters (192000.0, 512);   // a rate change down from the highest rate as well
        eq.prepareFilters (rate, 512);
        // The largest make-up gain and shelf together give 9 x 2.05, about 18.5; the limit of 60
        // leaves room for resonance and transients but still catches a filter that runs away.
        ASSERT_TRUE (test::finiteAndWithin (test::render (driver, loud, loud, 512), 60.0f));
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EqCorners, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& p) { return std::to_string ((int) p.param) + "Hz"; });
