#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  Reading XML that comes from outside, which may be any bytes: the plug-in state a host hands us,
    and the preset files, learn map and generator data in the data folder.

    JUCE's XML parser, and the XmlElement and ValueTree made from what it parses, recurse once per
    level of element nesting: a state of a few hundred kilobytes of nested tags overflows the
    stack; a DTD could define entities that expand into more markup; a processing instruction
    followed by text inside an element makes the parser loop for ever. So before parsing, a scan
    that never recurses works out how deep the parser would go, and text that is too deep, or that
    the scan can't follow with certainty, counts as text that doesn't parse.
*/
namespace UntrustedXml
{
/** The deepest nesting a state may have. Ours nests three levels: root, FilterTreeState, its children. */
constexpr int maxNestingDepth = 64;

/** The bytes as UTF-8 text, up to the first zero byte or numBytes, with every malformed sequence
        replaced by U+FFFD. JUCE steps over a sequence by its lead byte alone, so a malformed one
        can hide the markup after it from the scan, or make the parser step past the end of the text. */
juce::String toValidUtf8 (const char* bytes, int numBytes);

/** The deepest element nesting JUCE's parser would reach in text (valid UTF-8, as toValidUtf8
        makes it), never less than it reaches;
        -1 when the text holds something the scan refuses to follow: a DTD or other declaration,
        a '<' inside a tag, an entity other than the five predefined ones and character codes, or
        a processing instruction inside an element (on one followed by text the parser never ends). */
int nestingDepth (const juce::String& text);

/** The parsed document of text (valid UTF-8, as toValidUtf8 makes it); null when nestingDepth
        refuses the text, when it nests deeper than maxDepth, or when it doesn't parse. */
std::unique_ptr<juce::XmlElement> parseUntrusted (const juce::String& text, int maxDepth);

/** parseUntrusted on the text of a regular file of at most maxBytes (made valid UTF-8 first), read
        without blocking (UserFiles::readRegularFile); null when the file is missing, no regular file,
        larger, can't be read, or its text is refused or doesn't parse. */
std::unique_ptr<juce::XmlElement> parseUntrustedFile (const juce::File& file, juce::int64 maxBytes, int maxDepth);

/** parseUntrusted on bytes read as UTF-8 (made valid first, as toValidUtf8 does). */
std::unique_ptr<juce::XmlElement> parseUntrustedBytes (const juce::MemoryBlock& bytes, int maxDepth);

/** As juce::AudioProcessor::getXmlFromBinary (the "VC2!" header, a length, then UTF-8 text),
        but with the text made valid UTF-8 first, and null for text that nestingDepth refuses or
        that nests deeper than maxNestingDepth. */
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes);
}
