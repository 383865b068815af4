#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** A knob's caption: centred text that is never squeezed, never edited and never takes a
        click, so a click on it reaches whatever lies beneath. Message thread only. */
class NameDisplay : public juce::Label
{
public:
    explicit NameDisplay (const juce::String& text);
    ~NameDisplay() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameDisplay)
};
}
