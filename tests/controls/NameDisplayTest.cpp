/*
 * Checks that a caption lying over a knob leaves the mouse to the knob, and that the attached knob
 * drives its processor parameter.
 */
#include <gtest/gtest.h>

#include "controls/NameDisplay.h"
#include "controls/SliderKnob.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace tarvelo;

TEST (NameDisplay, ACaptionOverAKnobLetsTheClickReachTheKnob)
{
    DrelinAudioProcessor processor;
    juce::Component panel;
    SliderKnob knob;
    NameDisplay caption ("Start");
    // Declared after the processor and the knob, so it is destroyed before either of them.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.apvts, "ps1", knob);

    panel.setSize (100, 100);
    panel.setVisible (true);
    panel.addAndMakeVisible (knob);
    panel.addAndMakeVisible (caption);   // in front of the knob
    knob.setBounds (10, 10, 60, 60);
    caption.setBounds (10, 50, 60, 20);

    // (40, 60) lies inside both components, so the caption in front must refuse the hit.
    EXPECT_EQ (panel.getComponentAt (40, 60), &knob);
    EXPECT_FALSE (caption.isEditable());
    EXPECT_EQ (caption.getText(), "Start");
    EXPECT_EQ (caption.getMinimumHorizontalScale(), 1.0f);

    // The knob is the processor's parameter: moving one moves the other.
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_TRUE (knob.isScrollWheelEnabled());
    // Sent synchronously, so the parameter is up to date on the next line.
    knob.setValue (0.8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("ps1")->load(), 0.8f);
}
