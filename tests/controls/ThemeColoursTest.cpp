#include <gtest/gtest.h>

#include "controls/ThemeColours.h"

namespace
{
const juce::uint32 darkShades[numThemeColours] = { 0xff1a1a1e, 0xff2d2d35, 0xff3a3a45, 0xff4a4a52, 0xff50504d };

// White at alpha 89 laid over an opaque colour, in the framework's integer arithmetic.
juce::uint32 lifted (juce::uint32 argb)
{
    auto channel = [] (juce::uint32 c) { return (juce::uint32) (255 + (((int) c - 255) * 166 >> 8)); };
    return 0xff000000u | channel ((argb >> 16) & 0xff) << 16 | channel ((argb >> 8) & 0xff) << 8
           | channel (argb & 0xff);
}
}

TEST (ThemeColours, StartDarkAndFollowTheTheme)
{
    for (int i = 0; i < numThemeColours; ++i)
        EXPECT_EQ (themeColours[i].getARGB(), darkShades[i]) << i;

    for (int pass = 0; pass < 2; ++pass)   // each call starts again from the base shades
    {
        setThemeColours (false);

        for (int i = 0; i < numThemeColours; ++i)
            EXPECT_EQ (themeColours[i].getARGB(), lifted (darkShades[i])) << i;
    }

    setThemeColours (true);

    for (int i = 0; i < numThemeColours; ++i)
        EXPECT_EQ (themeColours[i].getARGB(), darkShades[i]) << i;
}
