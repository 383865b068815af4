#pragma once

#include <juce_core/juce_core.h>

/*  Reading and writing the files the user keeps in the data folder (settings, learn map, the
    generator's data, presets, the cheat sheet), where anything may lie at a path: a named pipe or
    a device (opening one for reading blocks, or never ends), a symlink, a file the user made
    read-only. Every reader and writer of those files goes through here.

    Reading refuses anything but a regular file before it opens it, opens without blocking and
    checks the opened thing again, so a file swapped for a pipe in between is refused too, and reads
    no more than its limit even from a file that grew since. Writing goes through a temporary file
    beside the file a symlink ends at, which then takes that file's place: the link stays a link, a
    write that fails half-way leaves the old file whole, and a read-only file (or folder), or
    anything that is not a regular file, is left alone.
*/
namespace UserFiles
{
enum class ReadOutcome
{
    read,
    missing,   // nothing at the path (a dangling link included)
    notRegular,   // a folder, pipe, device or socket
    unreadable,   // no permission, or an error while reading
    tooLarge   // more than the limit
};

/** The whole content of a regular file of at most maxBytes into bytes (emptied first). Never
    blocks; links are followed. */
ReadOutcome readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

/** Whether a regular file lies at the path (links followed), checked without opening anything. */
bool isRegularFile (const juce::File& file);

/** Whether a regular file lies at the path (links followed) that a write would leave alone: it,
    or the folder it lies in, has no write permission (for anyone, which stops root too, or for
    us), or it lies on a read-only disk. */
bool isReadOnly (const juce::File& file);

/** Where a write to file lands: the end of its chain of symlinks (file itself when it is none); a
    default File for a chain that loops or doesn't end. */
juce::File resolveLinks (const juce::File& file);

enum class WriteOutcome
{
    written,
    readOnly,   // the file or its folder has no write permission (for anyone, or for us), or a read-only disk
    notRegular,   // a folder, pipe, device or socket where the file should be: never replaced
    failed   // the folder is missing or can't be written, the disk is full, ...
};

/** Replaces the content of file (at the end of its symlinks), or makes it, with numBytes of data,
    through a temporary file in the same folder. A replaced file keeps its permissions. When reason
    is given, it gets why a write didn't happen ("read-only", the system's error text, ...). */
WriteOutcome replaceContent (const juce::File& file, const void* data, size_t numBytes, juce::String* reason = nullptr);

/** replaceContent with the document as juce::XmlElement::writeTo writes it with JUCE's default
    text format (XML declaration, CR LF line ends, wrapped at 60 columns). */
WriteOutcome writeXml (const juce::XmlElement& document, const juce::File& file, juce::String* reason = nullptr);

/** Copies a regular file (links followed) into newFile, which must not exist yet; false, with
    nothing made, when the source isn't a regular file or can't be read. Never blocks. */
bool copyRegularFile (const juce::File& source, const juce::File& newFile);

/** Copies a regular file to its name + ".bak" beside it, or to a numbered name when that is taken:
    the copy, or a default File when none could be made. */
juce::File backUp (const juce::File& file);
}
