#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarvelo
{
/** The font to draw text in so that each of its lines fits width, squeezed by no less than
        minimumHorizontalScale (0 stands for the framework's default, as in drawFittedText): font
        itself whenever the text fits it, else the same face made just small enough, but never
        smaller than minimumHeight. A fitted text drawn in it shows whole instead of ending in an
        ellipsis. */
juce::Font fontFittingWidth (const juce::Font& font, const juce::String& text, float width,
                             float minimumHorizontalScale, float minimumHeight = 6.0f);
}
