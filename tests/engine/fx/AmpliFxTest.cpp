#include "engine/fx/AmpliFx.h"
#include "support/AllocationCounter.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** An amp prepared at rate whose convolution has installed the cabinet response, states cleared. */
std::unique_ptr<AmpliFx> loadedAmp (double rate, float wet, float punch, int blockSize = 512)
{
    auto amp = std::make_unique<AmpliFx>();
    amp->prepare (rate, blockSize);
    amp->setControls (wet, punch);

    // The response is in place once prepare returns; the wait only bounds a regression.
    juce::AudioBuffer<float> silence (2, blockSize);
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    do
    {
        silence.clear();
        amp->process (silence);
        if (amp->hasCabinetResponse())
            break;
        juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < deadline);
    EXPECT_TRUE (amp->hasCabinetResponse()) << "the cabinet response never arrived";

    for (int i = 0; i < 4; ++i)   // lets the delay reach its setting
    {
        silence.clear();
        amp->process (silence);
    }
    amp->reset();
    return amp;
}

std::vector<float> impulse (int length)
{
    std::vector<float> x ((size_t) length, 0.0f);
    x[0] = 1.0f;
    return x;
}
}

TEST (AmpliFx, WetAtZeroReturnsTheDryInputExactly)
{
    const auto left = test::noise (4096, 0.9f, 21), right = test::noise (4096, 0.9f, 22);
    for (float punch : { -0.005f, 0.0f, 0.003f })
    {
        SCOPED_TRACE (punch);
        auto amp = loadedAmp (48000.0, 0.0f, punch);
        const auto out = test::render (*amp, left, right, 512);
        EXPECT_EQ (0, std::memcmp (out.getReadPointer (0), left.data(), left.size() * sizeof (float)));
        EXPECT_EQ (0, std::memcmp (out.getReadPointer (1), right.data(), right.size() * sizeof (float)));
    }
}

TEST (AmpliFx, PunchSignsGiveTheSameDelayWithOppositeBrightPolarity)
{
    // With the mix at 1: out = wet delayed by |punch| + polarity x bright. The half sum of the two
    // signs is the delayed wet alone, the half difference the bright path alone.
    constexpr double rate = 48000.0;
    constexpr int length = 8192, delay = 144;   // 3 ms
    const auto x = impulse (length);
    const auto plus = test::render (*loadedAmp (rate, 1.0f, 0.003f), x, x, 512);
    const auto minus = test::render (*loadedAmp (rate, 1.0f, -0.003f), x, x, 512);
    const auto undelayed = test::render (*loadedAmp (rate, 1.0f, 0.0f), x, x, 512);

    for (int ch = 0; ch < 2; ++ch)
    {
        std::vector<double> wet (length), bright (length);
        for (int k = 0; k < length; ++k)
        {
            wet[(size_t) k] = 0.5 * (plus.getSample (ch, k) + minus.getSample (ch, k));
            bright[(size_t) k] = 0.5 * (plus.getSample (ch, k) - minus.getSample (ch, k));
        }

        // Bright path: a double pole and an all-pass, so unity at Nyquist and (1-p)^2/(1+p)^2 at 0 Hz.
        double dcGain = 0.0, nyquistGain = 0.0;
        for (int k = 0; k < length; ++k)
        {
            dcGain += bright[(size_t) k];
            nyquistGain += (k % 2 == 0 ? 1.0 : -1.0) * bright[(size_t) k];
        }
        const double p = std::exp (-2.0 * juce::MathConstants<double>::pi * (0.5 - 5900.0 / rate));
        EXPECT_NEAR (dcGain, std::pow ((1.0 - p) / (1.0 + p), 2.0), 1.0e-3) << "channel " << ch;
        EXPECT_NEAR (nyquistGain, 1.0, 1.0e-3) << "channel " << ch;

        // Both signs delay the wet signal by the same 3 ms: nothing before it, then the undelayed wet.
        double energy = 0.0, worst = 0.0;
        for (int k = 0; k < length; ++k)
        {
            const double reference = k >= delay ? undelayed.getSample (ch, k - delay) - bright[(size_t) (k - delay)]
                                                : 0.0;
            worst = std::max (worst, std::abs (wet[(size_t) k] - reference));
            energy += reference * reference;
        }
        EXPECT_GT (energy, 0.1) << "channel " << ch;
        EXPECT_LT (worst, 1.0e-5) << "channel " << ch;
    }
}

