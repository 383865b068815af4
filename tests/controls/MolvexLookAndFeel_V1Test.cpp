/*
 * Renders single parts of the look-and-feel into an off-screen canvas and compares pixels, so no
 * test here needs a window. The draw methods are mostly called directly with fixed flags, and the
 * sample points follow from the size of the canvas. The combo box is instead painted as a whole
 * component with the look-and-feel attached to it. For tooltips, one test checks the rectangle
 * computed for a mouse position and another draws at the computed size, so layout and drawing have
 * to agree. Changing a size in a test means working out its sample points again.
 */
#include <gtest/gtest.h>

#include "controls/MolvexLookAndFeel_V1.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using tarvelo::MolvexLookAndFeel_V1;
using test::Canvas;

namespace
{
const juce::Colour orange (0xffffa500);

// BubbleComponent leaves these two methods pure virtual, so drawBubble needs a concrete type to be
// called with. The body and the tip are passed in by the test.
struct TestBubble : juce::BubbleComponent
{
    void getContentSize (int& w, int& h) override { w = h = 10; }
    void paintContent (juce::Graphics&, int, int) override {}
};
}

TEST (MolvexLookAndFeel_V1, ToggledButtonShowsTheOrangeSquareUnlessConnectedBelow)
{
    MolvexLookAndFeel_V1 lf;
    juce::TextButton button ("b");
    button.setSize (60, 27);
    button.setToggleState (true, juce::dontSendNotification);

    struct Case
    {
        int edges;
        bool square;
    };
    // An unconnected button has the square; a neighbour below or on the left is enough to suppress
    // it.
    for (auto c : { Case { 0, true }, Case { juce::Button::ConnectedOnBottom, false },
                    Case { juce::Button::ConnectedOnLeft, false } })
    {
        SCOPED_TRACE (c.edges);
        button.setConnectedEdges (c.edges);
        Canvas canvas (60, 27);
        lf.drawButtonBackground (canvas.g, button, juce::Colours::blue, false, false);

        // (27 - 2) / 5 = 5: the square covers pixels 1..5.
        EXPECT_EQ (Canvas::near (canvas.at (3, 3), orange), c.square);
        EXPECT_EQ (Canvas::near (canvas.at (5, 5), orange), c.square);
        // Pixel 7 lies past the square's far edge at 5, so this limits its size in all three
        // cases.
        EXPECT_FALSE (Canvas::near (canvas.at (7, 7), orange));
        EXPECT_TRUE (Canvas::near (canvas.at (30, 13), juce::Colours::blue));
    }
}

TEST (MolvexLookAndFeel_V1, HighlightBrightensTheOutlineOnly)
{
    MolvexLookAndFeel_V1 lf;
    juce::TextButton button ("b");
    button.setSize (60, 24);

    // The two drawings differ in the highlight flag alone, so any difference between the canvases
    // comes from it.
    Canvas plain (60, 24), lit (60, 24);
    lf.drawButtonBackground (plain.g, button, juce::Colours::darkblue, false, false);
    lf.drawButtonBackground (lit.g, button, juce::Colours::darkblue, true, false);

    // The face must match exactly; row 0 below is the top outline, where the highlight has to
    // show.
    EXPECT_EQ (plain.at (30, 12), lit.at (30, 12));
    EXPECT_GT (lit.at (30, 0).getBrightness(), plain.at (30, 0).getBrightness());
}

TEST (MolvexLookAndFeel_V1, TickedBoxIsFilledWithoutATickShape)
{
    MolvexLookAndFeel_V1 lf;
    juce::ToggleButton toggle;
    toggle.setColour (juce::ToggleButton::tickColourId, juce::Colours::lime);

    // The box covers pixels 2 to 21 on each axis, so x = 2 is its left outline and (12, 12) its
    // middle.
    Canvas ticked (24, 24), empty (24, 24);
    lf.drawTickBox (ticked.g, toggle, 2, 2, 20, 20, true, true, false, false);
    lf.drawTickBox (empty.g, toggle, 2, 2, 20, 20, false, true, false, false);

    // The whole inside is one colour: a tick shape would leave gaps.
    for (auto p :
         { juce::Point<int> (12, 12), juce::Point<int> (6, 12), juce::Point<int> (18, 8), juce::Point<int> (12, 19) })
        EXPECT_TRUE (Canvas::near (ticked.at (p.x, p.y), juce::Colours::lime)) << p.toString();

    // An unticked box paints nothing inside its outline: whatever lies behind it shows through.
    EXPECT_EQ (empty.at (12, 12).getAlpha(), 0);
    EXPECT_GT (empty.at (2, 12).getAlpha(), 0);   // the outline
}

