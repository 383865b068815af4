#pragma once

#include "Brain/Brain.h"
#include "engine/midi/MidiCCLearnManager.h"
#include "platform/MtsEsp.h"
#include "platform/ScopedMessageBox.h"
#include "presets/PresetManager.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/*  What the editor uses of the processor: its parameter tree and undo manager, the preset and
    generator models, the learn manager, the keyboard state, the data folder and the values the
    audio thread publishes for display.

    The processor builds one over its own members and hands it to its editor, so the editor's parts
    know the processor only through this record and never include the processor's header. Every
    field refers to a member of the processor, which outlives every editor. The published values
    are written by the audio thread; the editor only polls them, except internalBpm (the tempo entry
    swaps it) and scaleRoot (the microtuning panel stores it).

    editorClosingMessageBox holds a box that a closing editor leaves up (the settings file could
    not be written): the processor keeps it, so that it stays up after the editor is gone but
    never outlives the processor and the code that draws it.
*/
struct ProcessorServices
{
    juce::AudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& apvts;
    juce::UndoManager& undoManager;
    tarvelo::PresetManager& presetManager;
    tarvelo::Brain& brain;
    juce::ValueTree& filterTreeState;   // a restore puts a new tree here: read it when it is needed
    const juce::String& dataFolder;   // the product data folder's full path, no trailing separator
    juce::MidiKeyboardState& keyboardState;
    tarvelo::MidiCCLearnManager& midiCCLearnManager;

    std::atomic<float>& internalBpm;
    const std::atomic<float>& displayBpm;
    const std::atomic<bool>& hostSynced;
    const std::atomic<float>& lfoValue;
    const std::atomic<float>& modEnvelopeValue;
    const std::atomic<float>& meterLevel;
    MTSClient* const& mtsClient;   // null means no client
    std::atomic<int>& scaleRoot;
    platform::ScopedMessageBox& editorClosingMessageBox;
};
