#pragma once

#include "controls/RightClickSafeSlider.h"

namespace tarvelo
{
/** A slider drawn as a flat panel showing its value text, changed by horizontal dragging
        with the left button (velocity-sensitive); a right click opens a small red text field
        below it, in the parent, in which a value can be typed. Message thread only. */
class SliderPanel : public RightClickSafeSlider
{
public:
    SliderPanel();
    ~SliderPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The value as last painted or typed. */
    float getDisplayValue() const noexcept { return displayValue; }

private:
    float displayValue = 0.0f;   // the value as last painted or typed
    juce::Label editLabel { "textEdit", {} };   // lives in the parent while shown

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderPanel)
};
}
