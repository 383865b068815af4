/*
 * Turns each sound of the table into a preset file, then builds the install record of those files.
 * writeSounds lays a sound's settings over a copy of the processor's current state and saves it;
 * manifestOf reads the files back from disk, so it runs after writeSounds on the same folder. Both
 * take their names from fileNameOf, which keeps the record and the files in step.
 */
#include "resources/factory/FactoryBankWriter.h"

#include "resources/factory/FactoryBankTable.h"

namespace factorysounds
{
juce::String fileNameOf (const juce::String& name, const juce::String& type)
{
    return tarvelo::makePresetFileName (name, type) + ".xml";
}

juce::String writeSounds (DrelinAudioProcessor& processor, const juce::File& folder)
{
    const auto defaults = processor.apvts.copyState();
    for (const auto& sound : all())
    {
        // A deep copy for each sound: plain assignment of a ValueTree shares its nodes, so one
        // sound's settings would show up in the next.
        auto state = defaults.createCopy();
        for (const auto& setting : sound.settings)
        {
            auto* param = processor.apvts.getParameter (setting.id);
            auto child = state.getChildWithProperty ("id", juce::String (setting.id));
            if (param == nullptr || ! child.isValid())
                return juce::String (sound.name) + ": no parameter " + setting.id;
            // Only values the parameter can hold: what is written is what loads.
            const auto& range = param->getNormalisableRange();
            const auto value = (float) setting.value;
            if (value < range.start || value > range.end || std::abs (range.snapToLegalValue (value) - value) > 1e-6f)
                return juce::String (sound.name) + ": " + setting.id + " can't be " + juce::String (setting.value);
            child.setProperty ("value", setting.value, nullptr);
        }

        const tarvelo::PresetInfo info { sound.name, author, sound.type, sound.notes };
        const auto file = folder.getChildFile (fileNameOf (info.name, info.type));
        // Two sounds that map to one file name meet here, because the first is already written. A
        // file left from an earlier run stops the writing as well.
        if (file.exists())
            return juce::String (sound.name) + ": its file name is taken by another sound";
        const auto xml = info.writeTo (processor.presetManager.createPresetTree (state)).createXml();
        if (xml == nullptr || ! tarvelo::writePresetFile (*xml, file))
            return "couldn't write " + file.getFullPathName();
    }
    return {};
}

platform::InstallRecord manifestOf (const juce::File& folder)
{
    platform::InstallRecord manifest;
    manifest.edition = edition;
    for (const auto& sound : all())
    {
        const auto name = fileNameOf (sound.name, sound.type);
        juce::MemoryBlock data;
        folder.getChildFile (name).loadFileAsData (data);
        manifest.set (name, data.getData(), data.getSize());
    }
    return manifest;
}
}
