#pragma once

#include "controls/RightClickSafeSlider.h"

namespace tarvelo
{
/** The noise envelope's shape: one 0..1 slider choosing an attack ramp (left half), no
        envelope (the centre) or a decay ramp (right half), drawn above the slider with its name,
        and a small red "x" that puts the slider back to the centre.

        font belongs to the creator, which must outlive the control. Message thread only. */
class SliderAHD : public juce::Component, private juce::ComponentListener
{
public:
    SliderAHD (juce::String caption, juce::Font& font);
    ~SliderAHD() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    RightClickSafeSlider slider;   // the owner attaches the parameter here

private:
    juce::Rectangle<float> sliderArea;
    juce::TextButton resetButton { "x" };
    float topRatio = 0.46f;
    float margin = 4.0f;
    juce::String caption;
    juce::Font& font;   // caption, and at height 9 the slider's text box

    /** The slider re-creates its text box whenever its style, a colour or the look-and-feel
            changes, and a new box comes with the look-and-feel's font: so the small font is set
            again after each re-creation, not just once before it. */
    void componentChildrenChanged (juce::Component&) override;
    void applyTextBoxFont();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderAHD)
};
}
