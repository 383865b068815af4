#include "editor/settings/StructSetting.h"

#include "platform/UntrustedXml.h"

#include <limits>
#include <optional>

namespace
{
// The file holds eight short elements; anything far bigger is not ours and isn't read whole.
constexpr juce::int64 maxFileBytes = 64 * 1024;

bool isAsciiDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

/** The leading decimal number of text (spaces, an optional sign, ASCII digits), kept far beyond
    every setting's range when it is longer; nothing when there are no digits. */
std::optional<juce::int64> leadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (p.getAndAdvance() == '-');

    if (! isAsciiDigit (*p))
        return std::nullopt;

    constexpr auto limit = std::numeric_limits<juce::int64>::max() / 10 - 1;
    juce::int64 value = 0;
    while (isAsciiDigit (*p))
    {
        if (value < limit)
            value = value * 10 + (p.getAndAdvance() - '0');
        else
            ++p;   // far outside every range already
    }
    return negative ? -value : value;
}
}   // namespace

StructSetting::StructSetting() { resetToDefaults(); }

void StructSetting::resetToDefaults()
{
    for (int i = 0; i < numSettings; ++i)
        values[i] = settingDescriptors[i].defaultValue;
}

juce::File StructSetting::getFile() const
{
    const auto path = folder + "Settings.xml";
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

int StructSetting::valueFromText (int index, const juce::String& text)
{
    jassert (index >= 0 && index < numSettings);
    const auto& d = settingDescriptors[index];
    const auto number = leadingNumber (text);
    if (! number.has_value())
        return d.defaultValue;
    if (index == SettingIndex::glb_wsz)
        return (int) juce::jlimit ((juce::int64) d.min, (juce::int64) d.max, *number);
    return *number >= d.min && *number <= d.max ? (int) *number : d.defaultValue;
}

int StructSetting::readFromFile()
{
    if (folder.isEmpty())
        return 0;

    resetToDefaults();

    const auto file = getFile();
    if (file == juce::File() || ! file.exists())
        return -1;

    const auto root = UntrustedXml::parseUntrustedFile (file, maxFileBytes, UntrustedXml::maxNestingDepth);
    if (root != nullptr && root->getTagName().equalsIgnoreCase ("ALLSETTINGS"))
    {
        for (auto* setting : root->getChildIterator())
        {
            if (! setting->getTagName().equalsIgnoreCase ("SETTING"))
                continue;
            const auto id = setting->getStringAttribute ("ID");
            for (int i = 0; i < numSettings; ++i)
                if (id == settingDescriptors[i].id)   // IDs compare exactly
                {
                    values[i] = valueFromText (i, setting->getStringAttribute ("Value"));
                    break;
                }
        }
    }
    return 1;
}

bool StructSetting::writeToFile() const
{
    if (folder.isEmpty())
        return false;

    const auto file = getFile();
    if (file == juce::File())
        return false;
    if (file.exists() && ! file.existsAsFile())
        return false;   // a folder of the user's where the file should be: don't replace it
    if (! file.exists())
        (void) file.create();

    juce::XmlElement root ("ALLSETTINGS");
    for (int i = 0; i < numSettings; ++i)
    {
        auto* setting = root.createNewChildElement ("SETTING");
        setting->setAttribute ("ID", settingDescriptors[i].id);
        setting->setAttribute ("Value", juce::String (values[i]));
        setting->addTextElement (settingDescriptors[i].label);
    }
    return root.writeTo (file, {});
}
