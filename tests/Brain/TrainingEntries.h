#pragma once

#include "Brain/BrainDatabase.h"

namespace test
{
/** A training entry written out in one line. */
inline tarvelo::TrainingEntry entry (const juce::String& name, const juce::String& tag, int quality,
                                     std::vector<float> params)
{
    tarvelo::TrainingEntry e;
    e.name = name;
    e.tag = tag;
    e.quality = quality;
    e.params = std::move (params);
    return e;
}

/** An unnamed one. */
inline tarvelo::TrainingEntry entry (const juce::String& tag, int quality, std::vector<float> params)
{
    return entry ({}, tag, quality, std::move (params));
}
}