TEST (MolvexLookAndFeel_V1, ArrowMarkPointsByQuarterTurns)
{
    MolvexLookAndFeel_V1 lf;

    // Corners of the 20 x 20 square that the arrow's flat base fills: up has its base at the bottom.
    struct Case
    {
        // Quarter turns clockwise from up: 1 has its base on the left and points right, 2 points
        // down, 3 points left. The count wraps, so 4 fills the same corners as 0.
        int direction;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    for (auto c : { Case { 0, false, false, true, true }, Case { 1, true, false, true, false },
                    Case { 2, true, true, false, false }, Case { 3, false, true, false, true },
                    Case { 4, false, false, true, true } })
    {
        SCOPED_TRACE (c.direction);
        Canvas canvas (40, 40);
        lf.drawArrowMark (canvas.g, 10.0f, 10.0f, 20.0f, juce::Colours::white, c.direction);

        // The square runs from 10 to 30, so 11 and 28 sit just inside its corners. The limit of
        // 200 instead of 255 leaves room for antialiased edges.
        EXPECT_EQ (canvas.at (11, 11).getAlpha() > 200, c.topLeft);
        EXPECT_EQ (canvas.at (28, 11).getAlpha() > 200, c.topRight);
        EXPECT_EQ (canvas.at (11, 28).getAlpha() > 200, c.bottomLeft);
        EXPECT_EQ (canvas.at (28, 28).getAlpha() > 200, c.bottomRight);
        EXPECT_GT (canvas.at (20, 20).getAlpha(), 200);
    }
}

TEST (MolvexLookAndFeel_V1, BubbleLooksTheSameInBothThemes)
{
    MolvexLookAndFeel_V1 lf;
    TestBubble bubble;

    juce::Colour centre[2];
    for (int theme = 0; theme < 2; ++theme)
    {
        // One instance is switched between the schemes, so a bubble colour taken from the scheme
        // would show up as a difference.
        lf.setThemeScheme (theme == 0 ? MolvexLookAndFeel_V1::makeDarkScheme()
                                      : MolvexLookAndFeel_V1::makeLightScheme());
        Canvas canvas (100, 60);
        lf.drawBubble (canvas.g, bubble, { 50.0f, 2.0f }, { 10.0f, 12.0f, 80.0f, 40.0f });
        // The middle of the body: 10 + 80 / 2 = 50 and 12 + 40 / 2 = 32.
        centre[theme] = canvas.at (50, 32);
    }

    // The fill is translucent, and reading it back from premultiplied pixels can round a channel,
    // hence the tolerance. The second theme is compared with the first exactly, as both go through
    // the same rounding.
    EXPECT_TRUE (Canvas::near (centre[0], juce::Colour (0xbb111111), 2)) << centre[0].toString();
    EXPECT_EQ (centre[1], centre[0]);
}

TEST (MolvexLookAndFeel_V1, ComboBoxArrowFadesWhenDisabled)
{
    MolvexLookAndFeel_V1 lf;
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);
    box.setSize (100, 20);

    // Counts clearly red pixels in the 12 rightmost columns, 88 to 99, where the arrow is
    // expected.
    auto strongRed = [] (const Canvas& canvas) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const auto c = canvas.at (x, y);
                n += (c.getRed() > 180 && c.getGreen() < 80 && x >= 88) ? 1 : 0;
            }
        return n;
    };

    // The opaque black matters: a faded arrow mixes with it and its red value drops. On a
    // transparent canvas the fading would show in the alpha, which the count ignores.
    Canvas enabled (100, 20, juce::Colours::black), disabled (100, 20, juce::Colours::black);
    box.paintEntireComponent (enabled.g, false);
    box.setEnabled (false);
    box.paintEntireComponent (disabled.g, false);

    EXPECT_GT (strongRed (enabled), 5);
    EXPECT_EQ (strongRed (disabled), 0);
    // The box only refers to lf and does not own it, so it is detached before lf is destroyed.
    box.setLookAndFeel (nullptr);
}

