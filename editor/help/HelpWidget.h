#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The small "?" button that carries a help text as its tooltip; pointing at it is all it is
        for. Message thread only. */
class HelpWidget : public juce::TextButton
{
public:
    HelpWidget();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpWidget)
};
}
