#include "presets/Preset.h"

#include "platform/UserFiles.h"

namespace tarvelo
{
Preset::Preset (const juce::XmlElement& documentToCopy, const juce::String& path)
    : document (documentToCopy), info (PresetInfo::fromXml (documentToCopy)), file (path)
{}

bool Preset::writeInfo (const PresetInfo& newInfo)
{
    info = newInfo;
    auto xml = info.writeTo (juce::ValueTree::fromXml (document)).createXml();
    if (xml == nullptr)
        return false;

    document = *xml;
    return file.isEmpty() || writePresetFile (document, juce::File (file));
}

bool writePresetFile (const juce::XmlElement& document, const juce::File& file)
{
    // Through a temporary file with a short hidden name that no scan reads (the longest preset
    // names leave no room for a longer one), to where a symlink points.
    return UserFiles::writeXml (document, file) == UserFiles::WriteOutcome::written;
}
}
