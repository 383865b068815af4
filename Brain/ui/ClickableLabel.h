#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvelo
{
/** A label that answers a press: a right-button press calls onRightClick, any other press onClick.
    Message thread only. */
class ClickableLabel : public juce::Label
{
public:
    using juce::Label::Label;

    void mouseDown (const juce::MouseEvent&) override;

    std::function<void()> onRightClick = [] {};
    std::function<void()> onClick = [] {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickableLabel)
};
}
