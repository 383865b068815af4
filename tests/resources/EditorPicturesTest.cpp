#include "BinaryData.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/ThemeColours.h"
#include "editor/views/FlowView.h"
#include "support/TestPictures.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

using tarvelo::MolvexLookAndFeel_V1;
using tarvelo::MolvexLookAndFeel_V2;

namespace
{
juce::Image logo()
{
    return juce::ImageCache::getFromMemory (BinaryData::brivanelogo_png, BinaryData::brivanelogo_pngSize);
}
juce::Image flow()
{
    return juce::ImageCache::getFromMemory (BinaryData::signalflow_png, BinaryData::signalflow_pngSize);
}
juce::Image randomizer()
{
    return juce::ImageCache::getFromMemory (BinaryData::randomizerstrip_png, BinaryData::randomizerstrip_pngSize);
}

/** The fraction of pixels where drawing changed the background by more than a shade. */
double changedFraction (const juce::Image& drawn, juce::Colour background)
{
    int changed = 0;
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            changed += test::Canvas::near (drawn.getPixelAt (x, y), background, 24) ? 0 : 1;
    return (double) changed / (drawn.getWidth() * drawn.getHeight());
}
}   // namespace

TEST (EditorPictures, EachHasTheSizeTheEditorLaysOutFor)
{
    struct Case
    {
        const char* name;
        juce::Image image;
        int width, height;
    };
    for (const auto& c : { Case { "logo", logo(), 600, 200 }, Case { "signal flow", flow(), 1734, 740 },
                           Case { "randomizer", randomizer(), 744, 116 } })
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.image.isValid());
        EXPECT_EQ (c.image.getWidth(), c.width);
        EXPECT_EQ (c.image.getHeight(), c.height);
        EXPECT_TRUE (c.image.hasAlphaChannel());
        EXPECT_EQ (c.image.getPixelAt (0, 0).getAlpha(), 0);   // nothing painted into the corners
    }
    // The flow view's call-out is 640 wide and as high as the picture's aspect gives.
    EXPECT_EQ ((int) ((float) flow().getHeight() / (float) flow().getWidth() * 640.0f), 273);
}

/** Each picture at the size and in the way the editor draws it, on both themes' backgrounds: the
    logo at 120 x 40 and half opacity, the randomizer face in 92 x 12 buttons under their captions
    (the last one highlighted), the signal flow in its 640-wide call-out (inverted in the light
    theme). */
TEST (EditorPictures, ReadOnBothThemes)
{
    const int width = 2 * 660, height = 320;
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);

    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        MolvexLookAndFeel_V2 lf;
        lf.darkTheme = dark;
        lf.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme() : MolvexLookAndFeel_V1::makeLightScheme());
        test::ScopedDefaultLookAndFeel scoped (lf);
        setThemeColours (dark);
        const auto background = dark ? themeColours[1] : themeColours[3];
        const int x0 = dark ? 0 : 660;
        g.setColour (background);
        g.fillRect (x0, 0, 660, height);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        // Logo, then measured alone on the background.
        juce::Image logoAlone (juce::Image::ARGB, 120, 40, true);
        {
            juce::Graphics lg (logoAlone);
            lg.fillAll (background);
            lg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            lg.setOpacity (0.5f);
            lg.drawImage (logo(), { 0.0f, 0.0f, 120.0f, 40.0f }, juce::RectanglePlacement::centred);
        }
        g.drawImageAt (logoAlone, x0 + 10, 8);
        EXPECT_GT (changedFraction (logoAlone, background), 0.1);   // it shows, whichever the theme

        // Randomizer buttons, the last one under the mouse. The button's fill colour is still
        // current when the picture is drawn, so the picture shows at that colour's opacity.
        const char* captions[] = { "oscillators", "filters", "envelope", "envelope" };
        for (int i = 0; i < 4; ++i)
        {
            const bool highlighted = i == 3;
            const juce::Rectangle<float> bounds ((float) x0 + 150.0f, 4.0f + 13.0f * (float) i, 92.0f, 12.0f);
            g.setColour (highlighted ? lf.findColour (juce::TextButton::buttonOnColourId).withAlpha ((juce::uint8) 0x80)
                                     : lf.findColour (juce::TextButton::buttonColourId).withAlpha ((juce::uint8) 0x33));
            g.fillRect (bounds);
            g.drawImage (randomizer(), bounds,
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
            g.setColour (
                lf.findColour (highlighted ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
            g.setFont (lf.getPopupMenuFont().withHeight (0.62f * 12.0f));
            g.drawText (captions[i], bounds, juce::Justification::centred, false);
        }

        // Signal flow in its call-out.
        const auto picture = dark ? flow() : tarvelo::invertedColours (flow());
        g.drawImage (picture, juce::Rectangle<float> ((float) x0 + 10.0f, 60.0f, 640.0f, 273.0f * 0.9f),
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }
    EXPECT_TRUE (test::writePicture (sheet, "editor-pictures.png"));
}
