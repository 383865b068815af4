/*
 * Configures a label as a passive caption, entirely in its constructor.
 */
#include "controls/NameDisplay.h"

namespace tarvelo
{
NameDisplay::NameDisplay (const juce::String& text) : juce::Label ({}, text)
{
    setJustificationType (juce::Justification::centred);
    setMinimumHorizontalScale (1.0f);
    // Skips clipping, so painting must keep within the bounds itself.
    setPaintingIsUnclipped (true);
    setEditable (false, false, false);
    setInterceptsMouseClicks (false, false);
}

NameDisplay::~NameDisplay() = default;
}
