#pragma once

#include "controls/RightClickSafeSlider.h"

namespace tarvelo
{
/** A three-way blend: a 0..1 slider under a diagram of three triangular weight curves, with
        three level bars on the diagram's bottom line showing how much of each source the position
        gives (left, middle, right). Message thread only. */
class SliderBlend2 : public juce::Component
{
public:
    explicit SliderBlend2 (juce::String caption);
    ~SliderBlend2() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    RightClickSafeSlider slider;   // the owner attaches the parameter here

    /** The diagram's part above the slider. */
    juce::Rectangle<float> getTopArea() const noexcept { return topArea; }
    /** The width of the level bars, 0.02 of the control's. */
    float getBarWidth() const noexcept { return barWidth; }
    /** The three sources' weights as last painted: left, middle, right. */
    std::array<float, 3> getWeights() const noexcept { return { leftWeight, middleWeight, rightWeight }; }

private:
    juce::Rectangle<float> sliderArea, topArea;
    float leftWeight = 0.0f, middleWeight = 0.0f, rightWeight = 0.0f;   // as last painted
    float topRatio = 0.59f;
    float barWidth = 4.0f;
    juce::String caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderBlend2)
};

/** The layout SliderBlend2 and CustomHorizontalSlider share: top part, slider part, and the
        slider reaching 4 pixels up into the top part. */
void layOutCaptionedSlider (juce::Component& owner, juce::Slider& slider, float topRatio,
                            juce::Rectangle<float>& topArea, juce::Rectangle<float>& sliderArea);
}
