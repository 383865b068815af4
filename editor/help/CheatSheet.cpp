#include "editor/help/CheatSheet.h"

#include "platform/Platform.h"
#include "platform/UserFiles.h"

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

#include <cstring>

namespace cheatsheet
{
namespace
{
    constexpr const char* editionMarker = "BrivaneCheatSheetEdition ";

    // Ours is well under a megabyte; a far bigger file there is the user's, and isn't read whole.
    constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

    juce::uint64 checksum (const void* data, size_t numBytes)
    {
        // FNV-1a: enough to tell whether the file is the one we wrote.
        juce::uint64 h = 14695981039346656037ull;
        auto* bytes = static_cast<const juce::uint8*> (data);
        for (size_t i = 0; i < numBytes; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }

    struct Record
    {
        int edition = 0;
        juce::int64 size = -1;
        juce::uint64 sum = 0;

        juce::String toText() const
        {
            return "edition " + juce::String (edition) + "\nsize " + juce::String (size) + "\nfnv1a64 "
                   + juce::String::toHexString ((juce::int64) sum) + "\n";
        }

        static Record fromFile (const juce::File& file)
        {
            Record r;
            juce::MemoryBlock bytes;
            if (UserFiles::readRegularFile (file, 4096, bytes) != UserFiles::ReadOutcome::read)
                return r;
            for (const auto& line : juce::StringArray::fromLines (bytes.toString()))
            {
                const auto key = line.upToFirstOccurrenceOf (" ", false, false);
                const auto value = line.fromFirstOccurrenceOf (" ", false, false).trim();
                if (key == "edition" && value.containsOnly ("0123456789") && value.length() < 9)
                    r.edition = value.getIntValue();
                else if (key == "size" && value.containsOnly ("0123456789") && value.length() < 18)
                    r.size = value.getLargeIntValue();
                else if (key == "fnv1a64" && value.containsOnly ("0123456789abcdef") && value.length() <= 16)
                    r.sum = (juce::uint64) value.getHexValue64();
            }
            return r;
        }
    };

    bool writeAtomically (const juce::File& target, const void* data, size_t numBytes)
    {
        return UserFiles::replaceContent (target, data, numBytes) == UserFiles::WriteOutcome::written;
    }

    void writeRecord (const juce::File& folder, int edition, const void* pdf, size_t numBytes)
    {
        const Record r { edition, (juce::int64) numBytes, checksum (pdf, numBytes) };
        const auto text = r.toText().toStdString();
        writeAtomically (folder.getChildFile (recordName), text.data(), text.size());
    }
}   // namespace

int editionOf (const void* pdf, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (pdf);
    const auto markerLength = std::strlen (editionMarker);
    for (size_t i = 0; i + markerLength < numBytes; ++i)
    {
        if (std::memcmp (bytes + i, editionMarker, markerLength) != 0)
            continue;
        int edition = 0;
        for (size_t j = i + markerLength;
             j < numBytes && j < i + markerLength + 6 && bytes[j] >= '0' && bytes[j] <= '9'; ++j)
            edition = edition * 10 + (bytes[j] - '0');
        return edition;
    }
    return 0;
}

Result install (const juce::File& folder, const void* pdf, size_t numBytes)
{
    if (folder == juce::File() || pdf == nullptr || numBytes == 0)
        return { Outcome::failed, {} };

    const auto target = folder.getChildFile (fileName);
    const int edition = editionOf (pdf, numBytes);

    if (target.exists())
    {
        // A folder or a pipe there is nothing to open (and a pipe would never give its end).
        juce::MemoryBlock present;
        const auto read = UserFiles::readRegularFile (target, maxFileBytes, present);
        if (read == UserFiles::ReadOutcome::notRegular || read == UserFiles::ReadOutcome::missing)
            return { Outcome::failed, {} };
        if (read != UserFiles::ReadOutcome::read)
            return { Outcome::keptUsersFile, target };

        if (present.matches (pdf, numBytes))
        {
            // Ours (perhaps from before records were kept): make sure it can be updated later.
            if (Record::fromFile (folder.getChildFile (recordName)).sum != checksum (pdf, numBytes))
                writeRecord (folder, edition, pdf, numBytes);
            return { Outcome::upToDate, target };
        }

        const auto record = Record::fromFile (folder.getChildFile (recordName));
        const bool oursUnchanged = record.size == (juce::int64) present.getSize()
                                   && record.sum == checksum (present.getData(), present.getSize());
        if (! oursUnchanged)
            return { Outcome::keptUsersFile, target };
        if (record.edition > edition)
            return { Outcome::upToDate, target };   // a later version of the program put it there
    }
    else if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        return { Outcome::failed, {} };
    }

    if (! writeAtomically (target, pdf, numBytes))
        return target.existsAsFile() ? Result { Outcome::keptUsersFile, target } : Result { Outcome::failed, {} };

    writeRecord (folder, edition, pdf, numBytes);
    return { Outcome::written, target };
}

Result installEmbedded (const juce::File& folder)
{
#if BRIVANE_HAS_BINARY_DATA
    return install (folder, BinaryData::Tarvelo_Brivane_Synth_pdf, (size_t) BinaryData::Tarvelo_Brivane_Synth_pdfSize);
#else
    juce::ignoreUnused (folder);
    return { Outcome::failed, {} };
#endif
}

bool open (const juce::File& folder)
{
    const auto result = installEmbedded (folder);
    return result.file.existsAsFile() && platform::openWithDesktop (result.file.getFullPathName());
}

bool open() { return open (platform::getDataFolder()); }
}
