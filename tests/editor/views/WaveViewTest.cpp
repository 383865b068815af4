// The waveform view measured on the curve it draws: six cycles of a 100 Hz render across the width.

#include "editor/views/WaveView.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

#include <cmath>
#include <thread>

using namespace ParameterRow;

namespace
{
constexpr int viewWidth = 756, viewHeight = 44, cycles = 6;
constexpr int pixelsPerCycle = viewWidth / cycles;

/** Normalised values for the watched rows; rows not named keep these quiet defaults. */
using Settings = std::vector<std::pair<int, float>>;

const Settings quiet {
    { hr1, 0.0f },           { qt1, 0.5f },    { md1, 0.5f },      { oscfix, 0.5f },    { pl1, 0.0f },   { wr1, 0.0f },
    { wr2, 0.0f },           { wr3, 0.5f },    { volume1, 0.25f }, { oscchoice, 0.0f }, { ss1, 0.0f },   { sv1, 0.0f },
    { env2harmonics, 0.5f }, { drymix, 0.0f }, { submix, 0.0f },   { substrain, 0.0f }, { sub8a, 0.0f },
};

struct ViewFixture
{
    explicit ViewFixture (const Settings& settings)
    {
        for (const auto& s : { quiet, settings })
            for (const auto& [row, value] : s)
                test::setNormalised (processor, row, value);
        view.setSize (viewWidth, viewHeight);
        view.setVisible (true);
        view.startListening (processor.services);
        view.timerCallback();
    }

    /** The curve's height above the centre line in each pixel column, in pixels. */
    std::vector<float> curve() const
    {
        std::vector<float> heights;
        for (juce::Path::Iterator it (view.getWavePath()); it.next();)
            if (it.elementType == juce::Path::Iterator::lineTo)
                heights.push_back ((float) viewHeight / 2.0f - it.y1);
        if (! heights.empty())
            heights.pop_back();   // the closing point back on the centre line
        return heights;
    }

    DrelinAudioProcessor processor;
    tarvelo::WaveView view;
};

/** The least-squares sine of `cycles` cycles across the curve: the share of the curve's
        energy it leaves unexplained (0 for a pure sine). */
float residualShareAfterSineFit (const std::vector<float>& y)
{
    const auto n = (double) y.size();
    double mean = 0.0;
    for (auto v : y)
        mean += v;
    mean /= n;
    double s = 0.0, c = 0.0, energy = 0.0;
    for (size_t i = 0; i < y.size(); ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * cycles * (double) i / n;
        s += (y[i] - mean) * std::sin (phase);
        c += (y[i] - mean) * std::cos (phase);
    }
    s *= 2.0 / n;
    c *= 2.0 / n;
    double residual = 0.0;
    for (size_t i = 0; i < y.size(); ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * cycles * (double) i / n;
        const auto e = y[i] - mean - s * std::sin (phase) - c * std::cos (phase);
        residual += e * e;
        energy += (y[i] - mean) * (y[i] - mean);
    }
    return (float) (residual / energy);
}

/** Per cycle, the share of the period from the lowest point to the next highest. */
float riseShare (const std::vector<float>& y)
{
    float total = 0.0f;
    int counted = 0;
    for (int cycle = 1; cycle < cycles - 1; ++cycle)   // whole cycles, clear of the ends
    {
        const auto start = cycle * pixelsPerCycle;
        int lowest = start;
        for (int i = start; i < start + pixelsPerCycle; ++i)
            if (y[(size_t) i] < y[(size_t) lowest])
                lowest = i;
        int highest = lowest;
        for (int i = lowest; i < lowest + pixelsPerCycle && i < (int) y.size(); ++i)
            if (y[(size_t) i] > y[(size_t) highest])
                highest = i;
        total += (float) (highest - lowest) / (float) pixelsPerCycle;
        ++counted;
    }
    return total / (float) counted;
}

/** The share of the curve that sits within 2 % of its height range above its lowest point. */
float floorShare (const std::vector<float>& y)
{
    const auto [lo, hi] = std::minmax_element (y.begin(), y.end());
    const auto limit = *lo + 0.02f * (*hi - *lo);
    return (float) std::count_if (y.begin(), y.end(), [limit] (float v) { return v <= limit; }) / (float) y.size();
}
}

TEST (WaveView, APureSineSettingDrawsASine)
{
    // "ST" tracking with no width keeps the window open all cycle long, so with no pulse, warp,
    // noise or sub the oscillator passes its pitch sine alone.
    ViewFixture f ({});
    const auto y = f.curve();
    ASSERT_EQ (y.size(), (size_t) viewWidth);
    EXPECT_LT (residualShareAfterSineFit (y), 1.0e-3f);
    // Normalised: the larger swing from the mean fills the curve's height.
    const auto [lo, hi] = std::minmax_element (y.begin(), y.end());
    EXPECT_NEAR (std::max (-*lo, *hi), 0.48f * viewHeight, 0.5f);
}

namespace
{
enum class Measure
{
    riseShare,
    floorShare
};

struct ShapeCase
{
    const char* name;
    Settings settings;
    Measure measure;
    float expected, tolerance;
};

class PhaseDistortedShape : public ::testing::TestWithParam<ShapeCase>
{};

const float thresholdAtZeroWidth = std::sqrt (2.0f / 3.0f) / 0.98f;   // "ST": shape 2/3 puts the threshold at 0
}

