#pragma once

#include "editor/ProcessorServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The master strip's output meter: a rounded lamp running from dim green through yellow to red
    with the output level, the level in decibels written on it. Every 20 ms it takes the level the
    audio thread publishes and lets it fall back no faster than its own ballistics allow; it
    repaints only when its text or colour changed.
    Message thread only. */
class ledVUMeterComponent : public juce::Component, public juce::Timer
{
public:
    explicit ledVUMeterComponent (ProcessorServices& processor);
    ~ledVUMeterComponent() override;

    /** Takes a new input level (linear, clamped to 0..1): the shown level rises to it at once and
        otherwise falls by 0.0025 per call down to 0.81, then by the factor 0.82 per call; the text
        and the colour follow. */
    void setLevel (float input);

    void paint (juce::Graphics&) override;

    /** What the meter shows: its level (linear, 0 ... 1), the colour of its bar and its text. */
    float getLevel() const noexcept { return level; }
    juce::Colour getColour() const noexcept { return colour; }
    const juce::String& getText() const noexcept { return text; }

    static constexpr int timerPeriodMs = 20;

private:
    float level = 0.0f;   // linear amplitude 0..1
    juce::Colour colour { 0xff040480 };
    juce::String text;

private:
    void timerCallback() override;

    ProcessorServices* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ledVUMeterComponent)
};
