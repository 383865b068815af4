#include "controls/RightClickSafeSlider.h"

namespace tarvelo
{
RightClickSafeSlider::RightClickSafeSlider() = default;
RightClickSafeSlider::~RightClickSafeSlider() = default;

// A release carries the buttons held before it, so a right release is recognised like its press.
void RightClickSafeSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseDown (e);
}

void RightClickSafeSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseDrag (e);
}

void RightClickSafeSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseUp (e);
}

void RightClickSafeSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseDoubleClick (e);
}
}
