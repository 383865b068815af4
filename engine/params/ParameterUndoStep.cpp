/*
 * Applies a list of parameter changes between two undo transactions, so that one undo reverts them
 * together.
 */
#include "engine/params/ParameterUndoStep.h"

namespace tarvelo
{
void applyAsOneUndoStep (juce::AudioProcessorValueTreeState& apvts, juce::UndoManager* undo, const juce::String& name,
                         const std::vector<ParameterChange>& changes)
{
    if (undo != nullptr)
    {
        apvts.copyState();
        undo->beginNewTransaction (name);
    }
    for (const auto& change : changes)
    {
        change.parameter->beginChangeGesture();
        change.parameter->setValueNotifyingHost (change.normalisedValue);
        change.parameter->endChangeGesture();
    }
    if (undo != nullptr)
    {
        // Must come before the unnamed transaction begins, or the new values would be recorded
        // there instead.
        apvts.copyState();
        undo->beginNewTransaction();
    }
}
}   // namespace tarvelo
