#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/ThemeColours.h"
#include "editor/views/TopSpaceBackground.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

TEST (TopSpaceBackground, FourColumnsWithGapsTitlesAndTheWarpBox)
{
    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        tarvelo::MolvexLookAndFeel_V2 lf;
        lf.darkTheme = dark;
        tarvelo::TopSpaceBackground background;
        const auto image = test::paintedWith (background, lf, 804, 142);
        const auto at = [&image] (int x, int y) { return image.getPixelAt (x, y); };

        // Below the band: column fill at x 1 ... 196 of each column, nothing in the 4-pixel gaps.
        const auto fill = juce::Colour (dark ? 0x08ffffffu : 0x11111111u);
        const auto edge = juce::Colour (dark ? 0xff555555u : 0xff444444u);
        for (int x0 : { 0, 201, 402, 603 })
        {
            SCOPED_TRACE (x0);
            EXPECT_TRUE (test::Canvas::near (at (x0 + 150, 70), fill, 2));
            EXPECT_EQ (at (x0 + 198, 70).getAlpha(), 0);
            EXPECT_TRUE (test::Canvas::near (at (x0, 120), edge, 2));
            // The title reads upwards along the left edge, ending 84 pixels above the bottom, and
            // reads: on the window's shade behind it, even its strokes smoothed at this small size
            // reach 3:1 (the colour itself 4.5:1).
            const juce::Colour window (dark ? 0xff2a2a30u : 0xff9e9ea0u);
            const auto behind = window.overlaidWith (fill);
            int titlePixels = 0, aboveTitle = 0;
            for (int y = 54; y < 142; ++y)   // below the band
                for (int x = x0 + 2; x < x0 + 18; ++x)
                    if (contrastRatio (window.overlaidWith (at (x, y)), behind) >= largeTextContrastFloor)
                        (y >= 142 - 84 ? titlePixels : aboveTitle) += 1;
            EXPECT_GT (titlePixels, 20);
            EXPECT_EQ (aboveTitle, 0);
        }

        // The warp box, with the "WARP engine" caption in it.
        EXPECT_TRUE (test::Canvas::near (
            at (100, 30), juce::Colour (fill).overlaidWith (juce::Colour (dark ? 0xdd222222u : 0xddbbbbccu)), 30));
        // Its red, lightened on the dark theme and darkened on the light one until it reads.
        int red = 0;
        for (int y = 16; y < 34; ++y)
            for (int x = 141; x < 221; ++x)
                red += at (x, y).getRed() > at (x, y).getBlue() + 20 ? 1 : 0;
        EXPECT_GT (red, 20);
    }
}
