#include "presets/FactoryBank.h"

#include "platform/InstallRecord.h"
#include "platform/UserFiles.h"

#if BRIVANE_HAS_FACTORY_BANK
#include "FactoryBankData.h"
#endif

namespace tarvelo::factorybank
{
namespace
{
    // Ours are a few kilobytes; a far bigger file under a factory name is the user's, and isn't read.
    constexpr juce::int64 maxPresetBytes = 1024 * 1024;

    std::optional<Bank>& startUpBankOverride()
    {
        static std::optional<Bank> bank;
        return bank;
    }

    /** What happens to one file of the bank, given what lies at its place and what the record says. */
    enum class Action
    {
        write,
        recordAsIs,   // already these bytes
        keep   // the user's
    };

    Action actionFor (const BankFile& file, const juce::File& target, const platform::InstallRecord::Entry* entry)
    {
        if (! target.exists())
            return entry != nullptr ? Action::keep   // installed once, then deleted by the user
                                    : Action::write;
        juce::MemoryBlock present;   // anything but a regular file within the limit is the user's
        if (UserFiles::readRegularFile (target, maxPresetBytes, present) != UserFiles::ReadOutcome::read)
            return Action::keep;
        if (present == file.data)
            return Action::recordAsIs;
        // Ours as an earlier edition wrote it: brought up to this one. Anything else is the user's.
        return entry != nullptr && entry->matches (present.getData(), present.getSize()) ? Action::write : Action::keep;
    }
}   // namespace

Bank embedded()
{
    Bank bank;
#if BRIVANE_HAS_FACTORY_BANK
    // The manifest is the bank's own record: its edition and every file with its size and checksum.
    int manifestSize = 0;
    const char* manifest = nullptr;
    for (int i = 0; i < FactoryBankData::namedResourceListSize; ++i)
        if (juce::String (FactoryBankData::originalFilenames[i]) == "factory-bank.txt")
            manifest = FactoryBankData::getNamedResource (FactoryBankData::namedResourceList[i], manifestSize);
    if (manifest == nullptr)
        return bank;

    const auto record = platform::InstallRecord::fromText (juce::String::fromUTF8 (manifest, manifestSize));
    for (const auto& entry : record.entries)
        for (int i = 0; i < FactoryBankData::namedResourceListSize; ++i)
        {
            if (juce::String (FactoryBankData::originalFilenames[i]) != entry.name)
                continue;
            int size = 0;
            const char* data = FactoryBankData::getNamedResource (FactoryBankData::namedResourceList[i], size);
            if (data != nullptr && entry.matches (data, (size_t) size))
                bank.files.push_back ({ entry.name, juce::MemoryBlock (data, (size_t) size) });
        }
    bank.edition = record.edition;
#endif
    return bank;
}

Result install (const juce::File& productFolder, const Bank& bank)
{
    Result result;
    if (productFolder.getFullPathName().isEmpty() || bank.files.empty())
        return result;

    const auto recordFile = productFolder.getChildFile (recordName);
    const auto record = platform::InstallRecord::read (recordFile);
    if (record.edition >= bank.edition)
    {
        result.upToDate = true;   // never again by the same edition, and never back to an older one
        return result;
    }

    const auto folder = productFolder.getChildFile (folderName);
    if (! folder.isDirectory())
        if (const auto created = folder.createDirectory(); created.failed())
        {
            result.problems.add ("Couldn't create " + folder.getFullPathName() + ": " + created.getErrorMessage());
            return result;
        }

    auto updated = record;
    for (const auto& file : bank.files)
    {
        const auto target = folder.getChildFile (file.name);
        switch (actionFor (file, target, record.find (file.name)))
        {
            case Action::keep: result.kept.add (file.name); break;
            case Action::recordAsIs: updated.set (file.name, file.data.getData(), file.data.getSize()); break;
            case Action::write:
                if (platform::writeFileAtomically (target, file.data.getData(), file.data.getSize()))
                {
                    updated.set (file.name, file.data.getData(), file.data.getSize());
                    result.written.add (file.name);
                }
                else
                    result.problems.add ("Couldn't write " + target.getFullPathName());
                break;
        }
    }

    // With a file missing the edition stays the old one, so that the next start tries again; the
    // files written are recorded all the same, so that they count as ours then.
    updated.edition = result.problems.isEmpty() ? bank.edition : record.edition;
    if (! updated.write (recordFile))
        result.problems.add ("Couldn't write " + recordFile.getFullPathName());
    return result;
}

Result installAtStartUp (const juce::File& productFolder)
{
    const auto& bank = startUpBankOverride();
    return install (productFolder, bank ? *bank : embedded());
}

void replaceStartUpBank (std::optional<Bank> bank) { startUpBankOverride() = std::move (bank); }
}
