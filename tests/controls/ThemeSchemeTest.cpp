/*
 * Pins how a ten-colour scheme becomes the colour ids of a look-and-feel. The first tests check
 * the scheme alone: the dark one hands out its base colours as they are, the light one a less
 * saturated copy. The others apply schemes to look-and-feel objects and read the ids back,
 * including text and faces that are adjusted until they contrast enough. Switching schemes must
 * leave nothing behind, and one object's scheme must not reach another.
 */
#include <gtest/gtest.h>

#include "controls/MolvexLookAndFeel_V1.h"
#include "controls/ThemeColours.h"

using tarvelo::MolvexLookAndFeel_V1;

namespace
{
// Indexed as getColour() is. For the dark scheme these are both the base and the applied colours.
const juce::uint32 darkTable[10] = { 0xff1a1a1e, 0x55111100, 0xff323244, 0xff111111, 0xffdddddd,
                                     0xff42a2f2, 0xffffffff, 0xff3b3b89, 0xffffffff, 0xffcccbab };
// Base colours only, before the saturation is halved; the applied ones are listed in the light
// scheme's test.
const juce::uint32 lightBase[10] = { 0xffccccee, 0xaaccccff, 0xff2c414c, 0xff222222, 0xff000000,
                                     0xff9999ee, 0xffffffff, 0xcc9080ff, 0xffffffff, 0xff000000 };

// Colour ids from across the table, each with its own derivation.
const int sampledIds[] = { juce::TextButton::buttonColourId,
                           juce::TextButton::buttonOnColourId,
                           juce::TextButton::textColourOffId,
                           juce::ToggleButton::tickDisabledColourId,
                           juce::PopupMenu::backgroundColourId,
                           juce::PopupMenu::highlightedBackgroundColourId,
                           juce::Slider::thumbColourId,
                           juce::Slider::textBoxBackgroundColourId,
                           juce::TooltipWindow::backgroundColourId,
                           juce::TooltipWindow::textColourId,
                           juce::Toolbar::buttonMouseOverBackgroundColourId,
                           juce::HyperlinkButton::textColourId,
                           juce::ResizableWindow::backgroundColourId,
                           juce::AlertWindow::backgroundColourId,
                           0x1005003 /* keyboard hover overlay */,
                           0x1005006 /* keyboard shadow */,
                           0x100f003 /* side panel shadow */,
                           juce::FileBrowserComponent::filenameBoxTextColourId };
}

TEST (ThemeScheme, GetColourGivesTheTableAndTransparentOutsideIt)
{
    const auto dark = MolvexLookAndFeel_V1::makeDarkScheme();

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (dark.getColour (i).getARGB(), darkTable[i]) << i;
        EXPECT_EQ (dark.baseColours[i].getARGB(), darkTable[i]) << i;
    }

    // 10 is the first index past the end; the negative ones would slip past a check of the upper
    // bound alone.
    for (int index : { 10, -1, 1000, std::numeric_limits<int>::min() })
        EXPECT_EQ (dark.getColour (index).getARGB(), 0x00000000u) << index;
}

TEST (ThemeScheme, LightSchemeHalvesSaturationAndKeepsEverythingElse)
{
    const auto light = MolvexLookAndFeel_V1::makeLightScheme();

    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE (i);
        // Index 0 as an example: 0xccccee has its highest channel at 238 and its lowest at 204, a
        // saturation of 34 / 238. Halving that keeps 238 and lifts the others to 221, which gives
        // 0xddddee.
        const auto base = juce::Colour (lightBase[i]);
        const auto applied = light.getColour (i);
        EXPECT_EQ (light.baseColours[i].getARGB(), lightBase[i]);
        EXPECT_EQ (applied.getAlpha(), base.getAlpha());

        float h0, s0, b0, h1, s1, b1;
        base.getHSB (h0, s0, b0);
        applied.getHSB (h1, s1, b1);
        // Brightness is the highest channel over 255, so half a step of tolerance means that
        // channel may not change at all. Saturation gets two steps because the lower channels are
        // rounded.
        EXPECT_NEAR (b1, b0, 0.5f / 255.0f);
        EXPECT_NEAR (s1, 0.5f * s0, 2.0f / 255.0f);

        // A grey has no hue to compare, so the whole colour must be equal instead.
        if (s0 > 0.0f)
            EXPECT_NEAR (h1, h0, 0.01f);
        else
            EXPECT_EQ (applied.getARGB(), base.getARGB());   // greys, black and white unchanged
    }

    // Worked out in single-precision floats; in 1 and 7 a channel falls exactly on .5 and
    // rounds to even (229.5 -> 230, not 229).
    const juce::uint32 applied[10] = { 0xffddddee, 0xaae6e6ff, 0xff3c464c, 0xff222222, 0xff000000,
                                       0xffc3c3ee, 0xffffffff, 0xccc8c0ff, 0xffffffff, 0xff000000 };
    // The tolerances above would let a rounding difference through; this comparison is exact.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (light.getColour (i).getARGB(), applied[i]) << i;
}

