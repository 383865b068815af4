#pragma once

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace test
{
/** Sets a parameter by row in its own units, as a host's automation would. */
inline void setPlain (DrelinAudioProcessor& p, int row, float plainValue)
{
    auto* param = p.apvts.getParameter (parameterTable[row].id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

/** Every parameter's value in its own units, by row: the whole sound. */
inline std::vector<float> plainValues (const DrelinAudioProcessor& p)
{
    std::vector<float> values;
    for (int row = 0; row < numParameters; ++row)
        values.push_back (p.getParameterValue (row));
    return values;
}

inline juce::MemoryBlock saveState (DrelinAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** The XML inside a saved state block. */
inline std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

inline juce::MemoryBlock wrapXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    auto xml = juce::parseXML (xmlText);
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}
}
