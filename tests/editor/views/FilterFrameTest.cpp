/*
 * The frame is painted under both colour schemes, and single pixels tell where the trapezoid is
 * filled.
 */
#include "controls/MolvexLookAndFeel_V2.h"
#include "editor/views/FilterFrame.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

// The sides slope 18 pixels over a height of 84. At y = 1 the left edge is near x = 18, so 4 is
// empty and 20 is filled; at y = 82 it is near 0, so 1 is filled.
TEST (FilterFrame, ATrapezoidInTheSchemesWindowColour)
{
    for (bool dark : { true, false })
    {
        tarvelo::MolvexLookAndFeel_V2 lf;
        lf.setThemeScheme (dark ? lf.makeDarkScheme() : lf.makeLightScheme());
        tarvelo::FilterFrame frame;
        const auto image = test::paintedWith (frame, lf, 98, 84);

        const auto colour = lf.currentScheme.getColour (0);
        EXPECT_EQ (image.getPixelAt (49, 42), colour);
        EXPECT_EQ (image.getPixelAt (1, 82), colour);   // the bottom is as wide as the frame
        EXPECT_EQ (image.getPixelAt (96, 82), colour);
        EXPECT_EQ (image.getPixelAt (4, 1).getAlpha(), 0);   // the top is 18 pixels shorter at each end
        EXPECT_EQ (image.getPixelAt (93, 1).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (20, 1), colour);
    }
}
