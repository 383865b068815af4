#pragma once

#include "engine/dsp/Rand15.h"
#include "engine/modulation/LFO.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace tarvelo
{
/** A preview of the global LFO: an LFO of its own, run offline over a few cycles with the
        current shape ("lfowave") and slope ("lfoslewrate"), drawn as a curve. Its random shape
        draws from a generator of its own, never from the one the voices' LFOs share.
        Message thread only. */
class CLFODisplay : public juce::Component
{
public:
    CLFODisplay();
    ~CLFODisplay() override;

    /** Follows "lfowave" and "lfoslewrate" of tree (those it holds); the preview is built
            before this returns. Replaces any earlier attachments. */
    void attachToParameters (juce::AudioProcessorValueTreeState& tree);

    /** Runs the LFO over the width: pointsPerPixel points per pixel plus 4, 32 pixels a cycle. */
    void rebuildShape();

    void paint (juce::Graphics&) override;
    void resized() override;

    std::vector<float> points;
    const float pointsPerPixel = 4.0f;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> attachments;
    float slope = 0.0f;   // "lfoslewrate", 0..1
    int shape = 0;   // the LFO's waveform number: "lfowave" x 4, truncated
    bool shapeValid = true;   // what the LFO said of shape

private:
    Rand15 randomGenerator { 1 };
    LFO lfo { 44100.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CLFODisplay)
};
}
