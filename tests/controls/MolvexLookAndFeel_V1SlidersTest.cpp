/*
 * Checks slider layout and drawing by calling the look-and-feel's methods directly and examining
 * what they return or paint. Sizes, alpha and colours are compared as values; fills, lines and
 * rings are judged from pixels on a Canvas, with red or lime set on the slider so that isReddish()
 * and isGreenish() can recognise them. Linear value positions are handed over in pixels, so the
 * tests set no slider value. Local Case structs pair the inputs with the expected result.
 */
#include <gtest/gtest.h>

#include "controls/MolvexLookAndFeel_V1.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using tarvelo::MolvexLookAndFeel_V1;
using test::Canvas;

namespace
{
// Asks for a clear lead of red instead of an exact colour, so blended edges can still count while
// greys and white do not: for white, 255 is not above 255 + 60.
bool isReddish (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getRed() > juce::jmax (c.getGreen(), c.getBlue()) + 60;
}
bool isGreenish (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getGreen() > 2 * c.getRed() && c.getGreen() > 2 * c.getBlue();
}

int countWhere (const Canvas& canvas, bool (*predicate) (juce::Colour))
{
    int n = 0;
    for (int y = 0; y < canvas.image.getHeight(); ++y)
        for (int x = 0; x < canvas.image.getWidth(); ++x)
            n += predicate (canvas.at (x, y)) ? 1 : 0;
    return n;
}
}

TEST (SliderDrawing, ThumbRadiusFollowsTheSliderAcrossItsTrack)
{
    MolvexLookAndFeel_V1 lf;

    struct Case
    {
        juce::Slider::SliderStyle style;
        int w, h, radius;
    };
    // The expected radius is half the size across the track, rounded down, and at most 6: 30 gives
    // 15 and is held to 6, 8 gives 4, and 9 gives 4. The vertical slider goes by its width of 10,
    // which gives 5.
    for (auto c :
         { Case { juce::Slider::LinearHorizontal, 200, 30, 6 }, Case { juce::Slider::LinearHorizontal, 200, 8, 4 },
           Case { juce::Slider::LinearVertical, 10, 200, 5 }, Case { juce::Slider::TwoValueHorizontal, 200, 9, 4 } })
    {
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setSize (c.w, c.h);
        EXPECT_EQ (lf.getSliderThumbRadius (slider), c.radius) << c.w << "x" << c.h;
    }
}

TEST (SliderDrawing, TextBoxLeavesLessRoomThanTheFrameworksLayout)
{
    MolvexLookAndFeel_V1 lf;
    juce::Slider left (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    left.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 50, 20);
    left.setSize (40, 30);
    // The requested 50 does not fit: of the 40 pixels, 15 stay for the track and 25 go to the box.
    // Below, 8 of 24 stay and the box gets 16 of the 20 requested.
    EXPECT_EQ (lf.getSliderLayout (left).textBoxBounds.getWidth(), 25);

    juce::Slider above (juce::Slider::LinearHorizontal, juce::Slider::TextBoxAbove);
    above.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 50, 20);
    above.setSize (100, 24);
    EXPECT_EQ (lf.getSliderLayout (above).textBoxBounds.getHeight(), 16);
}

