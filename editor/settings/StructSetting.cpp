#include "editor/settings/StructSetting.h"

#include "platform/UntrustedXml.h"
#include "platform/UserFiles.h"

#include <algorithm>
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

StructSetting::StructSetting()
{
    resetToDefaults();
    std::copy (values, values + numSettings, valuesRead);
}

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
    std::copy (values, values + numSettings, valuesRead);
    keepFile = false;

    const auto file = getFile();
    if (file == juce::File() || ! file.exists())
        return -1;

    juce::MemoryBlock bytes;
    const bool read = UserFiles::readRegularFile (file, maxFileBytes, bytes) == UserFiles::ReadOutcome::read;
    const auto root = read ? UntrustedXml::parseUntrustedBytes (bytes, UntrustedXml::maxNestingDepth) : nullptr;
    const bool isSettings = root != nullptr && root->getTagName().equalsIgnoreCase ("ALLSETTINGS");
    keepFile = ! (read && (bytes.isEmpty() || isSettings));   // an empty file holds nothing to lose

    if (isSettings)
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
    std::copy (values, values + numSettings, valuesRead);
    return 1;
}

bool StructSetting::writeToFile()
{
    if (folder.isEmpty())
        return false;

    const auto file = getFile();
    if (file == juce::File())
        return false;

    const bool unchanged = std::equal (values, values + numSettings, valuesRead);
    if (keepFile && UserFiles::isRegularFile (file))
    {
        if (unchanged)
            return true;   // nothing to save, and the file holds what couldn't be read
        backupFile = UserFiles::backUp (file);
        if (backupFile == juce::File())
            return false;   // never written over without its copy
    }

    (void) UserFiles::resolveLinks (file).getParentDirectory().createDirectory();

    juce::XmlElement root ("ALLSETTINGS");
    for (int i = 0; i < numSettings; ++i)
    {
        auto* setting = root.createNewChildElement ("SETTING");
        setting->setAttribute ("ID", settingDescriptors[i].id);
        setting->setAttribute ("Value", juce::String (values[i]));
        setting->addTextElement (settingDescriptors[i].label);
    }

    const auto outcome = UserFiles::writeXml (root, file);
    if (outcome == UserFiles::WriteOutcome::written)
    {
        keepFile = false;
        std::copy (values, values + numSettings, valuesRead);
        return true;
    }
    // A read-only file left as the user made it loses nothing while it holds these values.
    return outcome == UserFiles::WriteOutcome::readOnly && unchanged;
}
