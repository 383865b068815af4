#include "editor/views/CLFODisplay.h"
#include "engine/dsp/Rand15.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace ParameterRow;

namespace
{
/** A display of width w on the processor's tree with lfowave and lfoslewrate at these values. */
struct Preview
{
    Preview (float lfowave, float lfoslewrate, int w = 96)
    {
        test::parameterOfRow (processor, lfowave_row)
            .setValueNotifyingHost (test::parameterOfRow (processor, lfowave_row).convertTo0to1 (lfowave));
        test::setNormalised (processor, lfoslewrate_row, lfoslewrate);
        display.setSize (w, 28);
        display.attachToParameters (processor.apvts);
    }

    float largestStep() const
    {
        float largest = 0.0f;
        for (size_t i = 1; i < display.points.size(); ++i)
            largest = std::max (largest, std::abs (display.points[i] - display.points[i - 1]));
        return largest;
    }

    static constexpr int lfowave_row = lfowave, lfoslewrate_row = lfoslewrate;
    DrelinAudioProcessor processor;
    tarvelo::CLFODisplay display;
};

constexpr int pointsPerCycle = 128;
}

TEST (CLFODisplay, NinetySixPixelsShowThreeCyclesOfAHundredAndTwentyEightPoints)
{
    Preview p (0.25f, 0.5f);   // sine
    ASSERT_EQ (p.display.points.size(), (size_t) (96 * 4 + 4));
    EXPECT_TRUE (p.display.shapeValid);
    EXPECT_NEAR (p.display.points[0], 0.0f, 1.0e-3f);
    EXPECT_NEAR (p.display.points[pointsPerCycle / 4], 1.0f, 1.0e-3f);
    for (int i = 0; i + pointsPerCycle < (int) p.display.points.size(); ++i)
        ASSERT_NEAR (p.display.points[(size_t) i], p.display.points[(size_t) (i + pointsPerCycle)], 1.0e-3f) << i;
}

TEST (CLFODisplay, OnlyTheSteppedShapesAreSlewedAndTheSlopeSetsHowMuch)
{
    // One cycle is 128 points; the slope s lets a point move by 1 / (128 (0.186 s + 0.01)).
    const auto slewStep = [] (float slope) { return 1.0f / (128.0f * (0.186f * slope + 0.01f)); };
    const auto sineStep = 2.0f * juce::MathConstants<float>::pi / 128.0f;

    Preview sine (0.25f, 1.0f);
    EXPECT_NEAR (sine.largestStep(), sineStep, 1.0e-3f);   // more than the slope allows: not slewed
    EXPECT_GT (sineStep, slewStep (1.0f));

    Preview steep (0.75f, 1.0f), sharp (0.75f, 0.0f);   // square
    EXPECT_LE (steep.largestStep(), slewStep (1.0f) + 1.0e-5f);
    EXPECT_GT (*std::max_element (steep.display.points.begin(), steep.display.points.end()), 0.99f);
    EXPECT_GT (sharp.largestStep(), 0.5f);
    EXPECT_LE (sharp.largestStep(), slewStep (0.0f) + 1.0e-5f);
}

TEST (CLFODisplay, ShapeZeroDrawsOnlyTheFrameAndTheCentreLine)
{
    Preview p (0.0f, 0.5f);
    EXPECT_FALSE (p.display.shapeValid);

    test::ThemedLookAndFeel lf (true);
    p.display.setLookAndFeel (&lf);
    test::Canvas canvas (96, 28);
    p.display.paint (canvas.g);
    p.display.setLookAndFeel (nullptr);
    for (int x = 4; x < 92; x += 4)
        for (int y = 3; y < 12; ++y)
            ASSERT_EQ (canvas.at (x, y).getAlpha(), 0) << x << ", " << y;
    EXPECT_GT (canvas.at (48, 14).getAlpha(), 0);   // the centre line
}

TEST (CLFODisplay, AZeroWidthBuildsNothing)
{
    Preview p (0.25f, 0.5f, 0);
    EXPECT_TRUE (p.display.points.empty());
    test::Canvas canvas (4, 28);
    p.display.paint (canvas.g);
}

TEST (CLFODisplay, RandomPreviewTakesNothingFromTheVoicesGenerator)
{
    // Two fresh displays draw the same walk however much the voices' shared generator is used
    // between them; one drawing from the shared generator would see a different sequence.
    Preview first (1.0f, 0.0f);   // random
    for (int i = 0; i < 5000; ++i)
        Rand15::processWide().next();
    Preview second (1.0f, 0.0f);
    EXPECT_EQ (first.display.points, second.display.points);
    EXPECT_GT (first.largestStep(), 0.0f);
}
