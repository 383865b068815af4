/*
 * Turns a record of installed files into text and back, and compares bytes with it by size and
 * checksum. read passes a file's bytes to fromText, set changes entries in memory only, and write
 * sends toText's result through writeFileAtomically. Line order matters in the text, since size
 * and checksum lines belong to the file line above them.
 */
#include "platform/InstallRecord.h"

#include "platform/UserFiles.h"

namespace platform
{
juce::uint64 fnv1a64 (const void* data, size_t numBytes)
{
    // With zero bytes the loop never runs and this starting value is the result, so data may then
    // be null.
    juce::uint64 h = 14695981039346656037ull;
    auto* bytes = static_cast<const juce::uint8*> (data);
    for (size_t i = 0; i < numBytes; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

bool writeFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    return UserFiles::replaceContent (target, data, numBytes) == UserFiles::WriteOutcome::written;
}

bool InstallRecord::Entry::matches (const void* data, size_t numBytes) const
{
    // Size is compared first, so bytes of another length are never hashed. An entry still at size
    // -1 matches nothing, not even empty data.
    return size == (juce::int64) numBytes && sum == fnv1a64 (data, numBytes);
}

// The result points into entries, so a later set that appends can leave it dangling.
const InstallRecord::Entry* InstallRecord::find (const juce::String& name) const
{
    for (const auto& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

void InstallRecord::set (const juce::String& name, const void* data, size_t numBytes)
{
    const Entry entry { name, (juce::int64) numBytes, fnv1a64 (data, numBytes) };
    for (auto& e : entries)
        if (e.name == name)
        {
            e = entry;
            return;
        }
    entries.push_back (entry);
}

juce::String InstallRecord::toText() const
{
    juce::String text = "edition " + juce::String (edition) + "\n";
    for (const auto& e : entries)
    {
        if (e.name.isNotEmpty())
            text << "file " << e.name << "\n";
        // The cast keeps the bits: a sum with its top bit set prints as 16 hex digits, and
        // getHexValue64 restores it.
        text << "size " << juce::String (e.size) << "\nfnv1a64 " << juce::String::toHexString ((juce::int64) e.sum)
             << "\n";
    }
    return text;
}

InstallRecord InstallRecord::fromText (const juce::String& text)
{
    InstallRecord r;
    // The entry that "size" and "fnv1a64" lines describe: the last one named, or the one unnamed.
    const auto current = [&r]() -> Entry& {
        if (r.entries.empty())
            r.entries.push_back ({});
        return r.entries.back();
    };

    for (const auto& line : juce::StringArray::fromLines (text))
    {
        const auto key = line.upToFirstOccurrenceOf (" ", false, false);
        const auto value = line.fromFirstOccurrenceOf (" ", false, false).trim();
        // The length limits prevent overflow: 8 digits fit an int, 17 fit a 64-bit size. "size -1"
        // fails the digit check, so that entry keeps its default of -1.
        if (key == "edition" && value.containsOnly ("0123456789") && value.length() < 9)
            r.edition = value.getIntValue();
        else if (key == "file" && value.isNotEmpty())
            r.entries.push_back ({ value });
        else if (key == "size" && value.containsOnly ("0123456789") && value.length() < 18)
            current().size = value.getLargeIntValue();
        else if (key == "fnv1a64" && value.containsOnly ("0123456789abcdef") && value.length() <= 16)
            current().sum = (juce::uint64) value.getHexValue64();
    }
    return r;
}

InstallRecord InstallRecord::read (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (UserFiles::readRegularFile (file, maxBytes, bytes) != UserFiles::ReadOutcome::read)
        return {};
    return fromText (bytes.toString());
}

bool InstallRecord::write (const juce::File& file) const
{
    const auto text = toText().toStdString();
    return writeFileAtomically (file, text.data(), text.size());
}
}
