/*
 * Rendering fills one picture per theme ahead of time, and paint then scales down the one that the
 * current look-and-feel's darkTheme selects. The first test inspects the rendered pictures, the
 * second the painted result. Rendering goes through the shared themeColours table, which it leaves
 * on the dark theme.
 */
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/ThemeColours.h"
#include "editor/views/ArpSpaceBackground.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

TEST (ArpSpaceBackground, BothThemesPicturesAreDrawnOnceSymmetricAndTheDarkShadesAreLeft)
{
    tarvelo::ArpSpaceBackground background;
    // Starting from the light shades makes the check after rendering meaningful: the table must
    // have been switched.
    setThemeColours (false);
    background.renderBackground ({ 0, 0, 2096, 208 });
    EXPECT_EQ (themeColours[0], juce::Colour (0xff1a1a1e));   // back to the dark theme

    for (const auto* picture : { &background.getPicture (true), &background.getPicture (false) })
    {
        ASSERT_EQ (picture->getWidth(), 2096);
        ASSERT_EQ (picture->getHeight(), 208);
        int filled = 0;
        for (int y = 0; y < 208; y += 7)
            for (int x = 0; x < 1048; x += 5)
            {
                // Column x is mirrored at 2095 - x, the last column being 2095.
                const auto left = picture->getPixelAt (x, y), right = picture->getPixelAt (2095 - x, y);
                ASSERT_TRUE (test::Canvas::near (left, right, 24)) << x << ", " << y;
                filled += left.getAlpha() > 0 ? 1 : 0;
            }
        EXPECT_GT (filled, 100);
        EXPECT_EQ (picture->getPixelAt (0, 0).getAlpha(), 0);   // the curve leaves the corners empty
    }
    EXPECT_NE (background.getPicture (true).getPixelAt (1048, 150),
               background.getPicture (false).getPixelAt (1048, 150));
}

TEST (ArpSpaceBackground, PaintTakesThePictureOfTheThemeInForceWithoutRedrawingIt)
{
    tarvelo::ArpSpaceBackground background;
    background.renderBackground ({ 0, 0, 2096, 208 });
    const auto dark = background.getPicture (true), light = background.getPicture (false);
    // A quarter of the picture's size, so picture pixel (1048, 150) lands at about (262, 37) on
    // the canvas.
    background.setSize (524, 52);

    for (bool isDark : { true, false, true })
    {
        tarvelo::MolvexLookAndFeel_V2 lf;
        lf.darkTheme = isDark;
        background.setLookAndFeel (&lf);
        test::Canvas canvas (524, 52);
        background.paint (canvas.g);
        const auto expected = (isDark ? dark : light).getPixelAt (1048, 150);
        EXPECT_TRUE (test::Canvas::near (canvas.at (262, 37), expected, 12)) << isDark;
        // The look-and-feel dies at the end of this pass, so it must be detached first.
        background.setLookAndFeel (nullptr);
    }
    // Image equality means sharing the same pixel data, so a newly allocated picture would fail
    // even if it looked identical.
    EXPECT_TRUE (background.getPicture (true) == dark && background.getPicture (false) == light);
}
