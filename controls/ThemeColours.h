#pragma once

#include <juce_graphics/juce_graphics.h>

/** Five grey shades that the editor's painted panels use directly, shared by the whole process.
    They hold the dark values until the first setThemeColours call; the last call wins. */
constexpr int numThemeColours = 5;
extern juce::Colour themeColours[numThemeColours];

/** Shade index of the dark (true) or light (false) theme, without touching the shared ones. */
juce::Colour themeColour (bool dark, int index);

/** Recomputes themeColours for the dark (true) or light (false) theme, always from the base
    shades, so repeated calls give the same values. Message thread only; cheap enough for the
    start of every paint. */
void setThemeColours (bool dark);

/** Red, green and blue each multiplied by factor and truncated; alpha kept. */
juce::Colour scaledRgb (juce::Colour c, float factor);

/** Red, green and blue each moved towards white, 255 - (255 - v) x share, truncated; alpha kept.
    (Colour::brighter (a) is this with share 1 / (1 + a).) */
juce::Colour towardsWhite (juce::Colour c, float share);

/** The contrast ratio of a text colour drawn over an opaque background, as the web's
    accessibility guidelines define it: (L1 + 0.05) / (L2 + 0.05) of the relative luminances of
    the lighter and the darker colour, from 1 (no contrast) to 21 (black on white). A translucent
    text colour counts as what it makes of the background. */
double contrastRatio (juce::Colour text, juce::Colour background);

/** The floors every text the user must read reaches against its background: 4.5, or 3 for
    bold text of 14 pixels and more. */
constexpr double textContrastFloor = 4.5, largeTextContrastFloor = 3.0;

/** colour itself when it reaches minimum against background; otherwise colour moved towards
    black or white (the way that gets there soonest, or the one that comes closest) only as far as
    that takes. Alpha is kept. */
juce::Colour readableOn (juce::Colour colour, juce::Colour background, double minimum = textContrastFloor);

/** background itself when text drawn over it reaches minimum; otherwise background moved away
    from the text (towards black under a light text, towards white under a dark one) only as far
    as that takes. Alpha is kept. */
juce::Colour backgroundFor (juce::Colour text, juce::Colour background, double minimum = textContrastFloor);

/** readableOn for each of several backgrounds a text is drawn on (a table's rows and header, a
    gradient's ends): the colour, moved only as far as the hardest of them needs. */
juce::Colour readableOnAll (juce::Colour colour, std::initializer_list<juce::Colour> backgrounds,
                            double minimum = textContrastFloor);
