#include "platform/UntrustedXml.h"

#include "platform/UserFiles.h"

#include <cstring>

namespace
{
bool startsWith (const char* p, const char* prefix) noexcept
{
    return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
}

/** Moves p past the next occurrence of terminator; false (p unchanged) when there is none. */
bool skipPast (const char*& p, const char* terminator) noexcept
{
    if (const char* found = std::strstr (p, terminator))
    {
        p = found + std::strlen (terminator);
        return true;
    }
    return false;
}

/** True when p (just after a '&') starts one of the entities the parser reads without a DTD. */
bool isPlainEntity (const char* p) noexcept
{
    for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        if (juce::CharacterFunctions::compareIgnoreCaseUpTo (juce::CharPointer_ASCII (p),
                                                             juce::CharPointer_ASCII (name), (int) std::strlen (name))
            == 0)
            return true;

    if (*p++ != '#')
        return false;
    const bool hex = (*p == 'x' || *p == 'X');
    if (hex)
        ++p;
    int digits = 0;
    for (; *p != ';'; ++p, ++digits)
        if (! (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p) >= 0
                   : (*p >= '0' && *p <= '9')))
            return false;
    return digits > 0 && digits <= (hex ? 8 : 12);
}
}   // namespace

juce::String UntrustedXml::toValidUtf8 (const char* bytes, int numBytes)
{
    std::string text;
    text.reserve ((size_t) juce::jmax (0, numBytes));
    for (int i = 0; i < numBytes && bytes[i] != 0;)
    {
        const auto lead = (unsigned char) bytes[i];
        const int extra = lead < 0x80                      ? 0
                          : (lead >= 0xc2 && lead <= 0xdf) ? 1
                          : (lead >= 0xe0 && lead <= 0xef) ? 2
                          : (lead >= 0xf0 && lead <= 0xf4) ? 3
                                                           : -1;
        bool wellFormed = extra >= 0 && i + extra < numBytes;
        for (int k = 1; wellFormed && k <= extra; ++k)
            wellFormed = ((unsigned char) bytes[i + k] & 0xc0) == 0x80;

        if (wellFormed)
        {
            text.append (bytes + i, (size_t) extra + 1);
            i += extra + 1;
        }
        else
        {
            text += "\xef\xbf\xbd";
            ++i;
        }
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// The scan follows the parser's reading of markup: comments, CDATA sections and processing
// instructions before the root (the XML header) are skipped whole; a close tag is skipped to its '>' and closes one level; a start
// tag opens one unless it ends with "/>". An element's depth counts itself and its ancestors. In
// valid UTF-8 (see toValidUtf8) an ASCII byte is always a character of its own, and the syntax
// characters are ASCII, so the scan reads bytes.
int UntrustedXml::nestingDepth (const juce::String& text)
{
    const char* p = text.toRawUTF8();
    int depth = 0, deepest = 0;

    while (*p != 0)
    {
        const char c = *p++;
        if (c == '&')
        {
            if (! isPlainEntity (p))
                return -1;
            continue;
        }
        if (c != '<')
            continue;

        if (startsWith (p, "!--"))
        {
            if (! skipPast (p, "-->"))
                break;   // the parser stops at an unterminated comment too
            continue;
        }
        if (startsWith (p, "![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                break;
            continue;
        }
        if (*p == '!')
            return -1;   // a DTD: its entities can expand into markup
        if (*p == '?')
        {
            if (depth > 0)
                return -1;   // inside an element, one followed by text sends the parser round for ever
            if (! skipPast (p, "?>"))
                break;
            continue;
        }
        if (*p == '/')
        {
            depth = juce::jmax (0, depth - 1);
            if (! skipPast (p, ">"))
                break;
            continue;
        }

        // A start tag, read to the '>' outside quotes.
        char quote = 0, previous = 0;
        for (;; ++p)
        {
            const char t = *p;
            if (t == 0)
                return juce::jmax (deepest, depth + 1);   // the text ends inside this tag: no deeper
            if (t == '<')
                return -1;
            if (t == '&' && ! isPlainEntity (p + 1))
                return -1;
            if (quote != 0)
            {
                if (t == quote)
                {
                    quote = 0;
                    previous = t;
                }
                continue;
            }
            if (t == '"' || t == '\'')
                quote = t;
            else if (t == '>')
                break;
            previous = t;
        }
        ++p;
        if (previous == '/')
            deepest = juce::jmax (deepest, depth + 1);   // an empty element
        else
            deepest = juce::jmax (deepest, ++depth);
    }
    return deepest;
}

std::unique_ptr<juce::XmlElement> UntrustedXml::fromBinary (const void* data, int sizeInBytes)
{
    // The same unwrapping as juce::AudioProcessor::getXmlFromBinary.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return {};

    return parseUntrusted (
        toValidUtf8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, stringLength)), maxNestingDepth);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parseUntrusted (const juce::String& text, int maxDepth)
{
    const int depth = nestingDepth (text);
    if (depth < 0 || depth > maxDepth)
        return {};
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parseUntrustedBytes (const juce::MemoryBlock& bytes, int maxDepth)
{
    return parseUntrusted (toValidUtf8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()), maxDepth);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parseUntrustedFile (const juce::File& file, juce::int64 maxBytes,
                                                                    int maxDepth)
{
    juce::MemoryBlock bytes;
    if (UserFiles::readRegularFile (file, maxBytes, bytes) != UserFiles::ReadOutcome::read)
        return {};
    return parseUntrustedBytes (bytes, maxDepth);
}
