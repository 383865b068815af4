#include <gtest/gtest.h>

#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderAHD.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using tarvelo::SliderAHD;

namespace
{
struct NoiseEnvelope : ::testing::Test
{
    NoiseEnvelope()
    {
        control.setLookAndFeel (&lf);
        control.setSize (160, 60);
    }

    ~NoiseEnvelope() override { control.setLookAndFeel (nullptr); }

    juce::Label* textBox()
    {
        for (auto* child : control.slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    /** The "x" button that puts the control back to its centre. */
    juce::TextButton& resetButton()
    {
        auto* button = test::childOfType<juce::TextButton> (control);
        EXPECT_NE (button, nullptr);
        return *button;
    }

    /** Pixels of the shape's fill colours in a painting of the control. */
    std::array<int, 3> shapePixels()
    {
        test::Canvas canvas (160, 60);
        control.paint (canvas.g);
        int line = 0;   // the green "no env" line along the top edge
        for (int x = 0; x < 160; ++x)
        {
            const auto c = canvas.at (x, 0);
            line += (c.getAlpha() > 40 && c.getGreen() > c.getRed() + 40) ? 1 : 0;
        }
        return { canvas.count (juce::Colour (0xbbaaaaff), 12), canvas.count (juce::Colour (0xbbffaaaa), 12), line };
    }

    DrelinAudioProcessor processor;
    tarvelo::MolvexLookAndFeel_V2 lf;
    juce::Font font { 14.0f };
    SliderAHD control { "noise env", font };
    juce::AudioProcessorValueTreeState::SliderAttachment attachment { processor.apvts, "se1", control.slider };
};
}

TEST_F (NoiseEnvelope, TextBoxKeepsItsSmallFontAfterEveryLayout)
{
    for (auto bounds : { juce::Rectangle<int> (0, 0, 160, 60), juce::Rectangle<int> (0, 0, 200, 70),
                         juce::Rectangle<int> (5, 5, 200, 70), juce::Rectangle<int> (0, 0, 90, 40) })
    {
        control.setBounds (bounds);
        ASSERT_NE (textBox(), nullptr);
        EXPECT_FLOAT_EQ (textBox()->getFont().getHeight(), 9.0f) << bounds.toString();
        EXPECT_EQ (control.slider.getTextBoxPosition(), juce::Slider::TextBoxAbove);
        EXPECT_EQ (control.slider.getTextBoxHeight(), 12);
    }

    // A theme switch re-sends the look-and-feel, which re-creates the text box once more.
    control.sendLookAndFeelChange();
    EXPECT_FLOAT_EQ (textBox()->getFont().getHeight(), 9.0f);
    control.slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::yellow);
    EXPECT_FLOAT_EQ (textBox()->getFont().getHeight(), 9.0f);
}

TEST_F (NoiseEnvelope, ShapeFollowsTheParameterAndTheResetButtonTheCentre)
{
    auto* param = processor.apvts.getParameter ("se1");
    const auto set = [&] (float v) { param->setValueNotifyingHost (param->convertTo0to1 (v)); };

    set (0.5f);   // the default: no envelope, no reset button
    EXPECT_FALSE (resetButton().isVisible());
    auto pixels = shapePixels();
    EXPECT_EQ (pixels[0] + pixels[1], 0);
    EXPECT_GT (pixels[2], 0);

    set (0.2f);
    pixels = shapePixels();
    EXPECT_GT (pixels[0], 200);   // attack ramp
    EXPECT_EQ (pixels[1], 0);
    EXPECT_TRUE (resetButton().isVisible());

    set (0.8f);
    pixels = shapePixels();
    EXPECT_EQ (pixels[0], 0);
    EXPECT_GT (pixels[1], 200);   // decay triangle

    resetButton().triggerClick();
    EXPECT_TRUE (test::pumpUntil (
        [&] { return param->getValue() == param->convertTo0to1 (0.5f) && ! resetButton().isVisible(); }));
    EXPECT_DOUBLE_EQ (control.slider.getValue(), 0.5);
}

TEST_F (NoiseEnvelope, RampsGrowTowardsTheCentreAndTheDeadZoneShowsNoEnvelope)
{
    // Width of the filled area in the row just under the top of the shape.
    const auto attackWidth = [&] (double v) {
        control.slider.setValue (v, juce::sendNotificationSync);
        test::Canvas canvas (160, 60);
        control.paint (canvas.g);
        int n = 0;
        for (int x = 0; x < 160; ++x)
            n += test::Canvas::near (canvas.at (x, 1), juce::Colour (0xbbaaaaff), 12) ? 1 : 0;
        return n;
    };

    // w = 160 - 2 x 3.2 = 153.6 from x0 = 6.4: at 0 the top runs from x0 + 0.015 w to the right end.
    EXPECT_NEAR (attackWidth (0.0), 153.6 * 0.985, 3.0);
    EXPECT_GT (attackWidth (0.0), attackWidth (0.3));
    EXPECT_LT (attackWidth (0.495), 12);   // the longest ramp: its top corner lies just past the right edge
}

TEST_F (NoiseEnvelope, DecayTriangleGrowsFromTheCentreToTheFullWidth)
{
    const auto decayWidth = [&] (double v) {
        control.slider.setValue (v, juce::sendNotificationSync);
        test::Canvas canvas (160, 60);
        control.paint (canvas.g);
        int right = -1;
        for (int x = 0; x < 160; ++x)
            for (int y = 0; y < 27; ++y)
                if (test::Canvas::near (canvas.at (x, y), juce::Colour (0xbbffaaaa), 12))
                    right = x;
        return right;
    };

    EXPECT_LE (decayWidth (0.505), 6 + 3);   // ends at x0 + 0.0095 w
    EXPECT_LT (decayWidth (0.505), decayWidth (0.75));
    EXPECT_LT (decayWidth (0.75), decayWidth (1.0));
    EXPECT_GT (decayWidth (1.0), 140);   // reaches x0 + w at the bottom
}