TEST (MolvexLookAndFeel_V1, TooltipMakesRoomForTheHintAndKeepsAwayFromTheMouse)
{
    MolvexLookAndFeel_V1 lf;
    test::ScopedDefaultLookAndFeel scoped (lf);
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    // Measured from the same text constant in a font 10 high and rounded up, so the expected width
    // follows a change of the hint.
    const auto hintWidth = (int) std::ceil (
        juce::Font (10.0f).getStringWidthFloat (MolvexLookAndFeel_V1::tooltipHintText));

    // "Hi" is narrower than the hint, so the hint sets the minimum width. With the mouse in the
    // upper left the tip opens to its right and below.
    const auto upperLeft = lf.getTooltipBounds ("Hi", { 100, 100 }, parent);
    EXPECT_GE (upperLeft.getWidth(), hintWidth + 8);
    EXPECT_EQ (upperLeft.getX(), 100 + 28);
    EXPECT_EQ (upperLeft.getY(), 100 + 7);

    // With the mouse in the lower right the tip flips to the left and above. The long text has to
    // wrap: the width stays within 255 and the height exceeds 28.
    const auto lowerRight = lf.getTooltipBounds ("A longer tip that wraps onto more than one line of text, "
                                                 "because it is wider than the tooltip allows",
                                                 { 900, 700 }, parent);
    EXPECT_LE (lowerRight.getRight(), 900);
    EXPECT_LT (lowerRight.getBottom(), 700);
    EXPECT_LE (lowerRight.getWidth(), 240 + 14 + 1);
    EXPECT_GT (lowerRight.getHeight(), 2 * 14);

    // The mouse is on the last pixel of the parent, and the tip must still fit inside completely.
    EXPECT_TRUE (parent.contains (lf.getTooltipBounds ("Edge", { 999, 799 }, parent)));
}

TEST (MolvexLookAndFeel_V1, TooltipIsOpaqueWithAHintLineInBothThemes)
{
    MolvexLookAndFeel_V1 lf;
    test::ScopedDefaultLookAndFeel scoped (lf);

    for (int theme = 0; theme < 2; ++theme)
    {
        SCOPED_TRACE (theme);
        lf.setThemeScheme (theme == 0 ? MolvexLookAndFeel_V1::makeDarkScheme()
                                      : MolvexLookAndFeel_V1::makeLightScheme());
        const auto bounds = lf.getTooltipBounds ("Cutoff", { 10, 10 }, { 0, 0, 800, 600 });
        const int w = bounds.getWidth(), h = bounds.getHeight();

        Canvas canvas (w, h);
        lf.drawTooltip (canvas.g, "Cutoff", w, h);

        // The tooltip colour is laid over the window colour, which makes the expected result
        // opaque even if the tooltip colour is translucent.
        const auto background = lf.findColour (juce::ResizableWindow::backgroundColourId)
                                    .overlaidWith (lf.findColour (juce::TooltipWindow::backgroundColourId));
        EXPECT_TRUE (Canvas::near (canvas.at (w - 2, 2), background, 1));
        EXPECT_EQ (canvas.at (w - 2, 2).getAlpha(), 255);

        // The faint separator across the full width, 10 pixels above the bottom edge.
        const auto hint = background.contrasting (0.6f);
        EXPECT_TRUE (
            Canvas::near (canvas.at (w - 2, h - 10), background.overlaidWith (hint.withAlpha ((juce::uint8) 76)), 2));

        // The hint text below it, in the hint colour.
        int hintPixels = 0;
        // Starts one row below the separator at h - 10. The wide tolerance of 40 also accepts
        // glyph pixels slightly blended with the background.
        for (int y = h - 9; y < h; ++y)
            for (int x = 0; x < w; ++x)
                hintPixels += Canvas::near (canvas.at (x, y), hint, 40) ? 1 : 0;
        EXPECT_GT (hintPixels, 30);
    }
}
