#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  Finding and reading preset files without trusting them. A preset folder may hold anything:
    files from other machines, links, pipes, broken or hostile documents. Nothing here writes.
*/
namespace tarvelo
{
/** ".xml" in any case: folders made on other systems have names like "Pad.XML". */
bool hasPresetExtension (const juce::File& file);

/** Every preset file below folder, in all subfolders, in natural path order ignoring case
    ("Preset 9" before "Preset 10"). Linked folders are followed, but each folder is read once,
    so a link cycle can't make the walk endless or list a file twice. */
juce::Array<juce::File> findPresetFiles (const juce::File& folder);

/** The parsed document of a preset file, or null with the reason in problem. Refuses what isn't
    a regular file (a pipe would block), is empty or larger than a preset can be, declares a
    document type (entities could expand without end) or nests too deeply for the parser;
    text that isn't UTF-8 is read as Latin-1; text between elements is dropped. */
std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file, juce::String& problem);
}