TEST (AmpliFx, WetPathIsTheNormalisedStereoCabinetResponse)
{
    // At the response's own rate: left peaks at frame 3, right is left 348 frames later, and the
    // energy is the convolution's normalisation (0.125) times the wet gain 5.5.
    constexpr int length = 16384, delay = 44;   // punch 1 ms = 44.1 samples
    const auto x = impulse (length);
    const auto plus = test::render (*loadedAmp (44100.0, 1.0f, 0.001f), x, x, 512);
    const auto minus = test::render (*loadedAmp (44100.0, 1.0f, -0.001f), x, x, 512);

    std::vector<double> wet[2];
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < length; ++k)
            wet[ch].push_back (0.5 * (plus.getSample (ch, k) + minus.getSample (ch, k)));

    auto peakIndex = [] (const std::vector<double>& v) {
        return (
            int) (std::max_element (v.begin(), v.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); })
                  - v.begin());
    };
    EXPECT_EQ (peakIndex (wet[0]), 3 + delay);
    EXPECT_EQ (peakIndex (wet[1]), 3 + delay + 348);

    double energy = 0.0, worst = 0.0;
    for (int k = 0; k < length; ++k)
    {
        energy += wet[0][(size_t) k] * wet[0][(size_t) k];
        const double shifted = k >= 348 ? wet[0][(size_t) (k - 348)] : 0.0;
        worst = std::max (worst, std::abs (wet[1][(size_t) k] - shifted));
    }
    EXPECT_NEAR (std::sqrt (energy), 0.125 * 5.5, 0.01);
    EXPECT_LT (worst, 1.0e-4);
}

class AmpCorners : public ::testing::TestWithParam<double>
{};

TEST_P (AmpCorners, EveryParameterCornerStaysFiniteAndBounded)
{
    const double rate = GetParam();
    auto amp = loadedAmp (rate, 0.0f, 0.0f);
    const auto left = test::noise ((int) (rate * 0.1), 1.0f, 31), right = test::noise ((int) (rate * 0.1), 1.0f, 32);
    for (float wet : { 0.0f, 0.5f, 1.0f })
        for (float punch : { -0.005f, 0.0f, 0.005f })
        {
            SCOPED_TRACE (testing::Message() << "wet " << wet << ", punch " << punch);
            amp->reset();
            amp->setControls (wet, punch);
            ASSERT_TRUE (test::finiteAndWithin (test::render (*amp, left, right, 512), 20.0f));
        }
}

INSTANTIATE_TEST_SUITE_P (Rates, AmpCorners, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& p) { return std::to_string ((int) p.param) + "Hz"; });

TEST (AmpliFx, BlockLongerThanPreparedIsProcessedInPlaceWithoutGrowing)
{
    auto amp = loadedAmp (48000.0, 0.7f, 0.002f, 128);
    auto reference = loadedAmp (48000.0, 0.7f, 0.002f, 128);
    const auto x = test::noise (1000, 0.5f, 41);
    juce::AudioBuffer<float> whole (2, 1000);
    for (int ch = 0; ch < 2; ++ch)
        whole.copyFrom (ch, 0, x.data(), 1000);
    {
        test::ScopedAllocationCounter heap;
        amp->process (whole);
        EXPECT_EQ (heap.count(), 0u) << "the dry copy grew";
    }
    const auto inBlocks = test::render (*reference, x, x, 125);
    for (int k = 0; k < 1000; ++k)
        ASSERT_NEAR (whole.getSample (0, k), inBlocks.getSample (0, k), 1.0e-5f) << k;
}
