/*
 * Turns font bytes into typefaces and lets through only those that prove usable. The embedded
 * faces all pass through createFromData, which checks in turn the bytes, FreeType's verdict on
 * Linux, the family name and a real glyph outline.
 */
#include "controls/EmbeddedTypefaces.h"

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

#if JUCE_LINUX
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace tarvelo
{
namespace
{
    /** The framework's Linux typeface dereferences a null face when FreeType cannot read the
            data, so FreeType is asked first, with the same call. */
    bool freeTypeCanRead (const void* data, size_t numBytes)
    {
#if JUCE_LINUX
        FT_Library library = nullptr;

        if (FT_Init_FreeType (&library) != 0)
            return false;

        // Stays null when the data is refused, so there is then no face to release.
        FT_Face face = nullptr;
        const auto readable = FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) numBytes, 0,
                                                  &face)
                              == 0;
        if (face != nullptr)
            FT_Done_Face (face);

        FT_Done_FreeType (library);
        return readable;
#else
        juce::ignoreUnused (data, numBytes);
        return true;
#endif
    }
}

juce::Typeface::Ptr EmbeddedTypefaces::createFromData (const void* data, size_t numBytes)
{
    // Must come before createSystemTypefaceFor, which on Linux would not survive unreadable data.
    if (data == nullptr || numBytes == 0 || ! freeTypeCanRead (data, numBytes))
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, numBytes);

    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // A face can load and carry a name yet draw nothing, so 'A' is taken all the way from
    // character to outline. The isEmpty test comes first so that getFirst has a glyph to return.
    typeface->getGlyphPositions ("A", glyphs, offsets);

    juce::Path outline;

    if (glyphs.isEmpty() || ! typeface->getOutlineForGlyph (glyphs.getFirst(), outline) || outline.isEmpty())
        return nullptr;

    return typeface;
}

juce::Typeface::Ptr EmbeddedTypefaces::createFallback()
{
    // A typeface has no size of its own, so the 14.0f does not limit its use.
    return juce::Font::getDefaultTypefaceForFont (
        juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain));
}

#if BRIVANE_HAS_BINARY_DATA
juce::Typeface::Ptr EmbeddedTypefaces::createDisplay()
{
    return createFromData (BinaryData::BrivaneDisplay_ttf, (size_t) BinaryData::BrivaneDisplay_ttfSize);
}

juce::Typeface::Ptr EmbeddedTypefaces::createPanel()
{
    return createFromData (BinaryData::BrivanePanel_ttf, (size_t) BinaryData::BrivanePanel_ttfSize);
}

juce::Typeface::Ptr EmbeddedTypefaces::createCaption()
{
    return createFromData (BinaryData::BrivaneCaption_ttf, (size_t) BinaryData::BrivaneCaption_ttfSize);
}
#else
// Without embedded data these give the same null as a refused face, so callers need a single test
// for both.
juce::Typeface::Ptr EmbeddedTypefaces::createDisplay() { return nullptr; }
juce::Typeface::Ptr EmbeddedTypefaces::createPanel() { return nullptr; }
juce::Typeface::Ptr EmbeddedTypefaces::createCaption() { return nullptr; }
#endif
}
