/*
 * Checks a stereo echo with feedback, modulation and a shimmer reverb, along with the ring buffer
 * and octave shifter beneath it. A driver sends the controls before each block, and most tests
 * then locate or measure echoes of an impulse or burst placed after enough silence for the delay
 * time to settle. Another group runs a cleared object beside a twin whose state is zeroed by hand
 * and demands equal output, sample for sample. The corner test reuses one prepared unit for its
 * combinations at a rate, so reset alone must remove what the previous one left.
 */
#include "engine/fx/ShineChorusFx.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

namespace
{
// The defaults are fully wet with no modulation, feedback or shimmer, so a test hears plain echoes
// unless it asks for more. The beat length of 0.5 s means 120 beats per minute.
struct Controls
{
    float mix = 1.0f, mod = 0.0f, delay = 0.5f, regen = 0.0f, shimmer = 0.0f;
    bool sync = false;
    double secondsPerBeat = 0.5;
};

/** Drives the unit as the processor does: the block's controls, then the block. */
struct FxDriver
{
    ShineChorusFx& fx;
    Controls controls;
    void process (juce::AudioBuffer<float>& block)
    {
        fx.setControls (controls.mix, controls.mod, controls.delay, controls.regen, controls.shimmer, controls.sync,
                        controls.secondsPerBeat);
        fx.process (block);
    }
};

/** An impulse of the given height after `lead` samples of silence (which let the delay glide settle). */
std::vector<float> impulseAfter (int lead, int length, float height = 0.05f)
{
    std::vector<float> x ((size_t) (lead + length), 0.0f);
    x[(size_t) lead] = height;
    return x;
}

/** Index of the largest magnitude in [from, to) of a channel, relative to offset. */
int peakAfter (const juce::AudioBuffer<float>& b, int ch, int offset, int from, int to)
{
    // The strict comparison keeps the earliest of equal peaks, and a silent range returns from
    // itself.
    int best = from;
    for (int k = from; k < to; ++k)
        if (std::abs (b.getSample (ch, offset + k)) > std::abs (b.getSample (ch, offset + best)))
            best = k;
    return best;
}

double energy (const juce::AudioBuffer<float>& b, int ch, int from, int to)
{
    double e = 0.0;
    for (int k = from; k < to; ++k)
        e += (double) b.getSample (ch, k) * b.getSample (ch, k);
    return e;
}
}

TEST (ShineChorusFx, MixAtZeroGivesTheMonoSumOnBothChannels)
{
    ShineChorusFx fx;
    fx.prepare (48000.0f);
    FxDriver driver { fx, {} };
    driver.controls.mix = 0.0f;
    driver.controls.regen = 1.0f;
    driver.controls.shimmer = 1.0f;
    const auto left = test::noise (4096, 0.8f, 51), right = test::noise (4096, 0.8f, 52);
    const auto out = test::render (driver, left, right, 512);
    for (int k = 0; k < 4096; ++k)
    {
        // Computed in float in the same form as the effect's mono sum, since the comparison is
        // exact. Regen and shimmer are at full to show that none of the wet path leaks in.
        const float sum = (left[(size_t) k] + right[(size_t) k]) * 0.5f;
        ASSERT_EQ (out.getSample (0, k), sum) << k;
        ASSERT_EQ (out.getSample (1, k), sum) << k;
    }
}

// In free mode the delay position maps to 10 + 190 x delay ms, so 0.3 gives 67 ms. In synced mode
// it picks a fraction of a four-beat bar: at 90 beats per minute a bar lasts 2.667 s, and a
// sixteenth of it is 1/6 s.
struct EchoCase
{
    const char* name;
    double rate;
    float delay;
    bool sync;
    double bpm;
    double expectedSeconds;
};

void PrintTo (const EchoCase& c, std::ostream* os) { *os << c.name; }

class EchoTime : public ::testing::TestWithParam<EchoCase>
{};

