#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** Ctrl+Shift with the left button: the editor's gesture that copies the tooltip under the
        mouse (CContextCall). Other modifiers may be held as well. */
inline bool isTooltipCopyGesture (const juce::ModifierKeys& mods)
{
    return mods.isCtrlDown() && mods.isShiftDown() && mods.isLeftButtonDown();
}

/** A button that the tooltip copy gesture neither presses, toggles nor clicks: the press is
        swallowed together with the drag and the release that follow it, while the editor's
        listener still sees the press and copies the tooltip. Message thread only. */
template <typename ButtonType>
class IgnoresTooltipCopyClick : public ButtonType
{
public:
    IgnoresTooltipCopyClick() : ButtonType (juce::String()) {}

    void mouseDown (const juce::MouseEvent& e) override
    {
        swallowing = isTooltipCopyGesture (e.mods);
        if (! swallowing)
            ButtonType::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! swallowing)
            ButtonType::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (std::exchange (swallowing, false))
        {
            // The press gave the button the keyboard focus, and the framework, seeing the
            // mouse button held over it, drew it pressed: take that look back.
            this->setState (this->isMouseOver() ? juce::Button::buttonOver : juce::Button::buttonNormal);
            return;
        }
        ButtonType::mouseUp (e);
    }

private:
    bool swallowing = false;   // a swallowed press is in progress
};
}
