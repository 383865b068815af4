#pragma once

#include <juce_graphics/juce_graphics.h>

/** One theme of the user interface: ten ARGB colours, copied by value.

    The applied colours are what the look-and-feel writes into the framework's colour ids; the
    base colours are the palette as designed, from which the applied ones were derived (in the
    dark theme the two are equal). Roles by index: 0 window background, 1 widget background,
    2 menu background, 3 outline, 4 default text, 5 default fill, 6 highlighted text,
    7 highlighted fill, 8 menu text, 9 text of bar-style slider text boxes. */
struct ThemeScheme
{
    static constexpr int numColours = 10;

    juce::Colour appliedColours[numColours];
    juce::Colour baseColours[numColours];

    /** Applied colour number index; transparent black for any index outside 0..9. */
    juce::Colour getColour (int index) const noexcept;
};
