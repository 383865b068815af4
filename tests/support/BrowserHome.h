#pragma once

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace test
{
/** One preset file to write: its path below the preset folder and what it holds. */
struct PresetFile
{
    juce::String path, name, type, author, notes;
    float start = 0.25f;   // the value of "ps1"
};

/** A home folder of the test's own, holding the processor's preset folder with these files: a
    processor made while it lives scans them (and selects "Brivane Space" when one has that name). */
struct BrowserHome
{
    explicit BrowserHome (std::initializer_list<PresetFile> files)
    {
        for (const auto& f : files)
            write (f);
    }

    juce::File write (const PresetFile& f) const
    {
        juce::XmlElement root ("Brivane_Synth");
        auto* program = root.createNewChildElement ("PROGRAM");
        program->setAttribute ("NAME", f.name);
        program->setAttribute ("TYPE", f.type);
        program->setAttribute ("AUTHOR", f.author);
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", "ps1");
        param->setAttribute ("value", f.start);
        root.createNewChildElement ("NOTES")->setAttribute ("TEXT", f.notes);
        const auto file = presets.getChildFile (f.path);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (root.writeTo (file));
        return file;
    }

    /** Every file below the preset folder with its bytes. */
    std::map<juce::String, std::string> files() const
    {
        std::map<juce::String, std::string> all;
        for (const auto& f : presets.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
            if (f.existsAsFile())
            {
                juce::MemoryBlock data;
                f.loadFileAsData (data);
                all[f.getRelativePathFrom (presets)] = std::string ((const char*) data.getData(), data.getSize());
            }
        return all;
    }

    juce::XmlElement* program (const juce::String& relativePath)
    {
        parsed = juce::parseXML (presets.getChildFile (relativePath));
        return parsed != nullptr ? parsed->getChildByName ("PROGRAM") : nullptr;
    }

    TempFolder temp;
    ScopedHome home { temp.folder };
    const juce::File presets = temp.folder.getChildFile (".config/Tarvelo Data/Brivane_Synth");
    std::unique_ptr<juce::XmlElement> parsed;
};
}   // namespace test
