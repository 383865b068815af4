#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The trapezoid behind the filter controls, in the window colour of the theme in force
        (its top edge 18 pixels shorter at each end). Message thread only. */
class FilterFrame : public juce::Component
{
public:
    FilterFrame();

    void paint (juce::Graphics&) override;

    static constexpr float slant = 18.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFrame)
};
}