TEST (SliderDrawing, DisabledTrackSliderFadesAndBarSliderDoesNot)
{
    MolvexLookAndFeel_V1 lf;
    Canvas canvas (200, 30);

    juce::Slider track (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    track.setSize (200, 30);
    track.setEnabled (false);
    // Drawing has a side effect: it sets the alpha of the slider component itself. The enabled
    // case below needs its own draw call, which has to put the alpha back to 1.
    lf.drawLinearSlider (canvas.g, 0, 0, 200, 30, 100.0f, 0.0f, 0.0f, track.getSliderStyle(), track);
    EXPECT_FLOAT_EQ (track.getAlpha(), 0.4f);

    track.setEnabled (true);
    lf.drawLinearSlider (canvas.g, 0, 0, 200, 30, 100.0f, 0.0f, 0.0f, track.getSliderStyle(), track);
    EXPECT_FLOAT_EQ (track.getAlpha(), 1.0f);

    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setSize (200, 30);
    bar.setEnabled (false);
    lf.drawLinearSlider (canvas.g, 0, 0, 200, 30, 100.0f, 0.0f, 0.0f, bar.getSliderStyle(), bar);
    EXPECT_FLOAT_EQ (bar.getAlpha(), 1.0f);
}

TEST (SliderDrawing, BarFillsFromTheMiddleOnlyForSmallBipolarRanges)
{
    MolvexLookAndFeel_V1 lf;

    struct Case
    {
        double min, max;
        bool fromMiddle;
    };
    for (auto c : { Case { -1.0, 1.0, true }, Case { -12.0, 12.0, false }, Case { 0.0, 1.0, false } })
    {
        SCOPED_TRACE (c.min);
        juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
        bar.setRange (c.min, c.max);
        bar.setColour (juce::Slider::trackColourId, juce::Colours::lime);
        bar.setSize (100, 20);

        Canvas canvas (100, 20);
        // Position 75 of 100: filling from the middle covers 50..75, so x = 60 is lit and x = 30
        // is not; filling from the left covers 0..75 and lights both. x = 90 is past the value
        // either way.
        lf.drawLinearSlider (canvas.g, 0, 0, 100, 20, 75.0f, 0.0f, 0.0f, bar.getSliderStyle(), bar);

        EXPECT_TRUE (isGreenish (canvas.at (60, 10)));
        EXPECT_EQ (isGreenish (canvas.at (30, 10)), ! c.fromMiddle);
        EXPECT_FALSE (isGreenish (canvas.at (90, 10)));
    }
}

TEST (SliderDrawing, TrackValueLineStartsAtZeroOfABipolarRange)
{
    MolvexLookAndFeel_V1 lf;

    struct Case
    {
        double min;
        float zeroPos;
        bool leftQuarterLit;
    };
    for (auto c : { Case { -1.0, 100.0f, false }, Case { 0.0, 0.0f, true } })
    {
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider.setRange (c.min, 1.0);
        slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
        slider.setSize (200, 30);

        Canvas canvas (200, 30);
        // Zero lies at 100 of 200 pixels for -1..1 and at 0 for 0..1. With the value at 150 the
        // line covers 100..150 or 0..150, so x = 125 is lit in both cases and x = 50 just in the
        // second.
        lf.drawLinearSlider (canvas.g, 0, 0, 200, 30, 150.0f, c.zeroPos, c.zeroPos, slider.getSliderStyle(), slider);

        EXPECT_TRUE (isReddish (canvas.at (125, 15))) << c.min;
        EXPECT_EQ (isReddish (canvas.at (50, 15)), c.leftQuarterLit) << c.min;
    }
}

TEST (SliderDrawing, RotaryKnobTakesTheLargeDrawingAboveRadiusTwelve)
{
    MolvexLookAndFeel_V1 lf;
    ASSERT_TRUE (lf.getThemeImage().isValid());
    EXPECT_EQ (lf.getThemeImage().getWidth(), 480);
    EXPECT_TRUE (lf.getThemeImage().hasAlphaChannel());

    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    // Angles run clockwise from the top, so the sweep goes from lower left over the top to lower
    // right. At 0.7 the value ends at 1.2 + 0.7 * 1.6 = 2.32 pi, past the top.
    const auto start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;

    struct Case
    {
        int size;
        bool large;
    };
    // The radius is half the size less 2: 28 / 2 - 2 = 12 is still small, while 29 / 2 - 2 = 12.5
    // takes the large drawing.
    for (auto c : { Case { 28, false }, Case { 29, true }, Case { 80, true } })   // radius 12, 12.5, 38
    {
        SCOPED_TRACE (c.size);
        knob.setSize (c.size, c.size);
        Canvas canvas (c.size, c.size);
        lf.drawRotarySlider (canvas.g, 0, 0, c.size, c.size, 0.7f, start, end, knob);
        EXPECT_EQ (countWhere (canvas, isReddish) > 0, c.large);   // the value ring
    }

    knob.setEnabled (false);
    Canvas disabled (80, 80);
    lf.drawRotarySlider (disabled.g, 0, 0, 80, 80, 0.7f, start, end, knob);
    EXPECT_EQ (countWhere (disabled, isReddish), 0);
}

TEST (SliderDrawing, IncrementAndDecrementButtonsReadGuillemets)
{
    MolvexLookAndFeel_V1 lf;
    juce::Slider slider (juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);

    std::unique_ptr<juce::Button> up (lf.createSliderButton (slider, true));
    std::unique_ptr<juce::Button> down (lf.createSliderButton (slider, false));

    EXPECT_EQ (up->getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xc2\xbb")));
    EXPECT_EQ (down->getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xc2\xab")));
    EXPECT_EQ (&up->getLookAndFeel(), &lf);
    EXPECT_EQ (up->findColour (juce::TextButton::buttonColourId), lf.currentScheme.getColour (2));
    EXPECT_EQ (up->findColour (juce::TextButton::textColourOffId), lf.currentScheme.getColour (7));
    up->setLookAndFeel (nullptr);
    down->setLookAndFeel (nullptr);
}

TEST (SliderDrawing, BarTextBoxUsesTheBarTextColour)
{
    MolvexLookAndFeel_V1 lf;
    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
    juce::Slider plain (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);

    std::unique_ptr<juce::Label> barBox (lf.createSliderTextBox (bar));
    std::unique_ptr<juce::Label> plainBox (lf.createSliderTextBox (plain));

    // The final u is the unsigned suffix, not a digit of the colour.
    EXPECT_EQ (barBox->findColour (juce::Label::textColourId).getARGB(), 0xffcccbabu);
    EXPECT_EQ (plainBox->findColour (juce::Label::textColourId), plain.findColour (juce::Slider::textBoxTextColourId));
}

TEST (SliderDrawing, VerticalBarFillsFromTheValueDownToTheBottomNeverUpwards)
{
    MolvexLookAndFeel_V1 lf;
    juce::Slider bar (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    bar.setColour (juce::Slider::trackColourId, juce::Colours::lime);
    bar.setColour (juce::Slider::thumbColourId, juce::Colours::red);
    bar.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    bar.setSize (20, 100);

    // Value positions inside, at the edges and (as a host's out-of-range value may give) outside.
    struct Case
    {
        float sliderPos;
        int firstFilledRow;
    };
    // The fill starts about 4 rows below the position, so 30 gives 34. Positions outside are held
    // to the edges: -40 ends up like 1, with the fill from row 5, and 180 like 99, with no fill.
    for (auto c : { Case { 30.0f, 34 }, Case { 1.0f, 5 }, Case { 99.0f, -1 }, Case { -40.0f, 5 }, Case { 180.0f, -1 } })
    {
        SCOPED_TRACE (c.sliderPos);
        Canvas canvas (20, 100);
        lf.drawLinearSlider (canvas.g, 0, 0, 20, 100, c.sliderPos, 0.0f, 0.0f, bar.getSliderStyle(), bar);

        int first = -1, filled = 0;
        for (int y = 0; y < 100; ++y)
            if (isGreenish (canvas.at (10, y)))
            {
                first = first < 0 ? y : first;
                ++filled;
            }

        if (c.firstFilledRow < 0)
        {
            EXPECT_EQ (filled, 0);   // at or below the bottom: nothing to fill
        }
        else
        {
            EXPECT_NEAR (first, c.firstFilledRow, 2);   // under the marker, from the value position
            // Rows first..98 make 99 - first rows, for example 65 when first is 34. A gap in the
            // fill would make the count smaller.
            EXPECT_EQ (filled, 99 - first);   // one run, down to the inner bottom edge
            EXPECT_FALSE (isGreenish (canvas.at (10, 99)));   // the outline row stays unfilled
        }
    }
}
