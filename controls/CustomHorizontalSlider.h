#pragma once

#include "controls/RightClickSafeSlider.h"

namespace tarvelo
{
/** A horizontal slider with a text above it: a fixed caption, or, when made with an empty
        caption, the slider's value followed by " ms". Message thread only. */
class CustomHorizontalSlider : public juce::Component
{
public:
    explicit CustomHorizontalSlider (juce::String caption);
    ~CustomHorizontalSlider() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    RightClickSafeSlider slider;   // the owner attaches the parameter here
    juce::String caption;   // rewritten by every paint when showsValue
    juce::Rectangle<float> topArea;   // the caption's part, above the slider

private:
    juce::Rectangle<float> sliderArea;
    float topRatio = 0.59f;
    float fontHeight = 12.0f;
    bool showsValue = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomHorizontalSlider)
};
}
