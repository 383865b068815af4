/*
 * Checks the tilt panel's layout at two sizes, the font of its captions and the binding of its HQ
 * switch. Each test builds a processor, a set of row arrays and then the panel, which is given
 * those arrays; the knobs and captions are afterwards read from the arrays, while the switch, text
 * area and curve are reached through the panel's controls(). The panel is declared last, so it is
 * destroyed before the arrays and the processor it was given.
 */
#include "editor/panels/GUIForKBtilt_AndHQ.h"
#include "tests/editor/EditorTestSupport.h"

using namespace ParameterRow;

namespace
{
// One panel size and the bounds expected at that size, in the panel's own coordinates. The panel's
// position, 204, 18 in the test, therefore does not appear in them.
struct TiltLayout
{
    int width, height;
    juce::Rectangle<int> hq, text, knob31, knob32, knob33, curve;
};

class TiltPanelLayout : public ::testing::TestWithParam<TiltLayout>
{};
}

TEST_P (TiltPanelLayout, RoundsThirdsAndTruncatesTheRest)
{
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    tarvelo::GUIForKBtilt_AndHQ panel (processor.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments);
    const auto& c = GetParam();
    panel.setBounds (204, 18, c.width, c.height);

    EXPECT_EQ (panel.controls().hqToggle.getBounds(), c.hq);
    EXPECT_EQ (panel.controls().textArea, c.text);
    EXPECT_EQ (panel.controls().curveView.getBounds(), c.curve);
    const std::pair<int, juce::Rectangle<int>> knobs[] = { { kbhz2, c.knob31 },
                                                           { kbgain, c.knob32 },
                                                           { kbEndingSp, c.knob33 } };
    for (const auto& [row, bounds] : knobs)
    {
        SCOPED_TRACE (parameterTable[row].id);
        EXPECT_EQ (rows.knobs[row]->getBounds(), bounds);
        EXPECT_EQ (rows.nameDisplays[row]->getBounds(), bounds.withY (0).withHeight (12));   // directly above its knob
        EXPECT_EQ (rows.nameDisplays[row]->getText(), parameterTable[row].name);
    }
}

// The second size is 2 larger each way, enough to show the rounding: a third of 360 is exactly
// 120, while a third of 362 is 120.67 and gives a text area 121 wide. The first knob starts 2 left
// of that third, at 118 and 119, and the others follow in steps of 40.
INSTANTIATE_TEST_SUITE_P (GUIForKBtilt_AndHQ, TiltPanelLayout,
                          ::testing::Values (TiltLayout { 360,
                                                          56,
                                                          { 12, 4, 22, 18 },
                                                          { 2, 28, 120, 26 },
                                                          { 118, 12, 40, 40 },
                                                          { 158, 12, 40, 40 },
                                                          { 198, 12, 40, 40 },
                                                          { 238, 2, 120, 52 } },
                                             TiltLayout { 362,
                                                          58,
                                                          { 12, 4, 23, 19 },
                                                          { 2, 29, 121, 27 },
                                                          { 119, 12, 40, 40 },
                                                          { 159, 12, 40, 40 },
                                                          { 199, 12, 40, 40 },
                                                          { 240, 2, 121, 54 } }));

TEST (GUIForKBtilt_AndHQ, SetFontReachesTheCaptionsAtOnceAtNinePointSix)
{
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    tarvelo::GUIForKBtilt_AndHQ panel (processor.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments);
    panel.setBounds (204, 18, 360, 56);

    const juce::Font editorFont (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain);
    panel.setFont (editorFont);   // no layout pass follows
    for (auto row : { kbhz2, kbgain, kbEndingSp })
    {
        const auto font = rows.nameDisplays[row]->getFont();
        EXPECT_EQ (font.getTypefaceName(), editorFont.getTypefaceName());
        EXPECT_FLOAT_EQ (font.getHeight(), 9.6f);
    }
}

TEST (GUIForKBtilt_AndHQ, HqSwitchIsBoundToOversampling)
{
    DrelinAudioProcessor processor;
    test::RowArrays rows;
    tarvelo::GUIForKBtilt_AndHQ panel (processor.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments);
    EXPECT_EQ (panel.controls().hqToggle.getComponentID(), "oversmpld");
    // Starting from off makes the later setToggleState a real change; setting a button to the
    // state it already has notifies nobody. The synchronous notification lets the parameter be
    // read on the next line.
    test::setNormalised (processor, oversmpld, 0.0f);
    EXPECT_FALSE (panel.controls().hqToggle.getToggleState());
    panel.controls().hqToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (test::parameterOfRow (processor, oversmpld).getValue(), 1.0f);
}
