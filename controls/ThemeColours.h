#pragma once

#include <juce_graphics/juce_graphics.h>

/** Five grey shades that the editor's painted panels use directly, shared by the whole process.
    They hold the dark values until the first setThemeColours call; the last call wins. */
constexpr int numThemeColours = 5;
extern juce::Colour themeColours[numThemeColours];

/** Recomputes themeColours for the dark (true) or light (false) theme, always from the base
    shades, so repeated calls give the same values. Message thread only; cheap enough for the
    start of every paint. */
void setThemeColours (bool dark);

/** Red, green and blue each multiplied by factor and truncated; alpha kept. */
juce::Colour scaledRgb (juce::Colour c, float factor);

/** Red, green and blue each moved towards white, 255 - (255 - v) x share, truncated; alpha kept.
    (Colour::brighter (a) is this with share 1 / (1 + a).) */
juce::Colour towardsWhite (juce::Colour c, float share);
