/*
 * Turns a preset's name and type into a plain ASCII file name and finds a path for it that is free
 * in its folder. Text travels as UTF-32 code points until sanitisePresetFileName has made it
 * ASCII; from there one byte is one character, so a name can be cut at any byte. The type is
 * stripped and sanitised apart from the name, then put ahead of it, and the joined text is cut
 * again. Finding a free path is a separate step that accepts any base text, so it measures in
 * UTF-8 bytes. It looks at the disk but creates nothing.
 */
#include "presets/PresetFileNames.h"

#include "presets/TransliterationTable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tarvelo
{
namespace
{
    const char* transliterate (char32_t c)
    {
        // The binary search needs the table sorted by ascending codePoint; an entry out of order
        // could be missed and its character dropped from names.
        const auto* end = transliterationTable + numTransliterationEntries;
        const auto* hit = std::lower_bound (
            transliterationTable, end, (uint32_t) c,
            [] (const TransliterationEntry& e, uint32_t key) { return e.codePoint < key; });
        return hit != end && hit->codePoint == (uint32_t) c ? hit->ascii : nullptr;
    }

    bool isTrimmedFromEnds (char c) { return c == ' ' || c == '.' || c == '_'; }

    void trimTrailing (std::string& s)
    {
        while (! s.empty() && isTrimmedFromEnds (s.back()))
            s.pop_back();
    }

    /** Cuts s to maxBytes, then drops the " ._" the cut left at its end. */
    void cutToLength (std::string& s, size_t maxBytes)
    {
        // A name that fits is left as it is, ending included: trimming it regardless would turn
        // "CON_" back into the device name "CON".
        if (s.size() > maxBytes)
        {
            s.resize (maxBytes);
            trimTrailing (s);
        }
    }

    bool isReservedDeviceName (const std::string& s)
    {
        static const std::array<const char*, 22> names { "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                         "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                         "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
        std::string upper (s);
        for (auto& c : upper)
            if (c >= 'a' && c <= 'z')
                c = (char) (c - 'a' + 'A');
        return std::any_of (names.begin(), names.end(), [&] (const char* n) { return upper == n; });
    }

    std::u32string trimWhitespace (std::u32string s)
    {
        while (! s.empty() && isUnicodeWhitespace (s.back()))
            s.pop_back();
        size_t start = 0;
        while (start < s.size() && isUnicodeWhitespace (s[start]))
            ++start;
        return s.substr (start);
    }

    /** s cut to at most maxBytes of UTF-8, on a character boundary. */
    juce::String cutUtf8 (const juce::String& s, size_t maxBytes)
    {
        // Characters are dropped whole, so a multi-byte one is never split; the result can be a
        // few bytes under the limit.
        auto result = s;
        while (result.getNumBytesAsUTF8() > maxBytes)
            result = result.dropLastCharacters (1);
        return result;
    }
}   // namespace

std::u32string toUtf32 (const juce::String& text)
{
    std::u32string result;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        result.push_back ((char32_t) p.getAndAdvance());
    return result;
}

std::string sanitisePresetFileName (const std::u32string& text)
{
    std::string ascii;
    for (auto c : text)
    {
        if (c <= 127)
            ascii.push_back ((char) c);
        else if (auto* replacement = transliterate (c))
            ascii += replacement;
        // characters of scripts the table doesn't cover are left out
    }

    std::string out;
    for (auto c : ascii)
    {
        if (c == ':')
            out += "--";
        else if ((unsigned char) c < 0x20 || std::string_view ("<>\"/\\|?*_").find (c) != std::string_view::npos)
        {
            // A run of forbidden characters gives a single '_', and a '_' in the text counts as
            // one of them: "a<>b" and "a_?b" both become "a_b".
            if (out.empty() || out.back() != '_')
                out.push_back ('_');
        }
        else
            out.push_back (c);
    }

    trimTrailing (out);
    const auto first = std::find_if_not (out.begin(), out.end(), isTrimmedFromEnds);
    out.erase (out.begin(), first);
    if (out.empty())
        return "_unnamed_";

    // Compared after trimming, so that " con. " is caught too and becomes "con_".
    if (isReservedDeviceName (out))
        out.push_back ('_');

    cutToLength (out, maxPresetFileNameLength);
    return out;
}

bool isUnicodeWhitespace (char32_t c)
{
    return (c >= 9 && c <= 13) || (c >= 28 && c <= 32) || c == 133 || c == 160 || c == 5760 || (c >= 8192 && c <= 8202)
           || c == 8232 || c == 8233 || c == 8239 || c == 8287 || c == 12288;
}

std::string trimPresetNamePart (const std::u32string& text)
{
    auto s = trimWhitespace (text);
    const auto isBrace = [] (char32_t c) { return c == U'{' || c == U'}'; };
    size_t start = 0;
    while (start < s.size() && isBrace (s[start]))
        ++start;
    s.erase (0, start);
    while (! s.empty() && isBrace (s.back()))
        s.pop_back();
    // White space inside the braces goes as well. Without this second pass "{ }" would leave a
    // space, which sanitising turns into "_unnamed_" instead of no type.
    s = trimWhitespace (s);
    return s.empty() ? std::string() : sanitisePresetFileName (s);
}

std::string joinPresetFileName (const std::u32string& name, const std::u32string& type)
{
    auto result = sanitisePresetFileName (name);
    if (! type.empty())
    {
        const auto t = trimPresetNamePart (type);
        if (! t.empty())
            result = t + " - " + result;
        // The cut takes from the name, which comes last: a type of 100 bytes and a name of 200
        // join to 303, leaving 148 bytes of the name at most.
        cutToLength (result, maxPresetFileNameLength);
    }
    return result;
}

juce::String makePresetFileName (const juce::String& name, const juce::String& type)
{
    const auto joined = joinPresetFileName (toUtf32 (name), toUtf32 (type));
    return juce::String (joined.data(), joined.size());   // plain ASCII by now
}

juce::File makeUniqueFileName (const juce::File& folder, const juce::String& base, const juce::File& current)
{
    // The base names a file in this folder and nothing else: no separators, and never a path
    // such as "~" that juce::File would read as absolute.
    auto safeBase = base.replaceCharacters ("/\\", "__");
    if (safeBase.isEmpty())
        safeBase = "_unnamed_";

    const juce::String extension (".xml");
    const size_t maxStemBytes = 255 - (size_t) extension.length();
    const auto fileNamed = [&] (const juce::String& stem) {
        return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + stem + extension);
    };

    // A dangling symbolic link counts as taken too: writing there would replace the link.
    const auto isTaken = [] (const juce::File& f) { return f.exists() || f.isSymbolicLink(); };

    auto candidate = fileNamed (cutUtf8 (safeBase, maxStemBytes));
    // Reaching current ends the search although that file exists, so a preset already at Pad_2.xml
    // keeps that path while Pad.xml is taken.
    for (int n = 2; isTaken (candidate) && candidate != current; ++n)
    {
        const auto suffix = "_" + juce::String (n);
        // Cut from the full base each round, so suffixes don't pile up. With a base of 251 ASCII
        // characters, "_2" leaves 249 and "_10" leaves 248, 255 bytes each with the extension.
        auto stem = cutUtf8 (safeBase, maxStemBytes - (size_t) suffix.length());
        // Only a shortened stem is trimmed; a base that fits keeps its own ending, as in
        // "_unnamed__2".
        if (stem.length() < safeBase.length())
            stem = stem.trimCharactersAtEnd (" ._");
        candidate = fileNamed (stem + suffix);
    }
    return candidate;
}
}
