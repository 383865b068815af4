#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The browser's check box: a tick box and its text in the panel font. Message thread only. */
class PresetsToggleButton : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    /** The text's font height for a button of this height, and the tick box's size for that font. */
    static float fontHeightFor (int buttonHeight);
    static float tickSizeFor (float fontHeight) { return fontHeight * 1.1f; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
}
