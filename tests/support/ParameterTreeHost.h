#pragma once

#include "engine/params/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace test
{
/** A processor that does nothing but hold a parameter tree of the layout given: for code that
    binds to parameters by ID, tested without the instrument. */
class ParameterTreeHost : public juce::AudioProcessor
{
public:
    explicit ParameterTreeHost (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : apvts (*this, nullptr, "Brivane_Synth", std::move (layout))
    {}

    const juce::String getName() const override { return "parameter tree"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};

/** One parameter per row of the parameter table: its ID, name, range and default, without the
    instrument's skews and value texts. */
inline juce::AudioProcessorValueTreeState::ParameterLayout parameterTableLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& p : parameterTable)
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { p.id, 1 }, p.name, juce::NormalisableRange<float> (p.min, p.max, p.interval),
            p.defaultValue));
    return layout;
}

/** A parameter tree of the parameter table's parameters. */
struct ParameterTableHost : ParameterTreeHost
{
    ParameterTableHost() : ParameterTreeHost (parameterTableLayout()) {}
};
}