TEST (ThemeScheme, AppliedColourIdsFollowTheScheme)
{
    MolvexLookAndFeel_V1 lf;

    // Looks the id up afresh on each call, so the same lambda serves after the scheme is switched.
    const auto f = [&lf] (int id) { return lf.findColour (id).getARGB(); };
    // 0xff42a2f2 darkened by 0.2 (0xff3787c9) gave white text only 3.8:1: it is darkened further,
    // just until white reads on it.
    const auto onFace = lf.findColour (juce::TextButton::buttonOnColourId);
    EXPECT_GE (contrastRatio (juce::Colours::white, onFace), textContrastFloor);
    // The upper limit shows that the darkening stops once the text is readable; a black face would
    // pass the check above.
    EXPECT_LT (contrastRatio (juce::Colours::white, onFace), textContrastFloor + 0.2);
    EXPECT_GT (onFace.getBlue(), onFace.getRed() + 100);   // still the accent's blue
    EXPECT_EQ (f (juce::TextButton::textColourOnId), 0xffffffffu);
    // Index 4 darkened by 0.2: 221 / 1.2 = 184, which is 0xb8.
    EXPECT_EQ (f (juce::TextButton::textColourOffId), 0xffb8b8b8u);
    // Index 1 with its alpha taken to zero; the comparison covers the RGB bits underneath as well.
    EXPECT_EQ (f (juce::Slider::textBoxBackgroundColourId), 0x00111100u);
    EXPECT_EQ (f (juce::ToggleButton::tickDisabledColourId), 0x80ddddddu);
    EXPECT_EQ (f (juce::TooltipWindow::backgroundColourId), 0xff3b3b89u);
    EXPECT_EQ (f (juce::TooltipWindow::textColourId), 0xffddddddu);
    EXPECT_EQ (f (juce::PopupMenu::backgroundColourId), 0xff1a1a1eu);
    EXPECT_EQ (f (0x1005003), 0x00ffff00u);   // no hover tint on a framework keyboard
    EXPECT_EQ (f (0x1005004), 0x00b6b600u);

    lf.setThemeScheme (MolvexLookAndFeel_V1::makeLightScheme());
    EXPECT_EQ (f (juce::PopupMenu::backgroundColourId),
               MolvexLookAndFeel_V1::makeLightScheme().getColour (0).getARGB());
    // The applied colour of index 7, not its base 0xcc9080ff: ids are derived after the saturation
    // is halved.
    EXPECT_EQ (f (juce::Slider::trackColourId), 0xccc8c0ffu);
    // The light face keeps 5 darkened by 0.2; white did not read on it, the scheme's black does.
    EXPECT_EQ (f (juce::TextButton::buttonOnColourId), 0xffa2a2c6u);
    EXPECT_EQ (f (juce::TextButton::textColourOnId), 0xff000000u);
    // A highlighted menu item's text reads on the pale highlight over the menu.
    const auto highlight = lf.findColour (juce::PopupMenu::backgroundColourId)
                               .overlaidWith (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    // Contrast is measured against the highlight as it looks once laid over the menu, since a
    // translucent colour alone is not what the eye sees.
    EXPECT_GE (contrastRatio (lf.findColour (juce::PopupMenu::highlightedTextColourId), highlight), textContrastFloor);
}

TEST (ThemeScheme, SwitchingLightThenDarkRestoresAFreshTable)
{
    MolvexLookAndFeel_V1 fresh, switched;
    switched.setThemeScheme (MolvexLookAndFeel_V1::makeLightScheme());

    int differing = 0;
    for (int id : sampledIds)
        differing += fresh.findColour (id) != switched.findColour (id) ? 1 : 0;
    // Proves that the sample is sensitive: if few of the 18 ids changed with the scheme, the
    // comparison after switching back would prove little.
    EXPECT_GT (differing, 10);

    switched.setThemeScheme (MolvexLookAndFeel_V1::makeDarkScheme());
    // setThemeScheme() has already applied the scheme. A second pass that started from the
    // adjusted colours instead of the scheme could darken or lighten them again.
    switched.applyColourScheme();   // applying twice changes nothing

    for (int id : sampledIds)
        EXPECT_EQ (switched.findColour (id).getARGB(), fresh.findColour (id).getARGB()) << std::hex << id;
}

TEST (ThemeScheme, EachLookAndFeelKeepsItsOwnScheme)
{
    MolvexLookAndFeel_V1 a, b;
    a.setThemeScheme (MolvexLookAndFeel_V1::makeLightScheme());
    EXPECT_NE (a.findColour (juce::Slider::thumbColourId), b.findColour (juce::Slider::thumbColourId));
    // The inequality alone would also hold if b had changed to some third colour, so b is pinned
    // to the dark scheme's index 5.
    EXPECT_EQ (b.findColour (juce::Slider::thumbColourId).getARGB(), 0xff42a2f2u);
}
