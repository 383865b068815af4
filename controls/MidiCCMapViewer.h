#pragma once

#include "engine/midi/MidiCCLearnManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tarvelo
{
/** A read-only table of one instance's MIDI controller bindings: controller, parameter and the
        range's two ends, one line per binding, under a hint on how to change them. It takes a
        snapshot when built and doesn't follow later changes; the editor builds a fresh one each
        time it shows the map. Message thread only. */
class MidiCCMapViewer : public juce::Component
{
public:
    struct Row
    {
        int cc = 0;
        juce::String paramID;
        float min = 0.0f, max = 1.0f;
    };

    /** nameForParamID turns a parameter ID into the name shown; empty shows the IDs. */
    MidiCCMapViewer (const MidiCCLearnManager& manager,
                     std::function<juce::String (const juce::String&)> nameForParamID);
    ~MidiCCMapViewer() override;

    void paint (juce::Graphics&) override;

    static constexpr int viewWidth = 310, headerTop = 24, rowsTop = 42, rowHeight = 16;

private:
    void drawRow (juce::Graphics&, const Row&, int top, bool showNumber) const;
    static void drawRangeMark (juce::Graphics&, int top);

    std::function<juce::String (const juce::String&)> nameForParamID;
    std::vector<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCCMapViewer)
};
}
