#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The key-tracking gain curve: the gain that "kbhz2" (corner frequency), "kbgain" (gain at the
    corner) and "kbEndingSp" (slope above it) give across 12 Hz to 4000 Hz on a logarithmic axis,
    with octave lines and a mark at middle C. It reads the three values at every paint.

    A change of one of them may be reported on the audio thread (host automation); there the view
    only sets a flag, which a timer on the message thread turns into a repaint. */
class KeyTrackCurveView : public juce::Component,
                          private juce::AudioProcessorValueTreeState::Listener,
                          public juce::Timer
{
public:
    /** Listens to the three parameters of tree; without a tree it draws the curve of 400 Hz,
        gain 0.5 and slope 1. */
    explicit KeyTrackCurveView (juce::AudioProcessorValueTreeState* tree);
    ~KeyTrackCurveView() override;

    void paint (juce::Graphics&) override;

    /** True while a change reported off the message thread waits for its repaint. */
    bool isRepaintPending() const noexcept { return repaintPending.load(); }

    static constexpr int repaintPollMs = 40;

private:
    const juce::String cornerId { "kbhz2" }, gainId { "kbgain" }, slopeId { "kbEndingSp" };

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;

    juce::AudioProcessorValueTreeState* tree;
    std::atomic<bool> repaintPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyTrackCurveView)
};