TEST_P (EchoTime, LandsAtTheSetTimeOnTheLeftAndLaterOnTheRight)
{
    const auto c = GetParam();
    ShineChorusFx fx;
    fx.prepare ((float) c.rate);
    FxDriver driver { fx, {} };
    driver.controls.delay = c.delay;
    driver.controls.sync = c.sync;
    driver.controls.secondsPerBeat = 60.0 / c.bpm;

    const int lead = (int) (c.rate * 0.3);
    const double g = c.expectedSeconds * c.rate;
    // Long enough for the right echo, which comes at 1.1001 times the left delay.
    const auto x = impulseAfter (lead, (int) (g * 1.3) + 64);
    const auto out = test::render (driver, x, x, 256);

    // The lines' output averaging puts half a sample on top; the modulation moves it by at most 0.1 %.
    const double tolerance = g * 0.0011 + 1.5;
    // The two searches meet between the echoes so that neither can pick the other's. For 10 ms at
    // 22050 Hz, g is 220.5: the left echo is expected at 221, the split lies at 239 and the right
    // echo is expected near 243. Starting at 8 skips the moment of the impulse itself.
    EXPECT_NEAR (peakAfter (out, 0, lead, 8, (int) (g * 1.05) + 8), g + 0.5, tolerance);
    EXPECT_NEAR (peakAfter (out, 1, lead, (int) (g * 1.05) + 8, (int) (g * 1.3)), g * 1.1001 + 0.5, tolerance * 1.1);
}

