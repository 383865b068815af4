/*
 * Checks the second look-and-feel, two button variants and the tooltip window, mostly by drawing
 * off-screen and classifying pixels. For knobs, KnobFixture gives each part its own strong colour,
 * draws at a chosen position and samples the ring at an angle, so "value" or "track" can be read
 * off as red or green. The popup menu test runs one measurement on both look-and-feels through a
 * base pointer. The tooltip window is compared with the framework's own, because the right answer
 * depends on whether a window is active.
 */
#include <gtest/gtest.h>

#include "controls/LookAndFeel_PanelBtns.h"
#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/myToolTipWindow.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using namespace tarvelo;
using test::Canvas;

namespace
{
const float startAngle = juce::MathConstants<float>::pi * 1.2f;
const float endAngle = juce::MathConstants<float>::pi * 2.8f;

// Red must be more than twice each other channel: (200, 90, 90) passes, (200, 100, 0) does not.
// The alpha limit drops faint edge pixels, whose colour says little.
bool isReddish (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getRed() > 2 * c.getGreen() && c.getRed() > 2 * c.getBlue();
}
bool isGreenish (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getGreen() > 2 * c.getRed() && c.getGreen() > 2 * c.getBlue();
}

// None of the other knob colours can be mistaken for a ring: blue and yellow both fail isReddish
// and isGreenish.
struct KnobFixture
{
    KnobFixture()
    {
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::lime);   // track ring
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);   // value ring
        knob.setColour (juce::Slider::thumbColourId, juce::Colours::blue);
        knob.setColour (juce::Slider::backgroundColourId, juce::Colours::yellow);
    }

    // The position goes straight to the draw method as a proportion, so the slider's own value
    // plays no part. The returned image shares its pixels by reference count and stays valid after
    // the canvas is gone.
    juce::Image draw (int size, float sliderPos)
    {
        knob.setSize (size, size);
        Canvas canvas (size, size);
        lf.drawRotarySlider (canvas.g, 0, 0, size, size, sliderPos, startAngle, endAngle, knob);
        return canvas.image;
    }

    /** The ring pixel of a 100 x 100 knob at an angle clockwise from twelve o'clock. */
    static juce::Colour ringAt (const juce::Image& image, float angle)
    {
        // The knob's radius is 100 / 2 - 2 = 48 and the ring is sampled at 0.95 of it, 45.6. Image
        // y grows downwards, hence the minus before the cosine: 1.6 pi gives pixel (7, 36), and
        // 2.4 pi its mirror image (93, 36).
        const auto radius = 0.95f * 48.0f;
        return image.getPixelAt (juce::roundToInt (50.0f + radius * std::sin (angle)),
                                 juce::roundToInt (50.0f - radius * std::cos (angle)));
    }

    MolvexLookAndFeel_V2 lf;
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};

const float pi = juce::MathConstants<float>::pi;
}

TEST (MolvexLookAndFeel_V2, KnobValueRingGrowsFromTheStartOrFromTheTop)
{
    // (component ID, range start, slider position, angle expected lit, angle expected on the bare track)
    struct Case
    {
        const char* id;
        double min;
        float pos;
        float lit, bare;
    };
    // The bare angle is what tells the two origins apart. "ps1" at 0.25 points to 1.6 pi and
    // lights 1.6 to 2 pi, leaving 1.4 pi green; filled from the start it would light 1.2 to 1.6 pi
    // instead. "detune" matches no ID and is centred by its negative minimum alone.
    for (auto c : { Case { "cutoff", 0.0, 0.5f, 1.6f * pi, 2.4f * pi },   // from the start angle up to the top
                    Case { "ps1", 0.0, 0.25f, 1.8f * pi, 1.4f * pi },   // from the top back to 1.6 pi
                    Case { "xpe1y", 0.0, 0.75f, 2.2f * pi, 1.6f * pi },   // "pe1" anywhere in the ID
                    Case { "detune", -1.0, 0.75f, 2.2f * pi, 1.6f * pi } })   // a range reaching below zero
    {
        SCOPED_TRACE (c.id);
        KnobFixture f;
        f.knob.setComponentID (c.id);
        f.knob.setRange (c.min, 1.0);
        const auto canvas = f.draw (100, c.pos);

        EXPECT_TRUE (isReddish (KnobFixture::ringAt (canvas, c.lit))) << KnobFixture::ringAt (canvas, c.lit).toString();
        EXPECT_TRUE (isGreenish (KnobFixture::ringAt (canvas, c.bare)))
            << KnobFixture::ringAt (canvas, c.bare).toString();
    }

    // A ring filled from the start would reach 2 pi here and turn 1.6 pi red, so green on both
    // sides proves the centred origin.
    KnobFixture f;
    f.knob.setComponentID ("ps1");
    const auto centred = f.draw (100, 0.5f);   // origin and angle both at the top: no value ring
    EXPECT_TRUE (isGreenish (KnobFixture::ringAt (centred, 1.6f * pi)));
    EXPECT_TRUE (isGreenish (KnobFixture::ringAt (centred, 2.4f * pi)));
}

