#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** A round indicator lamp whose brightness its owner sets from outside: black through dark
        red to orange. Takes no input; buffered to an image, so it repaints only after a change.
        Message thread only. */
class PassiveLed : public juce::Component
{
public:
    PassiveLed();
    ~PassiveLed() override;

    /** newLevel is clamped to 0..1; repaints on every call. */
    void setLevel (float newLevel);

    void paint (juce::Graphics&) override;

    juce::Colour getColour() const noexcept { return colour; }
    float getLevel() const noexcept { return level; }

private:
    juce::Colour colour { 0xff040480 };   // until the first setLevel
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PassiveLed)
};
}
