#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarvelo
{
/** The instrument's three embedded typefaces (resources/Brivane*.ttf), each call making a new
        typeface object from the font data compiled into the program.

        On Linux the framework hands back a typeface even for data it could not read, so every
        face is checked before use: one without a family name or without the outline of 'A' is
        refused and these functions return null. */
struct EmbeddedTypefaces
{
    /** "Brivane Display": knobs' text boxes, menus, buttons; the look-and-feels' default face. */
    static juce::Typeface::Ptr createDisplay();
    /** "Brivane Panel": the texts the editor paints itself (FontSet). */
    static juce::Typeface::Ptr createPanel();
    /** "Brivane Caption": centred-text buttons and the header bar. */
    static juce::Typeface::Ptr createCaption();

    /** A checked typeface from font-file bytes, or null when they make no usable face. */
    static juce::Typeface::Ptr createFromData (const void* data, size_t numBytes);

    /** The framework's own default sans-serif face: the stand-in when an embedded one fails. */
    static juce::Typeface::Ptr createFallback();
};
}