TEST (MolvexLookAndFeel_V2, SmallKnobsHaveNoRings)
{
    KnobFixture f;
    int ringPixels[2] = {};
    // The radius is size / 2 - 2, so one pixel more in size crosses the limit between the two
    // styles.
    int sizes[2] = { 20, 21 };   // radius 8 (small) and 8.5 (full)

    for (int i = 0; i < 2; ++i)
    {
        const auto canvas = f.draw (sizes[i], 0.6f);
        // The conditional binds more loosely than ||, so each pixel adds 1 if either colour
        // matches.
        for (int y = 0; y < sizes[i]; ++y)
            for (int x = 0; x < sizes[i]; ++x)
                ringPixels[i] += isGreenish (canvas.getPixelAt (x, y)) || isReddish (canvas.getPixelAt (x, y)) ? 1 : 0;
    }

    EXPECT_EQ (ringPixels[0], 0);
    EXPECT_GT (ringPixels[1], 0);
}

TEST (MolvexLookAndFeel_V2, DisabledKnobDrawsItsValueGreyAndKeepsTheTrack)
{
    KnobFixture f;
    f.knob.setEnabled (false);
    const auto canvas = f.draw (100, 0.5f);

    // The grey over lime comes to about (64, 191, 64), which isGreenish would still accept, so the
    // blended colour is compared instead. With no component ID and the default range the ring runs
    // from 1.2 to 2 pi and covers this angle.
    const auto value = KnobFixture::ringAt (canvas, 1.6f * pi);
    // Half-transparent grey over the track ring.
    EXPECT_TRUE (Canvas::near (value, juce::Colours::lime.overlaidWith (juce::Colour (0x80808080)), 6))
        << value.toString();
    EXPECT_TRUE (isGreenish (KnobFixture::ringAt (canvas, 2.4f * pi)));
    EXPECT_TRUE (Canvas::near (canvas.getPixelAt (50, 50), juce::Colours::yellow, 2));   // the centre cap
}

TEST (MolvexLookAndFeel_V2, SliderTextBoxUsesTheOwnTypefaceAndADimmedColour)
{
    MolvexLookAndFeel_V2 lf;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    // createSliderTextBox hands over a new label that the caller has to delete.
    std::unique_ptr<juce::Label> box (lf.createSliderTextBox (knob));

    EXPECT_EQ (box->getFont().getTypefaceName(), "Brivane Display");
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 14.0f);
    // withAlpha replaces the alpha and does not scale it, so the expected value is 176 whatever
    // alpha the theme colour has.
    EXPECT_EQ (box->findColour (juce::Label::textColourId).getARGB(),
               lf.findColour (juce::Slider::textBoxTextColourId).withAlpha ((juce::uint8) 176).getARGB());
    EXPECT_TRUE (lf.darkTheme);
}

