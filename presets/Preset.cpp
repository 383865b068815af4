#include "presets/Preset.h"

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
    if (file == juce::File())
        return false;

    // XmlElement::writeTo (File) names its temporary file after the target plus 13 characters,
    // which the longest preset names can't take; a short hidden name that no scan reads instead.
    juce::TemporaryFile temporary (file,
                                   file.getParentDirectory().getNonexistentChildFile (".preset-save", ".tmp", false));
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;
        document.writeTo (out, juce::XmlElement::TextFormat());
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
}
