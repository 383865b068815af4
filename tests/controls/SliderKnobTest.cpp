// A knob with a stepped range shows whatever value it is given and puts only the user's own moves
// on its grid.

#include <gtest/gtest.h>

#include "controls/SliderKnob.h"
#include "tests/controls/ControlsTestSupport.h"

TEST (SliderKnob, ShowsAGivenValueAsItIsAndPutsTheUsersMovesOnItsGrid)
{
    juce::ScopedJuceInitialiser_GUI gui;
    tarvelo::SliderKnob knob;
    knob.setBounds (0, 0, 48, 48);
    knob.setSteppedRange (0.0, 1.0, 0.25);
    EXPECT_EQ (knob.getInterval(), 0.25);

    knob.setValue (0.3, juce::dontSendNotification);   // as an attachment sets it
    EXPECT_EQ (knob.getValue(), 0.3);
    knob.setSteppedRange (0.0, 1.0, 0.1);   // a new grid leaves the value alone
    EXPECT_EQ (knob.getValue(), 0.3);
    knob.setValue (1.7, juce::dontSendNotification);
    EXPECT_EQ (knob.getValue(), 1.0);   // held to the range

    knob.setSteppedRange (0.0, 1.0, 0.25);
    knob.setValue (0.3, juce::dontSendNotification);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.05f;   // a small turn up moves by at least one step, onto the grid
    knob.mouseWheelMove (test::mouseAt (knob, { 24.0f, 24.0f }), wheel);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (knob.snapValue (0.62, juce::Slider::absoluteDrag), 0.5);
    EXPECT_DOUBLE_EQ (knob.snapValue (0.63, juce::Slider::absoluteDrag), 0.75);

    knob.setSteppedRange (0.0, 1.0, 0.0);   // continuous
    EXPECT_DOUBLE_EQ (knob.snapValue (0.63, juce::Slider::absoluteDrag), 0.63);
}
