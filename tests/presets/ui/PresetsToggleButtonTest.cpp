/*
 * Checks a tick button by its pixels: it is painted into a black image while off, on and disabled,
 * and the brightness of the tick box and of the text is compared region by region. The paintings
 * are measured against each other, so no reference picture is needed.
 */
#include "presets/ui/PresetsToggleButton.h"

#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/PresetPanelLook.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::Image paint (tarvelo::PresetsToggleButton& button)
{
    test::Canvas canvas (button.getWidth(), button.getHeight(), juce::Colours::black);
    // Painted directly as neither highlighted nor pressed, so the mouse plays no part.
    button.paintButton (canvas.g, false, false);
    return canvas.image;
}

/** How much of a region differs from the black background, summed over its pixels' brightness. */
float ink (const juce::Image& image, juce::Rectangle<int> area)
{
    float sum = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return sum;
}
}

TEST (PresetsToggleButton, DrawsItsTickBoxAndItsTextBesideIt)
{
    tarvelo::MolvexLookAndFeel_V2 lf;
    tarvelo::PresetsToggleButton button ("autoload selected");
    button.setLookAndFeel (&lf);
    button.setColour (juce::ToggleButton::textColourId, juce::Colours::white);
    button.setBounds (0, 0, 140, 15);

    // The figures fit three quarters of the height, 15 * 0.75 = 11.25, with a ceiling of 15: a
    // height of 40 would otherwise give 30.
    const float fs = tarvelo::PresetsToggleButton::fontHeightFor (15);
    EXPECT_FLOAT_EQ (fs, 11.25f);
    EXPECT_FLOAT_EQ (tarvelo::PresetsToggleButton::fontHeightFor (40), 15.0f);
    const int textX = juce::roundToInt (tarvelo::PresetsToggleButton::tickSizeFor (fs)) + 10;
    const juce::Rectangle<int> box (0, 0, textX, 15), text (textX, 0, 140 - textX, 15);

    const auto off = paint (button);
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paint (button);
    EXPECT_NE (ink (on, box), ink (off, box));   // the tick
    EXPECT_FLOAT_EQ (ink (on, text), ink (off, text));
    EXPECT_GT (ink (on, text), 20.0f);

    button.setEnabled (false);
    // White at half opacity over black has about half the brightness, so 0.7 leaves slack but
    // still catches text at full strength.
    EXPECT_LT (ink (paint (button), text), ink (on, text) * 0.7f);   // half opacity
    button.setLookAndFeel (nullptr);
}
