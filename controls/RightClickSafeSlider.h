#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** A slider that only the left button, the wheel and the keys move. Right-button presses,
        drags, releases and double clicks belong to the menus listening to it (the MIDI learn
        menu): JUCE's slider handles a press before its listeners see it, and a linear slider
        would jump to the pointer and start a host gesture before the menu opened. Message
        thread only. */
class RightClickSafeSlider : public juce::Slider
{
public:
    RightClickSafeSlider();
    ~RightClickSafeSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightClickSafeSlider)
};
}
