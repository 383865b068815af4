#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace tarvelo
{
/** A parameter and the normalised value to give it. */
struct ParameterChange
{
    juce::RangedAudioParameter* parameter;
    float normalisedValue;
};

/** Sets each parameter, in order, as a host gesture, and records all of them as the one undo
    transaction name. The tree hands parameter changes to the undo manager only when it copies
    them into its state, so it first settles the changes made before (they can't slip into this
    step), then records these inside the transaction and closes it, so no later change joins it.
    With no undo manager, only the gestures. Message thread only. */
void applyAsOneUndoStep (juce::AudioProcessorValueTreeState& apvts, juce::UndoManager* undo, const juce::String& name,
                         const std::vector<ParameterChange>& changes);
}   // namespace tarvelo
