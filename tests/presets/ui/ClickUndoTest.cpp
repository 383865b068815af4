/*
 * Checks the undo/redo button at two levels: its arrow outline as plain geometry, and the painted
 * button by reading pixels back from in-memory canvases. The outline cases need no component,
 * since each point is tested against the paths from makeArrow. The painting test carries one
 * button through several stages, so every stage has to leave it at the origin and 48 x 20 for the
 * next.
 */
#include "presets/ui/ClickUndo.h"

#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

using tarvelo::ClickUndo;

namespace
{
// A sample point in the undo arrow's coordinates; the redo position is derived from it.
struct ArrowPoint
{
    float x, y;
    bool insideUndo;
    const char* where;
};

class ArrowOutline : public ::testing::TestWithParam<ArrowPoint>
{};

TEST_P (ArrowOutline, TheUndoArrowPointsBackAndTheRedoArrowIsItsMirrorImage)
{
    const auto c = GetParam();
    SCOPED_TRACE (c.where);
    EXPECT_EQ (ClickUndo::makeArrow (true).contains (c.x, c.y), c.insideUndo);
    // Mirrored about x = 12, so the undo tip at x = 4 is looked up at x = 20 in the redo arrow.
    EXPECT_EQ (ClickUndo::makeArrow (false).contains (24.0f - c.x, c.y), c.insideUndo);
}

// Inside and outside points pair up to pin the edges: at x = 12 the shaft's upper edge must lie
// between y = 5.9 and y = 7.
INSTANTIATE_TEST_SUITE_P (Points, ArrowOutline,
                          ::testing::Values (ArrowPoint { 4.0f, 7.0f, true, "the chevron's tip at the upper left" },
                                             ArrowPoint { 6.5f, 4.5f, true, "the chevron's upper arm" },
                                             ArrowPoint { 6.5f, 9.5f, true, "the chevron's lower arm" },
                                             ArrowPoint { 12.0f, 7.0f, true, "the upper shaft" },
                                             ArrowPoint { 12.0f, 5.9f, false, "just above the shaft" },
                                             ArrowPoint { 20.0f, 12.0f, true, "the turn around (15, 12)" },
                                             ArrowPoint { 15.0f, 12.0f, false, "inside the turn" },
                                             ArrowPoint { 10.0f, 17.0f, true, "the lower shaft" },
                                             ArrowPoint { 7.0f, 17.0f, false, "past the lower shaft's rounded end" },
                                             ArrowPoint { 2.0f, 7.0f, false, "before the tip" }));

TEST (ClickUndoButton, PaintsItsFaceInTheButtonColourAndTheArrowInTheTextColour)
{
    // Declared before the button so that it outlives it; setLookAndFeel takes no ownership.
    tarvelo::LookAndFeel_SimplyCenteredTextButtons lf;
    lf.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff204060));
    lf.setColour (juce::TextButton::textColourOffId, juce::Colour (0x80e0c000));   // drawn opaque
    ClickUndo button ({}, true);
    button.setLookAndFeel (&lf);
    button.sendLookAndFeelChange();
    button.setBounds (0, 0, 48, 20);

    // Each call paints on a fresh canvas and samples near the corner, clear of the centred arrow.
    const auto face = [&button] (bool overIt) {
        test::Canvas canvas (48, 20);
        button.paintButton (canvas.g, overIt, false);
        return canvas.at (1, 1);
    };
    EXPECT_EQ (face (false), juce::Colour (0xff204060));
    // Hovering mixes in 20% red: the red channel goes from 32 to about 77, green from 64 to about
    // 51.
    EXPECT_EQ (face (true), juce::Colour (0xff204060).interpolatedWith (juce::Colour (0xffff0000), 0.2f));

    // Its painting is unclipped: the face must stay inside the button, not cover its neighbours.
    {
        juce::Component parent;
        parent.setBounds (0, 0, 96, 20);
        parent.addAndMakeVisible (button);
        button.setBounds (24, 0, 48, 20);
        test::Canvas canvas (96, 20);
        parent.paintEntireComponent (canvas.g, false);
        // The button spans x = 24 to 71 here, so 30 hits its face while 10 and 85 fall on either
        // side.
        EXPECT_EQ (canvas.at (30, 10), juce::Colour (0xff204060));
        EXPECT_EQ (canvas.at (10, 10), juce::Colours::transparentBlack);
        EXPECT_EQ (canvas.at (85, 10), juce::Colours::transparentBlack);
        parent.removeChildComponent (&button);
        button.setBounds (0, 0, 48, 20);
    }

    // The arrow, fitted into the button with its proportions and centred, in the opaque text colour.
    test::Canvas canvas (48, 20);
    // Unlike the direct paintButton call, this paints child components too.
    button.paintEntireComponent (canvas.g, false);
    EXPECT_GT (canvas.count (juce::Colour (0xffe0c000), 40), 20);
    const auto* image = button.getNormalImage();
    ASSERT_NE (image, nullptr);
    // The drawable's bounds are in its own coordinates; its transform maps them into the button's.
    const auto drawn = image->getDrawableBounds().transformedBy (image->getTransform());
    EXPECT_TRUE (juce::Rectangle<float> (0.5f, 0.5f, 47.0f, 19.0f).expanded (0.01f).contains (drawn));
    EXPECT_NEAR (drawn.getCentreX(), 24.0f, 0.5f);
    EXPECT_NEAR (drawn.getCentreY(), 10.0f, 0.5f);
    EXPECT_NEAR (drawn.getHeight(), 19.0f, 0.5f);   // the height limits it in a wide button
    button.setLookAndFeel (nullptr);
}
}   // namespace
