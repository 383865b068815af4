/*
 * Sends mouse presses straight to a panel bound to the master pitch, with no window, and follows
 * the typing field that a right press opens. Text entered there travels from the field to the
 * slider, and through the attachment to the parameter. The field is a child of the panel's parent,
 * so the panel needs a parent before the first right press, and the tests look for the field
 * there.
 */
#include <gtest/gtest.h>

#include "controls/SliderPanel.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using tarvelo::SliderPanel;

namespace
{
struct PitchPanel : ::testing::Test
{
    PitchPanel()
    {
        parent.setSize (200, 100);
        parent.addAndMakeVisible (panel);
        panel.setBounds (20, 10, 80, 20);
    }

    /** Types text into the field as a user would: click it open, type, Return. */
    void type (const juce::String& text)
    {
        // Needs a right press first, which creates the field. A failed ASSERT leaves only this
        // helper, not the calling test, and compiles only because the helper returns void.
        ASSERT_NE (field(), nullptr);
        field()->showEditor();
        auto* editor = field()->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        test::pumpUntil (
            [this] { return field()->getCurrentTextEditor() == nullptr; });   // Return arrives as a message
    }

    /** The typing field, which lives in the panel's parent while it is there. */
    juce::Label* field() { return test::childOfType<juce::Label> (parent); }

    // The raw value is in the parameter's own units, such as 440, not normalised to 0..1.
    float masterPitch() const { return processor.apvts.getRawParameterValue ("masterpitch")->load(); }

    DrelinAudioProcessor processor;
    juce::Component parent;
    SliderPanel panel;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment { processor.apvts, "masterpitch", panel };
};
}

TEST_F (PitchPanel, RightClickOpensARedFieldBelowWithTheValueText)
{
    test::Canvas canvas (80, 20);
    panel.paintEntireComponent (canvas.g, false);   // paint records the value shown
    EXPECT_FLOAT_EQ (panel.getDisplayValue(), 440.0f);

    panel.mouseDown (test::mouseAt (panel, { 5, 5 }, test::rightButton));
    ASSERT_NE (field(), nullptr);
    EXPECT_TRUE (field()->isVisible());
    EXPECT_EQ (field()->getBounds(), juce::Rectangle<int> (20, 30, 80, 20));
    EXPECT_EQ (field()->getText(), panel.getTextFromValue (440.0));
    EXPECT_EQ (field()->findColour (juce::Label::backgroundColourId).getARGB(), 0xffaa0000u);
    EXPECT_DOUBLE_EQ (panel.getValue(), 440.0);   // the slider never saw the press
}

TEST_F (PitchPanel, TypedValueSetsTheParameterAndTheNextLeftPressRemovesTheField)
{
    panel.mouseDown (test::mouseAt (panel, { 5, 5 }, test::rightButton));
    type ("432.5");
    ASSERT_NE (field(), nullptr);
    // Return only hides the field; it still exists until the next left press.
    EXPECT_FALSE (field()->isVisible());
    EXPECT_FLOAT_EQ (panel.getDisplayValue(), 432.5f);
    // The parameter may follow a few messages later, and its trip through the normalised float
    // range can cost some precision.
    EXPECT_TRUE (test::pumpUntil ([&] { return std::abs (masterPitch() - 432.5f) < 1.0e-3f; }));

    panel.mouseDown (test::mouseAt (panel, { 5, 5 }, test::leftButton));
    EXPECT_EQ (field(), nullptr);
    panel.mouseUp (test::mouseAt (panel, { 5, 5 }));

    // The field was deleted above, so this press also shows that a new one can be made.
    panel.mouseDown (test::mouseAt (panel, { 5, 5 }, test::rightButton));
    type ("nan");   // nonsense typed in changes nothing
    // Two ways to fail: a NaN could reach the slider, or unreadable text could count as some
    // number and move the pitch away from 432.5.
    EXPECT_TRUE (std::isfinite (panel.getValue()));
    EXPECT_FLOAT_EQ (masterPitch(), 432.5f);
}

TEST_F (PitchPanel, PaintsTheValueTextOnItsBackground)
{
    panel.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff202060));
    panel.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffffff));
    test::Canvas canvas (80, 20);
    panel.paintEntireComponent (canvas.g, false);
    // A corner pixel is clear of the text, so it must match exactly. Glyph edges are blended with
    // the background, hence the tolerance in the count below.
    EXPECT_EQ (canvas.at (1, 1).getARGB(), 0xff202060u);
    EXPECT_GT (canvas.count (juce::Colours::white, 40), 10);
}
