#include "presets/PresetFolderReader.h"

#include "platform/UntrustedXml.h"

#include <algorithm>
#include <set>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
#include <cstdlib>
#include <sys/stat.h>
#endif

namespace tarvelo
{
namespace
{
    // A preset is a few kilobytes; anything far beyond is not one, and the XML parser recurses per
    // level of nesting, so a hostile file must never reach it with deep nesting.
    constexpr juce::int64 maxPresetFileBytes = 1 << 20;
    constexpr int maxElementDepth = 64;
    constexpr int maxFolderDepth = 32;

    juce::String canonicalPath (const juce::File& folder)
    {
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
        if (char* resolved = realpath (folder.getFullPathName().toRawUTF8(), nullptr))
        {
            const juce::String path (juce::CharPointer_UTF8 { resolved });
            free (resolved);
            return path;
        }
#endif
        return folder.getFullPathName();
    }

    /** Preset files below folder. Linked folders are followed, but every folder is entered once, so
    a link cycle ends the walk instead of looping. */

    void collectPresetFiles (const juce::File& folder, int depth, std::set<juce::String>& visited,
                             juce::Array<juce::File>& found)
    {
        if (depth > maxFolderDepth || ! visited.insert (canonicalPath (folder)).second)
            return;

        for (const auto& entry :
             juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            if (entry.isDirectory())
                collectPresetFiles (entry.getFile(), depth + 1, visited, found);
            else if (hasPresetExtension (entry.getFile()))
                found.add (entry.getFile());
        }
    }

    juce::String decodeText (const juce::MemoryBlock& data)
    {
        const auto* bytes = static_cast<const char*> (data.getData());
        const auto size = data.getSize();
        const bool utf16 = size >= 2
                           && (((juce::uint8) bytes[0] == 0xff && (juce::uint8) bytes[1] == 0xfe)
                               || ((juce::uint8) bytes[0] == 0xfe && (juce::uint8) bytes[1] == 0xff));
        if (utf16 || juce::CharPointer_UTF8::isValidString (bytes, (int) size))
            return juce::String::createStringFromData (bytes, (int) size);

        // Not UTF-8: read it as Latin-1, which every byte sequence is.
        juce::String text;
        text.preallocateBytes (size * 2);
        for (size_t i = 0; i < size; ++i)
            text += juce::String::charToString ((juce::juce_wchar) (juce::uint8) bytes[i]);
        return text;
    }

    void removeTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();
        for (auto* child : element.getChildIterator())
            removeTextElements (*child);
    }

}   // namespace

bool hasPresetExtension (const juce::File& f)
{
    // Case-sensitive file systems too: folders made elsewhere have names like "Pad.XML".
    return f.getFileExtension().equalsIgnoreCase (".xml");
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return files;

    std::set<juce::String> visited;
    collectPresetFiles (folder, 0, visited, files);
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareNatural (b.getFullPathName(), false) < 0;
    });
    return files;
}

std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file, juce::String& problem)
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    struct stat info
    {};
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        problem = "can't be read";
        return {};
    }
    if (! S_ISREG (info.st_mode))   // a FIFO or device would block or never end
    {
        problem = "not a regular file";
        return {};
    }
#endif
    const auto size = file.getSize();
    if (size <= 0)
    {
        problem = "empty";
        return {};
    }
    if (size > maxPresetFileBytes)
    {
        problem = "too large to be a preset (" + juce::File::descriptionOfSizeInBytes (size) + ")";
        return {};
    }

    juce::FileInputStream in (file);
    juce::MemoryBlock data;
    if (in.failedToOpen() || in.readIntoMemoryBlock (data, maxPresetFileBytes + 1) == 0)
    {
        problem = "can't be read";
        return {};
    }
    if ((juce::int64) data.getSize() > maxPresetFileBytes)
    {
        problem = "too large to be a preset";
        return {};
    }

    const auto decoded = decodeText (data);
    const auto text = UntrustedXml::toValidUtf8 (decoded.toRawUTF8(), (int) decoded.getNumBytesAsUTF8());
    if (text.containsIgnoreCase ("<!DOCTYPE"))   // entity definitions could expand without end
    {
        problem = "has a document type declaration, which presets never have";
        return {};
    }
    // The parser is trusted only with what the scan follows: it recurses once per level, and an
    // instruction inside an element sends it round for ever.
    const int depth = UntrustedXml::nestingDepth (text);
    if (depth < 0)
    {
        problem =
            "holds markup that presets never have (a declaration, an unknown entity or an instruction inside an element)";
        return {};
    }
    if (depth > maxElementDepth)
    {
        problem = "nests its elements too deeply to be a preset";
        return {};
    }

    juce::XmlDocument parser (text);
    auto document = parser.getDocumentElement();
    if (document == nullptr)
    {
        const auto error = parser.getLastParseError();
        problem = "not an XML document" + (error.isNotEmpty() ? " (" + error + ")" : juce::String());
        return {};
    }
    removeTextElements (*document);   // a state tree has nowhere to keep text
    return document;
}
}
