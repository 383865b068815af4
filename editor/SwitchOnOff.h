#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
    /** The on/off switch of the effect panels: a triangle in the corner with its caption over it,
        lit while on, brighter while pressed or pointed at. Message thread only. */
    class SwitchOnOff : public juce::TextButton
    {
    public:
        explicit SwitchOnOff (const juce::String& caption = {});

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchOnOff)
    };
}
