#pragma once

#include "platform/InstallRecord.h"
#include "plugin/PluginProcessor.h"

/*  The factory bank's files as the table describes them, written by the preset writer: each sound
    is the parameter state of a fresh processor with the table's settings, turned into a preset
    document (createPresetTree, then the sound's info) and written as every preset file is, under
    the name the naming rule gives it. The manifest beside them, "factory-bank.txt", is the bank's
    own install record: its edition and every file with its size and checksum. The bank's tool
    writes resources/factory/ with it; the tests write it again to see that nothing drifted.
*/
namespace factorysounds
{
inline constexpr const char* manifestName = "factory-bank.txt";

/** Writes every sound of the table into folder (which must hold none of them yet) with the preset
    manager of processor, a processor in its initial state. Empty on success, else what went wrong. */
juce::String writeSounds (DrelinAudioProcessor& processor, const juce::File& folder);

/** The file name a sound of the table is written under. */
juce::String fileNameOf (const juce::String& name, const juce::String& type);

/** The manifest of the sounds written into folder. */
platform::InstallRecord manifestOf (const juce::File& folder);
}
