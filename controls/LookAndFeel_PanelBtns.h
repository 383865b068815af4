#pragma once

#include "controls/MolvexLookAndFeel_V2.h"

namespace tarvelo
{
/** For some of the editor's panel buttons: flat, almost square faces and larger text. Every
        other operation is the second look-and-feel's. Message thread only. */
class LookAndFeel_PanelBtns : public MolvexLookAndFeel_V2
{
public:
    LookAndFeel_PanelBtns() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_PanelBtns)
};
}