TEST (PopupMenuItems, TextGrowsWithTheItemHeightInBothLookAndFeels)
{
    MolvexLookAndFeel_V1 base;
    MolvexLookAndFeel_V2 second;

    // The cast gives both entries one type; the virtual call still reaches each class's own
    // drawing.
    for (MolvexLookAndFeel_V1* lf : { &base, (MolvexLookAndFeel_V1*) &second })
    {
        test::ScopedDefaultLookAndFeel scoped (*lf);

        // Measures the rows between the highest and lowest solid pixel of the text. "H" has a flat
        // top and no descender, so this is the height of a capital. Two rows at each edge are
        // skipped, as are the columns outside 30 to 149.
        auto inkHeight = [lf] (int itemHeight) {
            Canvas canvas (200, itemHeight);
            const juce::Colour white (juce::Colours::white);
            lf->drawPopupMenuItem (canvas.g, { 0, 0, 200, itemHeight }, false, true, false, false, false, "HHHH", {},
                                   nullptr, &white);
            // If nothing is drawn these starting values give a negative height, such as -20 for an
            // item of 20, and the checks fail.
            int top = itemHeight, bottom = -1;
            for (int y = 2; y < itemHeight - 2; ++y)
                for (int x = 30; x < 150; ++x)
                    if (canvas.at (x, y).getAlpha() > 128)
                    {
                        top = juce::jmin (top, y);
                        bottom = juce::jmax (bottom, y);
                    }
            return bottom - top + 1;
        };

        // Capitals are about 0.7 of the font height: the base's (20 - 2) / 1.1 = 16.4 gives some 11
        // pixels, the second's 20 / 1.05 = 19.05 some 13; the menu font itself is only 14 high.
        EXPECT_GE (inkHeight (20), lf == &base ? 10 : 12);
        // Twice the item height must give about twice the text height; the 2 allows for rounding
        // to whole pixels.
        EXPECT_GE (inkHeight (40), 2 * inkHeight (20) - 2);
    }
}

TEST (ButtonLookAndFeels, CentredTextButtonsLoseTheirFaceAndBlushWhenHighlighted)
{
    LookAndFeel_SimplyCenteredTextButtons lf;
    juce::TextButton button ("HHH");
    button.setSize (80, 40);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::blue);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);

    // On opaque black, antialiased edges mix towards black and only the solid inside of the glyphs
    // keeps the exact text colour.
    Canvas canvas (80, 40, juce::Colours::black);
    lf.drawButtonText (canvas.g, button, true, false);

    // Drawing the text changes the button itself: its face colour is set to transparent,
    // overriding the blue given above.
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(), 0x00000000u);

    const auto halfwayToRed = juce::Colours::white.interpolatedWith (juce::Colour (0xffff0000), 0.5f);
    EXPECT_GT (canvas.count (halfwayToRed, 3), 20);
    EXPECT_EQ (canvas.count (juce::Colours::white, 3), 0);
}

TEST (ButtonLookAndFeels, PanelButtonsAreFlatWithoutOutlineOrToggleSquare)
{
    LookAndFeel_PanelBtns lf;
    juce::TextButton button ("x");
    button.setSize (40, 24);
    // Toggled on, because only then could a square appear at (3, 3).
    button.setToggleState (true, juce::dontSendNotification);

    Canvas up (40, 24), down (40, 24);
    lf.drawButtonBackground (up.g, button, juce::Colours::darkblue, false, false);
    lf.drawButtonBackground (down.g, button, juce::Colours::darkblue, false, true);

    EXPECT_TRUE (Canvas::near (up.at (3, 3), juce::Colours::darkblue, 1));   // no orange square
    EXPECT_TRUE (
        Canvas::near (up.at (20, 0), juce::Colours::darkblue.withAlpha (0.5f), 30));   // no outline, just the face edge
    EXPECT_FALSE (Canvas::near (down.at (20, 12), juce::Colours::darkblue, 4));   // pressed: contrasting overlay
}

TEST (ToolTipWindow, SwitchedOffFindsNoTipOtherwiseAsTheFramework)
{
    juce::Component parent;
    myToolTipWindow tips (&parent, 260);
    // Serves as the reference: comparing with it holds with or without an active window, where a
    // fixed expected text would not.
    juce::TooltipWindow framework (&parent, 260);
    juce::TextButton control ("c");
    control.setTooltip ("Filter cutoff");

    // Switched on, the framework decides (with no active window it finds no tip at all).
    EXPECT_TRUE (tips.tipsEnabled);
    EXPECT_EQ (tips.getTipFor (control), framework.getTipFor (control));

    tips.tipsEnabled = false;
    EXPECT_EQ (tips.getTipFor (control), "");

    // The flag is read at each call, so switching it back on takes effect without rebuilding the
    // window.
    tips.tipsEnabled = true;
    EXPECT_EQ (tips.getTipFor (control), framework.getTipFor (control));
}
