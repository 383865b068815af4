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

TEST (ThemeColours, ContrastRatiosAsTheAccessibilityGuidelinesCountThem)
{
    struct Case
    {
        juce::uint32 text, background;
        double ratio;
    };
    for (const auto& c : { Case { 0xff000000, 0xffffffff, 21.0 }, Case { 0xffffffff, 0xff000000, 21.0 },
                           Case { 0xff777777, 0xffffffff, 4.48 }, Case { 0xff767676, 0xffffffff, 4.54 },
                           Case { 0xffff0000, 0xffffffff, 4.0 }, Case { 0xff3787c9, 0xff3787c9, 1.0 },
                           // white at half strength over black is a mid grey
                           Case { 0x80ffffff, 0xff000000, 5.32 } })
    {
        SCOPED_TRACE (juce::String::toHexString ((juce::int64) c.text) + " on "
                      + juce::String::toHexString ((juce::int64) c.background));
        EXPECT_NEAR (contrastRatio (juce::Colour (c.text), juce::Colour (c.background)), c.ratio, 0.01);
    }
}

TEST (ThemeColours, AColourIsMovedOnlyAsFarAsItsBackgroundNeeds)
{
    const juce::Colour dark (0xff1a1a1e), pale (0xffdcdcee);

    // What reads already stays as it is.
    EXPECT_EQ (readableOn (juce::Colour (0xff44ff44), dark), juce::Colour (0xff44ff44));

    // The green on the pale menu goes darker, the blue on the dark one lighter, each just to the
    // floor and keeping its hue; the alpha stays.
    for (auto [colour, background] :
         { std::pair { juce::Colour (0xff44ff44), pale }, std::pair { juce::Colour (0xff4444ff), dark },
           std::pair { juce::Colour (0xbb8a0e0e), dark } })
    {
        const auto moved = readableOn (colour, background);
        EXPECT_GE (contrastRatio (moved, background), textContrastFloor);
        EXPECT_LT (contrastRatio (moved, background), textContrastFloor + 0.2);
        EXPECT_NEAR (moved.getHue(), colour.getHue(), 0.02f);
        EXPECT_EQ (moved.getAlpha(), colour.getAlpha());
    }
    EXPECT_GE (contrastRatio (readableOn (juce::Colour (0xff864343), dark, largeTextContrastFloor), dark),
               largeTextContrastFloor);

    // Where the colour can't get there (black on a mid grey), the background gives way.
    const juce::Colour grey (0xff6e6e82);
    const auto face = backgroundFor (juce::Colours::black, grey);
    EXPECT_GE (contrastRatio (juce::Colours::black, face), textContrastFloor);
    EXPECT_GT (face.getPerceivedBrightness(), grey.getPerceivedBrightness());
    EXPECT_EQ (backgroundFor (juce::Colours::white, grey), grey);   // white reads on it already

    // One colour for several backgrounds: the edited cells on both row shades and the header.
    const auto orange = readableOnAll (
        juce::Colour (0xff884400), { juce::Colour (0xff161619), juce::Colour (0xff1d1d21), juce::Colour (0xff0f0f11) });
    for (auto row : { 0xff161619u, 0xff1d1d21u, 0xff0f0f11u })
        EXPECT_GE (contrastRatio (orange, juce::Colour (row)), textContrastFloor);
}
