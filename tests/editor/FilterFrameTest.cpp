#include "controls/MolvexLookAndFeel_V2.h"
#include "editor/FilterFrame.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

TEST (FilterFrame, ATrapezoidInTheSchemesWindowColour)
{
    for (bool dark : { true, false })
    {
        tarvelo::MolvexLookAndFeel_V2 lf;
        lf.setThemeScheme (dark ? lf.makeDarkScheme() : lf.makeLightScheme());
        tarvelo::FilterFrame frame;
        frame.setLookAndFeel (&lf);
        frame.setSize (98, 84);
        test::Canvas canvas (98, 84);
        frame.paint (canvas.g);
        frame.setLookAndFeel (nullptr);

        const auto colour = lf.currentScheme.getColour (0);
        EXPECT_EQ (canvas.at (49, 42), colour);
        EXPECT_EQ (canvas.at (1, 82), colour);    // the bottom is as wide as the frame
        EXPECT_EQ (canvas.at (96, 82), colour);
        EXPECT_EQ (canvas.at (4, 1).getAlpha(), 0);   // the top is 18 pixels shorter at each end
        EXPECT_EQ (canvas.at (93, 1).getAlpha(), 0);
        EXPECT_EQ (canvas.at (20, 1), colour);
    }
}
