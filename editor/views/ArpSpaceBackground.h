#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The curved, mirrored shape behind the arpeggiator area. Both themes' pictures are drawn
        once, and paint stretches the one of the theme in force. Takes no clicks.
        Message thread only. */
class ArpSpaceBackground : public juce::Component
{
public:
    ArpSpaceBackground();

    /** Draws both pictures for area (they replace earlier ones), then leaves the shared
            theme colours at the dark theme. */
    void renderBackground (juce::Rectangle<int> area);

    void paint (juce::Graphics&) override;

    /** The cached picture of either theme. */
    const juce::Image& getPicture (bool dark) const noexcept { return dark ? darkPicture : lightPicture; }

    /** The outline for area: one curved half and its mirror image. */
    static juce::Path makeOutline (juce::Rectangle<float> area);

private:
    juce::Image darkPicture, lightPicture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpSpaceBackground)
};
}
