#pragma once

#include "presets/PresetInfo.h"

namespace tarvelo
{
/** One preset file in memory: its parsed, normalised document, the info read from it and its path. */
class Preset
{
public:
    /** Copies the document and reads its info; path is "" for a preset that has no file. */
    Preset (const juce::XmlElement& document, const juce::String& path);

    /** Replaces the info, writes it into the document and rewrites the file at once.
        The document in memory changes in any case; false when the file could not be written
        (a preset without a path writes nothing and succeeds). */
    [[nodiscard]] bool writeInfo (const PresetInfo& newInfo);

    juce::XmlElement document;
    PresetInfo info;
    juce::String file;

    JUCE_DECLARE_NON_COPYABLE (Preset)
};

/** Writes a preset document as every preset file is written: XML declaration, CR LF line ends,
    wrapped at 60 columns, through a temporary file that then replaces the target (or the file a
    symlink points to). A read-only file is left alone: false. */
[[nodiscard]] bool writePresetFile (const juce::XmlElement& document, const juce::File& file);
}
