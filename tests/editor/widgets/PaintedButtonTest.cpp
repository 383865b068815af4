/*
 * Paints buttons into small canvases and reads single pixels back, checking the panel's colour and
 * opacity in each mouse state and the size at which a picture is drawn.
 */
#include "editor/widgets/PaintedButton.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

TEST (PaintedButton, APanelThatBrightensUnderTheMouseAndLooksTheSameWhenPressed)
{
    tarvelo::PaintedButton button ("filters");
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0000ff));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffff0000));
    button.setSize (92, 12);
    const auto paint = [&button] (bool highlighted, bool down) {
        test::Canvas canvas (92, 12);
        button.paintButton (canvas.g, highlighted, down);
        // juce::Image shares its pixel data by reference count, so the result outlives the canvas.
        return canvas.image;
    };

    // A corner, away from the caption: the panel at its alpha over nothing.
    EXPECT_TRUE (test::Canvas::near (paint (false, false).getPixelAt (1, 1),
                                     juce::Colour (0xff0000ff).withAlpha ((juce::uint8) 0x33), 3));
    // Highlighting changes both colour and opacity: buttonOnColourId at 0x80, about half, instead
    // of buttonColourId at 0x33, a fifth.
    EXPECT_TRUE (test::Canvas::near (paint (true, false).getPixelAt (1, 1),
                                     juce::Colour (0xffff0000).withAlpha ((juce::uint8) 0x80), 3));
    const auto normal = paint (false, false), pressed = paint (false, true);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 92; ++x)
            ASSERT_EQ (normal.getPixelAt (x, y), pressed.getPixelAt (x, y));
}

TEST (PaintedButton, ThePictureIsOnlyEverScaledDown)
{
    juce::Image picture (juce::Image::ARGB, 10, 4, true);
    picture.clear (picture.getBounds(), juce::Colours::white);
    tarvelo::PaintedButton button ({}, &picture);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
    button.setSize (92, 12);

    test::Canvas canvas (92, 12);
    // The picture should cover x 41 to 51 and y 4 to 8. With a black panel, brightness at the
    // centre can only come from the white picture.
    button.paintButton (canvas.g, false, false);
    // 10 x 4, centred, drawn at the panel colour's opacity; outside it only the panel.
    EXPECT_GT (canvas.at (46, 6).getBrightness(), 0.1f);
    // Enlarged to the button's height the picture would reach this point; stretched to its full
    // width it would reach the next one.
    EXPECT_TRUE (test::Canvas::near (canvas.at (46, 1), juce::Colour (0xff000000).withAlpha ((juce::uint8) 0x33), 3));
    EXPECT_TRUE (test::Canvas::near (canvas.at (30, 6), juce::Colour (0xff000000).withAlpha ((juce::uint8) 0x33), 3));
}
