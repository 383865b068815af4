#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The background of the editor's top section: a gradient band, four section columns with
        their titles written upwards, and the "WARP engine" box with its arrow. Takes no clicks.
        Message thread only. */
class TopSpaceBackground : public juce::Component
{
public:
    TopSpaceBackground();

    void paint (juce::Graphics&) override;

    static constexpr const char* columnTitles[4] = { "main pitch", "oscillators", "filters", "envelope" };
    static constexpr int columnWidth = 197, columnStep = 201, titleLength = 84, titleHeight = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopSpaceBackground)
};
}