TEST_P (PhaseDistortedShape, DrawsTheShapeOfItsWindowOrItsKnee)
{
    const auto& c = GetParam();
    ViewFixture f (c.settings);
    const auto y = f.curve();
    ASSERT_EQ (y.size(), (size_t) viewWidth);
    const auto measured = c.measure == Measure::riseShare ? riseShare (y) : floorShare (y);
    EXPECT_NEAR (measured, c.expected, c.tolerance);
    EXPECT_GT (residualShareAfterSineFit (y), 0.02f);   // and plainly not a sine
}

INSTANTIATE_TEST_SUITE_P (
    WaveView, PhaseDistortedShape,
    ::testing::Values (
        // The window sine in step with the pitch sine, open while it is above 0: half a sine, then
        // the held value for the other half.
        ShapeCase { "windowHoldsHalfOfEachCycle", { { hr1, thresholdAtZeroWidth } }, Measure::floorShare, 0.5f, 0.04f },
        // DWPM: a linear rise over the knee, 0.2 of the cycle without pulse mix, then a cosine fall.
        ShapeCase { "dwpmRisesOverItsKnee", { { oscchoice, 1.0f } }, Measure::riseShare, 0.2f, 0.02f },
        ShapeCase { "pulseMixWidensTheKnee",
                    { { oscchoice, 1.0f }, { pl1, 1.0f } },
                    Measure::riseShare,
                    0.69f * 0.45f + 0.2f,
                    0.02f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (WaveView, SilenceIsAFlatLineOnTheCentre)
{
    ViewFixture f ({ { volume1, 0.0f } });
    for (auto height : f.curve())
        ASSERT_EQ (height, 0.0f);
}

TEST (WaveView, BreathesWithTheEnvelopeOnlyWhileEnvHarIsOffCentre)
{
    ViewFixture f ({ { hr1, 0.3f }, { md1, 1.0f }, { env2harmonics, 1.0f } });
    const auto atRest = f.curve();
    f.processor.modEnvelopeValue.store (0.6f);
    f.view.timerCallback();
    EXPECT_NE (f.curve(), atRest);

    ViewFixture centred ({ { hr1, 0.3f }, { md1, 1.0f }, { env2harmonics, 0.5f } });
    const auto still = centred.curve();
    centred.processor.modEnvelopeValue.store (0.6f);
    centred.view.timerCallback();
    EXPECT_EQ (centred.curve(), still);
}

TEST (WaveView, ValuesChangedOnAnotherThreadAreRenderedByTheTimer)
{
    ViewFixture f ({});
    const auto sine = f.curve();
    std::thread host ([&] { test::setNormalised (f.processor, oscchoice, 1.0f); });
    host.join();
    EXPECT_EQ (f.curve(), sine);   // nothing happens off the timer
    f.view.timerCallback();
    EXPECT_TRUE (f.view.showsDwpm());
    EXPECT_NE (f.curve(), sine);
}

TEST (WaveView, RendersWhileTheProcessorPlaysOnAnotherThread)
{
    // The view's oscillator, stage and wave records are its own: rendering them while the voices
    // play shares no state with the audio thread (which a thread sanitizer run would report).
    ViewFixture f ({ { hr1, 0.5f }, { ss1, 1.0f }, { sv1, 0.3f }, { submix, 0.5f } });
    auto& p = f.processor;
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        while (! stop.load())
        {
            p.processBlock (buffer, midi);
            midi.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
        }
    });
    for (int i = 0; i < 40; ++i)
    {
        test::setNormalised (p, hr1, (float) (i % 10) / 10.0f);
        f.view.timerCallback();
    }
    stop = true;
    audio.join();
    p.releaseResources();
    EXPECT_TRUE (finite.load());
    EXPECT_EQ (f.curve().size(), (size_t) viewWidth);
}

TEST (WaveView, NarrowerThanAPixelItKeepsItsCurve)
{
    ViewFixture f ({});
    const auto before = f.curve();
    f.view.setSize (0, viewHeight);
    test::setNormalised (f.processor, oscchoice, 1.0f);
    f.view.timerCallback();
    EXPECT_EQ (f.curve(), before);
}

TEST (WaveView, NothingIsPaintedUnderThePhaseDistortionPanel)
{
    ViewFixture f ({});
    f.view.setTopLeftPosition (24, 24);
    f.view.setCoveredFrom (true, 402);   // the panel's left edge in the window
    test::ThemedLookAndFeel lf (true);
    f.view.setLookAndFeel (&lf);
    test::Canvas canvas (viewWidth, viewHeight);
    f.view.paint (canvas.g);
    f.view.setLookAndFeel (nullptr);

    const auto coveredFrom = 402 - 24;
    int paintedLeft = 0;
    for (int x = 0; x < viewWidth; ++x)
        for (int y = 0; y < viewHeight; ++y)
        {
            if (x >= coveredFrom)
                ASSERT_EQ (canvas.at (x, y).getAlpha(), 0) << x << ", " << y;
            else
                paintedLeft += canvas.at (x, y).getAlpha() > 0 ? 1 : 0;
        }
    EXPECT_GT (paintedLeft, 1000);
}
