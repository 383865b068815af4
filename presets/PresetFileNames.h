#pragma once

#include <juce_core/juce_core.h>

#include <string>

/*  Preset file names: "Type - Name.xml", or "Name.xml" without a type, in plain ASCII that is
    a valid file name on Windows as well as here (the data folder may be shared or copied), with
    "_2", "_3" ... appended when the name is taken in its folder. The text never holds a path
    separator, so a name can't reach outside the folder it is saved in.
*/
namespace tarvelo
{
/** Longest name part or joined name, in bytes; ".xml" comes on top (255 in all). */
constexpr size_t maxPresetFileNameLength = 251;

/** The code points of text. */
std::u32string toUtf32 (const juce::String& text);

/** ASCII text usable as a file name: letters transliterated, forbidden characters turned into
    '_' (':' into "--"), ends trimmed of " ._", device names such as CON given a '_', at most
    251 characters; "_unnamed_" when nothing usable is left. */
std::string sanitisePresetFileName (const std::u32string& text);

bool isUnicodeWhitespace (char32_t c);

/** The type's part of a file name: white space and curly braces trimmed, then sanitised;
    empty when nothing is left. */
std::string trimPresetNamePart (const std::u32string& text);

/** "type - name", or the name alone when the type has no usable character. */
std::string joinPresetFileName (const std::u32string& name, const std::u32string& type);

/** The file name, without ".xml", for a preset of this name and type. */
juce::String makePresetFileName (const juce::String& name, const juce::String& type);

/** The first of base.xml, base_2.xml, base_3.xml ... in folder that doesn't exist or is current
    itself. A base too long for the suffix is shortened so the whole name stays within 255 bytes. */
juce::File makeUniqueFileName (const juce::File& folder, const juce::String& base, const juce::File& current);
}
