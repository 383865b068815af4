#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/*  What the program last put into the data folder, so that it can tell its own files from the
    user's: the edition of what it installed and, per file, the size and checksum of the copy it
    wrote. A file that no longer matches its entry is the user's, and is never written over.

    The record is a small text file of "key value" lines; a record of several files names each one
    in a "file" line, followed by that file's "size" and "fnv1a64" lines:

        edition 2
        file Pad - Warm Pad.xml
        size 5120
        fnv1a64 8c3f0e5d2b1a6978

    A record of a single file may leave out its "file" line (the cheat sheet's does). Lines that
    don't read are skipped; a missing or oversized record reads as empty (edition 0, no files).
    Message thread only.
*/
namespace platform
{
/** FNV-1a over 64 bits: enough to tell whether a file is the one we wrote. */
juce::uint64 fnv1a64 (const void* data, size_t numBytes);

/** Writes data through a temporary file beside target that then replaces it (UserFiles::replaceContent),
    so that nobody ever reads half a file. False when anything failed; target is then as it was. */
bool writeFileAtomically (const juce::File& target, const void* data, size_t numBytes);

struct InstallRecord
{
    struct Entry
    {
        juce::String name;   // empty in a record of one unnamed file
        juce::int64 size = -1;
        juce::uint64 sum = 0;

        /** Whether these bytes are the ones the entry recorded. */
        bool matches (const void* data, size_t numBytes) const;
    };

    int edition = 0;
    std::vector<Entry> entries;

    /** The entry of this name, or null. */
    const Entry* find (const juce::String& name) const;
    /** Records these bytes under this name, in place of an entry of the same name. */
    void set (const juce::String& name, const void* data, size_t numBytes);

    juce::String toText() const;
    static InstallRecord fromText (const juce::String& text);

    static InstallRecord read (const juce::File& file);
    bool write (const juce::File& file) const;

    /** Far more than a record of a few hundred files takes; a bigger file isn't ours. */
    static constexpr juce::int64 maxBytes = 256 * 1024;
};
}
