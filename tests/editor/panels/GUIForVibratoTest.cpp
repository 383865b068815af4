/*
 * Checks where the vibrato panel puts its captions and knobs, how the knobs answer a double click,
 * and which colours it paints in the dark and light themes. The knobs and captions are read from
 * the row arrays handed to the panel. The painting test works on an off-screen canvas and also
 * sets the shared themeColours table, which it has to leave in a known state for whatever runs
 * next.
 */
#include "editor/panels/GUIForVibrato.h"
#include "controls/ThemeColours.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

using namespace ParameterRow;

TEST (GUIForVibrato, CaptionsAndKnobsSitWhereTheTableSays)
{
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    tarvelo::GUIForVibrato panel (processor.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments);
    panel.setBounds (0, 219, 134, 56);

    // Each caption is 54 wide and centred over a knob 38 wide, so it starts 8 further left: 5 - 8
    // = -3 for the first, which overhangs the panel's edge. The columns are 43 apart.
    const struct
    {
        int row;
        const char* caption;
        juce::Rectangle<int> captionBounds, knobBounds;
    } expected[] = {
        { vibdepth, "Vibrato", { -3, 5, 54, 12 }, { 5, 17, 38, 38 } },
        { vibrate, "Rate", { 40, 5, 54, 12 }, { 48, 17, 38, 38 } },
        { vibatck, "A ms", { 83, 5, 54, 12 }, { 91, 17, 38, 38 } },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.caption);
        EXPECT_EQ (rows.nameDisplays[e.row]->getText(), e.caption);
        EXPECT_EQ (rows.nameDisplays[e.row]->getBounds(), e.captionBounds);
        EXPECT_EQ (rows.knobs[e.row]->getBounds(), e.knobBounds);
        EXPECT_EQ (rows.knobs[e.row]->getComponentID(), parameterTable[e.row].id);
    }
}

// Zero is outside the rate's range, so a double click must leave 20 alone rather than jump to the
// nearest limit, 0.5. The depth knob is the counter-check: there the same gesture does return to
// 0.
TEST (GUIForVibrato, RateKnobIgnoresADoubleClickToItsOutOfRangeDefault)
{
    // The rate's table default (0) lies below its range (0.5 to 100).
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    tarvelo::GUIForVibrato panel (processor.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments);
    panel.setBounds (0, 219, 134, 56);
    auto& rate = *rows.knobs[vibrate];
    rate.setValue (20.0);
    rate.mouseDoubleClick (test::mouseAt (rate, { 19.0f, 19.0f }, test::leftButton));
    EXPECT_EQ (rate.getValue(), 20.0);

    auto& depth = *rows.knobs[vibdepth];
    depth.setValue (0.6);
    depth.mouseDoubleClick (test::mouseAt (depth, { 19.0f, 19.0f }, test::leftButton));
    EXPECT_EQ (depth.getValue(), 0.0);
}

TEST (GUIForVibrato, DarkBackgroundIsColourTwoDividedByOnePointFour)
{
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    tarvelo::GUIForVibrato panel (processor.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments);
    panel.setBounds (0, 0, 134, 56);

    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        test::ThemedLookAndFeel lf (dark);
        panel.setLookAndFeel (&lf);
        test::Canvas canvas (134, 56);
        panel.paint (canvas.g);
        // The look-and-feel lives for one pass of the loop only, so the panel has to let go of it
        // before the pass ends.
        panel.setLookAndFeel (nullptr);

        EXPECT_EQ (panel.paintedDark(), dark);
        setThemeColours (dark);
        auto c = themeColours[2];
        if (dark)
            c = juce::Colour ((juce::uint8) (c.getRed() / 1.4f), (juce::uint8) (c.getGreen() / 1.4f),
                              (juce::uint8) (c.getBlue() / 1.4f));
        EXPECT_EQ (canvas.at (60, 2).getARGB(), c.getARGB());
        EXPECT_EQ (canvas.at (0, 30).getARGB(), themeColours[4].getARGB());   // the line along the left edge
    }
    // The loop ends on the light theme, and the table is shared, so it is put back to dark for
    // later tests.
    setThemeColours (true);
}
