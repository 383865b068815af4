/*
 * Covers the colours the preset panel derives from the window background and the icons drawn for
 * preset types. The colours are checked by arithmetic on the theme's background, the icons by
 * drawing them off-screen and comparing or counting pixels.
 */
#include "controls/PresetPanelLook.h"

#include "controls/MolvexLookAndFeel_V2.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

using namespace tarvelo;

namespace
{
juce::Image icon (const juce::String& type, juce::Colour base, int size)
{
    test::Canvas canvas (size, size);
    drawTagIcon (canvas.g, type, base, size);
    return canvas.image;
}

// Counts every pixel that was touched at all, however faintly.
int opaquePixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}
}

TEST (PresetPanelColours, DeriveFromTheWindowBackgroundAndFollowTheTheme)
{
    for (const bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        MolvexLookAndFeel_V2 lf;
        lf.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme() : MolvexLookAndFeel_V1::makeLightScheme());
        // Runs after the scheme is set, because it reads the window background that the scheme
        // provides.
        applyPresetPanelColours (&lf);

        const auto bg = lf.findColour (juce::ResizableWindow::backgroundColourId);
        const auto panel = lf.findColour (presetPanelBackgroundColourId);
        // The factors are 1 / 1.1 here and 1 / 1.5 for the header, each cut to a whole number: 100
        // gives 90. The header starts from the already rounded panel colour, so the order counts.
        EXPECT_EQ (panel.getRed(), (int) (bg.getRed() * 0.9090909f));
        EXPECT_EQ (panel.getAlpha(), bg.getAlpha());
        EXPECT_EQ (lf.findColour (presetPanelHeaderColourId).getGreen(), (int) (panel.getGreen() * 0.6666667f));
        EXPECT_EQ (lf.findColour (presetSelectionColourId).getAlpha(), 76);
        EXPECT_EQ (lf.findColour (filterHeadingTextColourId).getAlpha(), 178);
        EXPECT_EQ (lf.findColour (presetCellTextColourId), lf.findColour (juce::ListBox::textColourId));
        // A light window gives light panels: everything follows the background.
        EXPECT_EQ (panel.getPerceivedBrightness() > 0.5f, bg.getPerceivedBrightness() > 0.5f);
    }
    applyPresetPanelColours (nullptr);   // nothing to change, nothing to crash
}

TEST (TagIcon, IsTheSameForOneTypeAndDiffersBetweenTypes)
{
    const auto black = juce::Colours::black;
    // Two separate drawings must match in every pixel, so the icon may depend on the type but not
    // on chance or on earlier calls.
    EXPECT_TRUE (test::samePixels (icon ("Pad", black, 24), icon ("Pad", black, 24)));
    EXPECT_FALSE (test::samePixels (icon ("Pad", black, 24), icon ("Bass", black, 24)));
    EXPECT_FALSE (test::samePixels (icon ("Lead", black, 24), icon ("Keys", black, 24)));
    EXPECT_GT (opaquePixels (icon ("Bass", black, 24)), 0);

    // Nothing at all for an empty type or a size with no room inside the border.
    EXPECT_EQ (opaquePixels (icon ("", black, 24)), 0);
    EXPECT_EQ (opaquePixels (icon ("Pad", black, 2)), 0);
}

TEST (TagIcon, NoiseTypesGetGreyDots)
{
    const auto base = juce::Colours::black;
    // The word is found in either case and next to other words.
    for (const auto* type : { "Noise Pad", "noise" })
    {
        const auto image = icon (type, base, 40);
        int grey = 0;
        // The base colour is black, so this grey can only come from the dots.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                grey += test::Canvas::near (image.getPixelAt (x, y), juce::Colour (0xff999999), 2) ? 1 : 0;
        EXPECT_GT (grey, 0) << type;
    }
}
