#include "presets/PresetFolderReader.h"

#include "platform/UntrustedXml.h"
#include "platform/UserFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace tarvelo
{
namespace
{
    // A preset is a few kilobytes; anything far beyond is not one, and the XML parser recurses per
    // level of nesting, so a hostile file must never reach it with deep nesting.
    constexpr juce::int64 maxPresetFileBytes = 1 << 20;
    constexpr int maxElementDepth = 64;

    /** What the file system knows a file by, however many paths lead to it. */
    using FileId = std::pair<dev_t, ino_t>;

    /** ".xml" in any case, on a name's own bytes. */
    bool hasPresetSuffix (const std::string& name)
    {
        if (name.size() < 4)
            return false;
        const auto* end = name.data() + name.size() - 4;
        return end[0] == '.' && std::tolower ((unsigned char) end[1]) == 'x'
               && std::tolower ((unsigned char) end[2]) == 'm' && std::tolower ((unsigned char) end[3]) == 'l';
    }

    /** A name that a juce::String holds byte for byte: valid UTF-8, which JUCE gives back unchanged.
        Any other name, made into a path, would name another file or none. */
    bool isUsableName (const std::string& name)
    {
        const auto valid = UntrustedXml::toValidUtf8 (name.data(), (int) name.size());
        return valid.getNumBytesAsUTF8() == name.size()
               && std::memcmp (valid.toRawUTF8(), name.data(), name.size()) == 0;
    }

    juce::String shownName (const std::string& name)
    {
        return UntrustedXml::toValidUtf8 (name.data(), (int) name.size());
    }

    struct FoundFile
    {
        juce::File file;
        bool identified = false;   // false: stat failed (a dangling link); the reader says why
        FileId id {};
        bool throughLink = false;   // the path goes through a symlink
    };

    /** The walk: the real folders first, the linked ones after, so that a file has the path
        without a link whenever there is one; every folder entered once. */
    class PresetWalk
    {
    public:
        explicit PresetWalk (juce::StringArray* problemsToFill) : problems (problemsToFill) {}

        void run (const juce::File& root)
        {
            struct stat info
            {};
            if (::stat (root.getFullPathName().toRawUTF8(), &info) != 0)
                return;
            enterIfNew (root.getFullPathName(), { info.st_dev, info.st_ino }, 0, false);
            for (size_t i = 0; i < linkedFolders.size(); ++i)   // entering one may add more
            {
                const auto linked = linkedFolders[i];
                enterIfNew (linked.path, linked.id, linked.depth, true);
            }
        }

        std::vector<FoundFile> found;

    private:
        struct LinkedFolder
        {
            juce::String path;
            FileId id;
            int depth;
        };

        void report (const juce::String& line)
        {
            if (problems != nullptr)
                problems->add (line);
        }

        void enterIfNew (const juce::String& path, FileId id, int depth, bool throughLink)
        {
            if (visited.count (id) > 0)
                return;
            if (depth > maxFolderDepth)
            {
                report ("Skipped the folder " + path + ": it lies more than " + juce::String (maxFolderDepth)
                        + " folders deep in the preset folder");
                return;
            }
            visited.insert (id);
            enter (path, depth, throughLink);
        }

        void enter (const juce::String& path, int depth, bool throughLink)
        {
            DIR* dir = ::opendir (path.toRawUTF8());
            if (dir == nullptr)
            {
                report ("Skipped the folder " + path + ": can't be read");
                return;
            }

            std::vector<std::string> names;
            while (const auto* entry = ::readdir (dir))
                if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
                    names.emplace_back (entry->d_name);
            std::sort (names.begin(), names.end());   // the same walk whatever order the disk keeps

            for (const auto& name : names)
            {
                // By the name's own bytes, relative to the open folder: the one way to reach a file
                // whose name a path text can't hold.
                struct stat linkInfo
                {};
                struct stat info
                {};
                if (::fstatat (::dirfd (dir), name.c_str(), &linkInfo, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;   // gone since the folder was read
                const bool isLink = S_ISLNK (linkInfo.st_mode);
                const bool resolved = ::fstatat (::dirfd (dir), name.c_str(), &info, 0) == 0;
                const bool isFolder = resolved && S_ISDIR (info.st_mode);
                const bool usable = isUsableName (name);
                const auto childPath = path + "/" + shownName (name);   // the name itself when usable

                if (! usable)
                {
                    if (isFolder)
                        report ("Skipped the folder " + childPath
                                + ": its name is not valid UTF-8; rename it to load the presets in it");
                    else if (hasPresetSuffix (name))
                        report ("Skipped " + childPath + ": its name is not valid UTF-8; rename it to load it");
                    continue;
                }

                if (isFolder)
                {
                    if (isLink || throughLink)
                        linkedFolders.push_back ({ childPath, { info.st_dev, info.st_ino }, depth + 1 });
                    else
                        enterIfNew (childPath, { info.st_dev, info.st_ino }, depth + 1, false);
                }
                else if (hasPresetSuffix (name))
                {
                    found.push_back (
                        { juce::File (childPath), resolved, { info.st_dev, info.st_ino }, isLink || throughLink });
                }
            }
            ::closedir (dir);
        }

        juce::StringArray* problems;
        std::set<FileId> visited;
        std::vector<LinkedFolder> linkedFolders;
    };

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

juce::Array<juce::File> findPresetFiles (const juce::File& folder, juce::StringArray* problems)
{
    juce::Array<juce::File> files;
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return files;

    PresetWalk walk (problems);
    walk.run (folder);
    auto& found = walk.found;
    std::stable_sort (found.begin(), found.end(), [] (const FoundFile& a, const FoundFile& b) {
        return a.file.getFullPathName().compareNatural (b.file.getFullPathName(), false) < 0;
    });

    // One path for each file: the first without a link, or else the first.
    std::map<FileId, size_t> chosen;
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i].identified)
            if (auto [at, isNew] = chosen.emplace (found[i].id, i);
                ! isNew && found[at->second].throughLink && ! found[i].throughLink)
                at->second = i;

    for (size_t i = 0; i < found.size(); ++i)
        if (! found[i].identified || chosen[found[i].id] == i)
            files.add (found[i].file);
    return files;
}

std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file, juce::String& problem)
{
    juce::MemoryBlock data;
    // Never opened unless it is a regular file: a FIFO or a device would block or never end.
    const auto outcome = UserFiles::readRegularFile (file, maxPresetFileBytes, data);
    if (outcome != UserFiles::ReadOutcome::read)
    {
        problem = outcome == UserFiles::ReadOutcome::notRegular ? juce::String ("not a regular file")
                  : outcome == UserFiles::ReadOutcome::tooLarge
                      ? "too large to be a preset (" + juce::File::descriptionOfSizeInBytes (file.getSize()) + ")"
                      : juce::String ("can't be read");
        return {};
    }
    if (data.isEmpty())
    {
        problem = "empty";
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
