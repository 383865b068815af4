#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** A button drawn as a translucent panel with an optional picture and a centred caption (the
        randomizer buttons). The pressed state looks like the normal one. Message thread only. */
class PaintedButton : public juce::TextButton
{
public:
    explicit PaintedButton (const juce::String& caption, const juce::Image* picture = nullptr);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const juce::Image* picture = nullptr;   // not owned; may be null

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PaintedButton)
};
}
