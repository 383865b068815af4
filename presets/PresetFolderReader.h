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

/** How many folders deep below the preset folder presets are looked for. */
constexpr int maxFolderDepth = 32;

/** Every preset file below folder, in all subfolders, in natural path order ignoring case
    ("Preset 9" before "Preset 10"). Linked folders are followed, but each folder is read once,
    so a link cycle can't make the walk endless. A file reached in several ways (a symlink, a hard
    link, a bind mount: one device and inode) is listed once, by a path that goes through no link
    when it has one. What the walk can't list goes into problems, one line each with the reason: a
    file or folder whose name isn't valid UTF-8 (shown with U+FFFD for the bytes that aren't), a
    folder deeper than maxFolderDepth, a folder that can't be read. */
juce::Array<juce::File> findPresetFiles (const juce::File& folder, juce::StringArray* problems = nullptr);

/** The parsed document of a preset file, or null with the reason in problem. Never blocks:
    refuses what isn't a regular file (a pipe would block), is empty or larger than a preset can be, declares a
    document type (entities could expand without end) or nests too deeply for the parser;
    text that isn't UTF-8 is read as Latin-1; text between elements is dropped. */
std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file, juce::String& problem);
}
