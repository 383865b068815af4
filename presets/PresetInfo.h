#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace tarvelo
{
/** A preset's metadata: kept in the PROGRAM element (NAME, AUTHOR, TYPE) and the NOTES element (TEXT). */
struct PresetInfo
{
    juce::String name;
    juce::String author;
    juce::String type;
    juce::String notes;

    /** Reads the info from a state tree's PROGRAM and NOTES children (types compared exactly).
        No PROGRAM, or a PROGRAM without NAME, gives the name "[init]". */
    static PresetInfo fromValueTree (const juce::ValueTree& state);

    /** The same rules on a parsed document, whose tags are compared ignoring case. */
    static PresetInfo fromXml (const juce::XmlElement& document);

    /** Writes the info into tree (whose data the caller shares): PROGRAM moved to the front,
        NAME, TYPE, AUTHOR set, NOTES TEXT set; both created when missing. Returns tree. */
    juce::ValueTree writeTo (juce::ValueTree tree) const;

    /** The types of the two elements that hold it: "PROGRAM" and "NOTES". */
    static const juce::Identifier programType, notesType;
};

/** "[init]": the name of a state that no preset has named. */
extern const juce::String unnamedPresetName;
}
