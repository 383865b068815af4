#include <gtest/gtest.h>

#include "controls/CustomHorizontalSlider.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using tarvelo::CustomHorizontalSlider;

TEST (CustomHorizontalSlider, EmptyCaptionShowsTheBoundValueInMilliseconds)
{
    DrelinAudioProcessor processor;
    CustomHorizontalSlider timeSlider ({}), beating ("Beating");
    juce::AudioProcessorValueTreeState::SliderAttachment a (processor.apvts, "vibatck", timeSlider.slider),
        b (processor.apvts, "oscfix", beating.slider);
    timeSlider.setSize (120, 40);
    beating.setSize (120, 40);

    test::Canvas canvas (120, 40);
    auto* param = processor.apvts.getParameter ("vibatck");
    param->setValueNotifyingHost (param->convertTo0to1 (250.0f));
    timeSlider.paintEntireComponent (canvas.g, false);
    EXPECT_EQ (timeSlider.caption, juce::String (250.0) + " ms");

    CustomHorizontalSlider unbound ({});
    unbound.setSize (120, 40);
    unbound.slider.setRange (0.0, 100.0, 0.0);
    unbound.slider.setValue (12.5);
    unbound.paintEntireComponent (canvas.g, false);
    EXPECT_EQ (unbound.caption, "12.5 ms");

    beating.slider.setValue (0.004);
    beating.paintEntireComponent (canvas.g, false);
    EXPECT_EQ (beating.caption, "Beating");
}
