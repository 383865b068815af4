/*
 * Moves a parameter bound to a blend slider, paints the control into a bitmap and compares the
 * weights it reports with the bar heights counted in the pixels. The second test binds no
 * parameter: it checks the layout and range the control sets up by itself. There the slider has to
 * overlap the diagram and sit exactly where CustomHorizontalSlider puts its own.
 */
#include <gtest/gtest.h>

#include "controls/CustomHorizontalSlider.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderBlend2.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using namespace tarvelo;

namespace
{
void paint (juce::Component& c, test::Canvas& canvas)
{
    canvas.image.clear (canvas.image.getBounds());
    c.paintEntireComponent (canvas.g, false);
}
}

TEST (SliderBlend2, WeightsAndLevelBarsFollowTheBoundParameter)
{
    DrelinAudioProcessor processor;
    MolvexLookAndFeel_V2 lf;
    SliderBlend2 blend ("Mix");
    blend.setLookAndFeel (&lf);
    blend.slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff20c040));
    // Declared after the processor and the slider, so it is destroyed first and can still detach
    // from both.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.apvts, "pl1", blend.slider);
    blend.setSize (200, 60);
    EXPECT_FLOAT_EQ (blend.getBarWidth(), 4.0f);   // 0.02 x 200

    const auto topHeight = (int) (0.59f * 60);
    // Fits the track colour set above (red 32, green 192) and leaves room for blended edges.
    const auto isBar = [] (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 80; };

    struct Case
    {
        float value, left, middle, right;
    };
    // At 0.25 the value is halfway from left to middle, so the two share the weight equally.
    for (auto c : { Case { 0.0f, 1.0f, 0.0f, 0.0f }, Case { 0.25f, 0.5f, 0.5f, 0.0f }, Case { 0.5f, 0.0f, 1.0f, 0.0f },
                    Case { 1.0f, 0.0f, 0.0f, 1.0f } })
    {
        SCOPED_TRACE (c.value);
        auto* param = processor.apvts.getParameter ("pl1");
        param->setValueNotifyingHost (param->convertTo0to1 (c.value));
        EXPECT_DOUBLE_EQ (blend.slider.getValue(), c.value);

        test::Canvas canvas (200, 60);
        paint (blend, canvas);
        EXPECT_FLOAT_EQ (blend.getWeights()[0], c.left);
        EXPECT_FLOAT_EQ (blend.getWeights()[1], c.middle);
        EXPECT_FLOAT_EQ (blend.getWeights()[2], c.right);

        // Bars stand on the diagram's bottom line: left at x 4, middle at the centre, right at the end.
        const auto columnHeight = [&] (int x) {
            int n = 0;
            for (int y = 0; y < topHeight; ++y)
                n += isBar (canvas.at (x, y)) ? 1 : 0;
            return n;
        };
        // x 6 is the middle of the left bar, 4 wide from x 4. At 0.25 it is 0.5 x 35 = 17.5 rows
        // high, so 16 to 19 pass.
        EXPECT_NEAR (columnHeight (6), c.left * topHeight, 1.5);
        EXPECT_NEAR (columnHeight (100), c.middle * topHeight, 1.5);
        EXPECT_NEAR (columnHeight (194), c.right * topHeight, 1.5);
    }

    blend.setLookAndFeel (nullptr);
}

TEST (SliderBlend2, SliderReachesFourPixelsIntoTheTopPart)
{
    SliderBlend2 blend ("Mix");
    CustomHorizontalSlider custom ("Beating");

    for (juce::Component* c : { (juce::Component*) &blend, (juce::Component*) &custom })
        c->setSize (150, 50);

    // The slider moves up whole: 29 - 4 = 25, and with a height of 21 it ends at 46, not at 50.
    EXPECT_EQ (blend.slider.getBounds(), juce::Rectangle<int> (0, 25, 150, 21));   // 0.59f x 50 lies just under 29.5
    EXPECT_EQ (custom.slider.getBounds(), blend.slider.getBounds());
    EXPECT_EQ (blend.getTopArea(), juce::Rectangle<float> (0.0f, 0.0f, 150.0f, 0.59f * 50.0f));
    EXPECT_EQ (blend.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    // A plain juce::Slider ends at 10, and no attachment has set a range here.
    EXPECT_EQ (blend.slider.getMaximum(), 1.0);
}
