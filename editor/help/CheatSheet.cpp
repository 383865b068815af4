/*
 * Keeps a copy of the embedded guide on disk and opens it. open calls installEmbedded, which
 * passes the embedded bytes to install; install compares the file in the folder with those bytes
 * and with the record, to tell the program's unchanged copy from a user's file. It writes the
 * guide when nothing is there or when that unchanged copy isn't of a later edition.
 */
#include "editor/help/CheatSheet.h"

#include "platform/InstallRecord.h"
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

    void writeRecord (const juce::File& folder, int edition, const void* pdf, size_t numBytes)
    {
        platform::InstallRecord record;
        record.edition = edition;
        record.set ({}, pdf, numBytes);
        record.write (folder.getChildFile (recordName));
    }
}   // namespace

// Scans the raw bytes for the first marker and reads at most six digits after it, so the result
// can't pass 999999 or overflow an int. The digits "12" give 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12;
// a marker without digits gives 0.
int editionOf (const void* pdf, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (pdf);
    const auto markerLength = std::strlen (editionMarker);
    // Adding to i, rather than subtracting from numBytes, avoids a size_t wrap when the buffer is
    // shorter than the marker.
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
            const auto record = platform::InstallRecord::read (folder.getChildFile (recordName));
            const auto* entry = record.find ({});
            if (entry == nullptr || ! entry->matches (pdf, numBytes))
                writeRecord (folder, edition, pdf, numBytes);
            return { Outcome::upToDate, target };
        }

        const auto record = platform::InstallRecord::read (folder.getChildFile (recordName));
        const auto* entry = record.find ({});
        if (entry == nullptr || ! entry->matches (present.getData(), present.getSize()))
            return { Outcome::keptUsersFile, target };
        // With edition 4 embedded, a recorded 5 is kept, while a recorded 3, or a 4 with other
        // bytes, goes on to be replaced.
        if (record.edition > edition)
            return { Outcome::upToDate, target };   // a later version of the program put it there
    }
    else if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        return { Outcome::failed, {} };
    }

    if (! platform::writeFileAtomically (target, pdf, numBytes))
        return target.existsAsFile() ? Result { Outcome::keptUsersFile, target } : Result { Outcome::failed, {} };

    // Must follow the guide's write: if the record came first and that write then failed, the old
    // copy would no longer match it and would count as the user's from then on.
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
    // A kept user's file is opened too; after a failure the default File doesn't exist, so the
    // opener isn't called.
    return result.file.existsAsFile() && platform::openWithDesktop (result.file.getFullPathName());
}

bool open() { return open (platform::getDataFolder()); }
}
