// Fuzz target: any bytes as the editor's settings file. Reading it must not crash or change it;
// every value read lies inside its setting's range (the window width inside 600 ... 1920); what
// is written back reads back as the same values. A changed setting is saved too, and when that
// replaces a file that wasn't read whole, the backup made first holds the input byte for byte;
// nothing else is left in the folder.
#include "editor/settings/StructSetting.h"
#include "fuzz/support/FuzzSupport.h"

namespace
{
struct FuzzTarget
{
    const juce::File folder = fuzz::freshFolder ("settings");
    const juce::File file = folder.getChildFile ("Brivane_SynthSettings.xml");
    const juce::String prefix = folder.getChildFile ("Brivane_Synth").getFullPathName();
};

void checkRanges (const StructSetting& s)
{
    for (int i = 0; i < numSettings; ++i)
        if (s.values[i] < settingDescriptors[i].min || s.values[i] > settingDescriptors[i].max)
            fuzz::fail (juce::String (settingDescriptors[i].id) + " read as " + juce::String (s.values[i]));
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& target = fuzz::theTarget<FuzzTarget>();
    const auto before = fuzz::writeInput (target.file, data, size);

    StructSetting settings;
    settings.folder = target.prefix;
    const int result = settings.readFromFile();
    if (result != (target.file.exists() ? 1 : -1))   // an empty input leaves no file
        fuzz::fail ("readFromFile gave " + juce::String (result));
    fuzz::checkUnchanged (before, fuzz::snapshot (target.folder), "by reading");
    checkRanges (settings);

    if (! settings.writeToFile())
        fuzz::fail ("the settings couldn't be written back");
    StructSetting again;
    again.folder = target.prefix;
    again.readFromFile();
    for (int i = 0; i < numSettings; ++i)
        if (again.values[i] != settings.values[i])
            fuzz::fail (juce::String (settingDescriptors[i].id) + " didn't survive writing and reading");

    auto& width = settings.values[SettingIndex::glb_wsz];
    width = width == 900 ? 901 : 900;
    if (! settings.writeToFile())
        fuzz::fail ("a changed setting couldn't be saved");
    again.readFromFile();
    if (again.values[SettingIndex::glb_wsz] != width)
        fuzz::fail ("the changed width didn't survive writing and reading");

    const auto backup = settings.getBackupFile();
    const auto after = fuzz::snapshot (target.folder);
    if (backup != juce::File())
    {
        const auto kept = after.find (backup.getFullPathName());
        const auto input = before.find (target.file.getFullPathName());
        if (kept == after.end() || input == before.end() || kept->second != input->second)
            fuzz::fail ("the backup doesn't hold the file as it was");
    }
    if (after.size() != (backup != juce::File() ? 2u : 1u))
        fuzz::fail ("the folder holds " + juce::String ((int) after.size()) + " files after saving");
    return 0;
}