INSTANTIATE_TEST_SUITE_P (FreeAndSynced, EchoTime,
                          ::testing::Values (EchoCase { "Free10msAt22k", 22050.0, 0.0f, false, 120.0, 0.01 },
                                             EchoCase { "Free105msAt44k", 44100.0, 0.5f, false, 120.0, 0.105 },
                                             EchoCase { "Free200msAt48k", 48000.0, 1.0f, false, 120.0, 0.2 },
                                             EchoCase { "Free67msAt96k", 96000.0, 0.3f, false, 120.0, 0.067 },
                                             EchoCase { "Free200msAt192k", 192000.0, 1.0f, false, 120.0, 0.2 },
                                             EchoCase { "EighthAt120", 48000.0, 0.7f, true, 120.0,
                                                        0.25 },   // 1/8 of a 2 s bar
                                             EchoCase { "QuarterAt120", 44100.0, 1.0f, true, 120.0, 0.5 },
                                             EchoCase { "SixteenthAt90", 96000.0, 0.35f, true, 90.0, 1.0 / 6.0 }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (ShineChorusFx, FullRegenLosesAboutEightPercentPerPass)
{
    // Echoes of a 2 kHz burst on the left come every 2.1001 x the delay (through both lines);
    // each round trip scales them by 0.92^2, less the lines' two-tap averaging at 2 kHz.
    constexpr double rate = 48000.0, hz = 2000.0;
    ShineChorusFx fx;
    fx.prepare ((float) rate);
    FxDriver driver { fx, {} };
    driver.controls.delay = 1.0f;   // 200 ms
    driver.controls.regen = 1.0f;

    // A round trip is one left delay plus a right delay 1.1001 times as long: 9600 x 2.1001, cut
    // to 20160 samples. The burst is 10 ms, far shorter, so successive echoes do not overlap.
    const int lead = (int) (rate * 0.3), burst = 480, roundTrip = (int) (0.2 * rate * 2.1001);
    auto x = test::sine (hz, rate, lead + burst + 3 * roundTrip, 0.02f);
    for (size_t k = 0; k < x.size(); ++k)
        if (k < (size_t) lead || k >= (size_t) (lead + burst))
            x[k] = 0.0f;
    const auto out = test::render (driver, x, x, 512);

    // Leaves out 1 ms at each end, where the echo may start a little early or late; the 384
    // samples left hold 16 whole cycles of 2 kHz.
    auto echoAt = [&] (int start) {
        return test::amplitudeAt (out.getReadPointer (0), start + 48, start + burst - 48, hz, rate);
    };
    const int first = lead + (int) (0.2 * rate);
    // Averaging two neighbouring samples has a gain of cos(pi x hz / rate), here cos 7.5° = 0.991,
    // and a round trip passes two lines, hence the square, 0.983. The expected ratio is 0.8464 x
    // 0.983, about 0.832.
    const double perPass = std::pow (std::cos (juce::MathConstants<double>::pi * hz / rate), 2.0);
    EXPECT_NEAR (echoAt (first + roundTrip) / echoAt (first), 0.92 * 0.92 * perPass, 0.02);
    EXPECT_NEAR (echoAt (first + 2 * roundTrip) / echoAt (first + roundTrip), 0.92 * 0.92 * perPass, 0.02);
}

TEST (ShineChorusFx, ShimmerPansFromTheDelaysToTheReverb)
{
    // Short delays and no feedback: after 0.25 s only the reverb can still sound.
    constexpr double rate = 44100.0;
    auto tailEnergy = [] (float shimmer) {
        ShineChorusFx fx;
        fx.prepare ((float) rate);
        FxDriver driver { fx, {} };
        driver.controls.delay = 0.0f;
        driver.controls.shimmer = shimmer;
        const int lead = (int) (rate * 0.3);
        const auto out = test::render (driver, impulseAfter (lead, (int) (rate * 0.4), 0.5f),
                                       impulseAfter (lead, (int) (rate * 0.4), 0.5f), 256);
        return energy (out, 0, lead + (int) (rate * 0.25), lead + (int) (rate * 0.35))
               + energy (out, 1, lead + (int) (rate * 0.25), lead + (int) (rate * 0.35));
    };
    // The delay position 0 puts the echoes at about 10 and 11 ms, long before the measured window
    // of 250 to 350 ms, so without shimmer the tail must be exactly zero, not just quiet.
    EXPECT_EQ (tailEnergy (0.0f), 0.0);
    EXPECT_GT (tailEnergy (1.0f), 1.0e-8);
}

TEST (ShineChorusFx, ShimmerShifterPlaysTheLowBandAnOctaveUp)
{
    // Its heads restart about ten times a second, so the octave comes out as a narrow band around 300 Hz.
    for (double rate : { 22050.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        OctavePitchShifter shifter;
        prepareShimmerShifter (shifter, (float) rate);
        const auto tone = test::sine (150.0, rate, (int) (rate * 1.5));
        std::vector<float> out;
        for (float x : tone)
            out.push_back (shifter.process (x));
        const int settled = (int) (rate * 0.5);
        const auto power = test::powerSpectrum (out.data() + settled, (int) out.size() - settled, 17);
        const double total = test::bandEnergy (power, rate, 0.0, rate * 0.5);
        EXPECT_GT (test::bandEnergy (power, rate, 280.0, 320.0), 0.9 * total);
        // The input's own 150 Hz must be almost gone; a shifter that mixed the original in would
        // fail here even with a strong octave.
        EXPECT_LT (test::bandEnergy (power, rate, 100.0, 200.0), 0.02 * total);
    }
}

TEST (ShineChorusFx, ResetStartsFromSilence)
{
    ShineChorusFx fx;
    fx.prepare (48000.0f);
    FxDriver driver { fx, {} };
    // Full feedback keeps the loud noise circulating, so the lines still hold plenty of signal
    // when reset is called.
    driver.controls.regen = 1.0f;
    driver.controls.shimmer = 0.6f;
    const auto loud = test::noise (48000, 0.8f, 61);
    test::render (driver, loud, loud, 512);

    fx.reset();
    const std::vector<float> silence (48000, 0.0f);
    const auto out = test::render (driver, silence, silence, 512);
    // The lines' averaging still holds one sample of the old output; after that, nothing.
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 2; k < 48000; ++k)
            ASSERT_EQ (out.getSample (ch, k), 0.0f) << "channel " << ch << ", sample " << k;
}

class FxCorners : public ::testing::TestWithParam<double>
{};

TEST_P (FxCorners, EveryParameterCornerStaysFiniteAndBounded)
{
    const double rate = GetParam();
    const auto left = test::noise ((int) (rate * 0.25), 1.0f, 71), right = test::noise ((int) (rate * 0.25), 1.0f, 72);
    ShineChorusFx fx;
    // Prepared once for the 64 masks, so the combinations depend on reset and not on a fresh unit.
    fx.prepare ((float) rate);
    for (int mask = 0; mask < 64; ++mask)
    {
        auto bit = [mask] (int b) { return ((mask >> b) & 1) != 0; };
        Controls c;
        c.mix = bit (0) ? 1.0f : 0.0f;
        c.mod = bit (1) ? 1.0f : 0.0f;
        c.delay = bit (2) ? 1.0f : 0.0f;
        c.regen = bit (3) ? 1.0f : 0.0f;
        c.shimmer = bit (4) ? 1.0f : 0.0f;
        c.sync = bit (5);
        // Shares bit 2 with the delay position. With sync on, the slow tempo at position 1 asks
        // for a quarter of a 240 s bar, a 60 s echo, and the output must still be finite and
        // bounded.
        c.secondsPerBeat = bit (2) ? 60.0 / 1.0 : 60.0 / 999.0;   // the slowest and fastest tempos
        SCOPED_TRACE (testing::Message() << "corner mask " << mask);
        fx.reset();
        FxDriver driver { fx, c };
        ASSERT_TRUE (test::finiteAndWithin (test::render (driver, left, right, 512), 40.0f));
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, FxCorners, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& p) { return std::to_string ((int) p.param) + "Hz"; });

TEST (PowerOfTwoRingBuffer, SizesAreTheNextPowerOfTwo)
{
    EXPECT_EQ (PowerOfTwoRingBuffer (1400.0, 88200).size, 131072);
    EXPECT_EQ (PowerOfTwoRingBuffer (1400.0, 96000).size, 131072);
    EXPECT_EQ (PowerOfTwoRingBuffer (1400.0, 192000).size, 262144);
    // A length that is already a power of two is kept and not doubled.
    EXPECT_EQ (PowerOfTwoRingBuffer (1400.0, 65536).size, 65536);
}

// A clear leaves the old samples where they are but must sound exactly like zeroing them: each
// line below is run beside a twin that was zeroed sample by sample, from the same history.
TEST (PowerOfTwoRingBuffer, ClearSoundsExactlyLikeZeroingEverySample)
{
    const int size = 4096;
    PowerOfTwoRingBuffer line (1400.0, size), zeroed (1400.0, size);
    // Three full turns and 123 samples more, so the line is full of old noise and the clear falls
    // away from a turn's boundary.
    const auto history = test::noise (3 * size + 123, 0.9f, 71);
    const auto input = test::noise (3 * size, 0.9f, 72);
    auto delayAt = [&] (int k) {
        // Sweeps from 4 samples to just under the mask in steps of 0.37, so most delays fall
        // between two samples and the interpolation is tested too.
        return 4.0 + std::fmod (k * 0.37, (double) line.mask - 4.0);
    };   // every length, old samples too

    for (size_t k = 0; k < history.size(); ++k)
    {
        line.delay = zeroed.delay = delayAt ((int) k);
        line.process (history[k]);
        zeroed.process (history[k]);
    }
    line.clear();
    std::fill (zeroed.data.begin(), zeroed.data.end(), 0.0f);
    // The last output is state as well, because the averaging carries it into the next sample;
    // zeroing the data alone would leave the twin different.
    zeroed.output = 0.0f;

    for (int k = 0; k < (int) input.size(); ++k)
    {
        // Every third sample reads at the longest delay, where samples from before the clear stay
        // within reach for the most steps.
        line.delay = zeroed.delay = k % 3 == 0 ? (double) line.mask : delayAt (k);
        ASSERT_EQ (line.process (input[(size_t) k]), zeroed.process (input[(size_t) k])) << k;
    }
}

TEST (ShineChorusFx, ShifterClearSoundsExactlyLikeZeroingItsRings)
{
    OctavePitchShifter shifter, zeroed;
    prepareShimmerShifter (shifter, 48000.0f);
    prepareShimmerShifter (zeroed, 48000.0f);
    // Longer than one ring, so plenty of old samples are there to leak if the clear misses any.
    const auto history = test::noise (OctavePitchShifter::ringSize + 5000, 0.9f, 73);
    for (float x : history)
    {
        shifter.process (x);
        zeroed.process (x);
    }

    shifter.clear();
    for (auto* ring : { &zeroed.ringA, &zeroed.ringB })
        std::fill (ring->data.begin(), ring->data.end(), 0.0f);
    // A cosine of 1 and a sine of 0 put the oscillator at angle zero; clear must restore this and
    // the phases below, or the read positions would drift apart from the twin's.
    zeroed.cosine = 1.0f;
    zeroed.sine = 0.0f;
    zeroed.phaseA = zeroed.phaseB = zeroed.lastSinA = zeroed.lastSinB = 0.0;

    // Past a whole ring, so that the reads go from old samples to samples written since.
    const auto input = test::noise (OctavePitchShifter::ringSize + 20000, 0.9f, 74);
    for (size_t k = 0; k < input.size(); ++k)
        ASSERT_EQ (shifter.process (input[k]), zeroed.process (input[k])) << k;
}
