#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** An effect panel's on/off switch: a triangle in the panel's top-left corner with the
        effect's name on it; clicking toggles it. Message thread only. */
class SwitchOnOff : public juce::TextButton
{
public:
    explicit SwitchOnOff (const juce::String& name = {});
    ~SwitchOnOff() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchOnOff)
};
}
