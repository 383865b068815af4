#include "presets/Preset.h"

namespace tarvelo
{
Preset::Preset (const juce::XmlElement& documentToCopy, const juce::String& path)
    : document (documentToCopy), info (PresetInfo::fromXml (documentToCopy)), file (path)
{
}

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
    return file != juce::File() && document.writeTo (file, juce::XmlElement::TextFormat());
}
}
