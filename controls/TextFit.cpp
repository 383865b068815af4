#include "controls/TextFit.h"

#include <cmath>

namespace tarvelo
{
juce::Font fontFittingWidth (const juce::Font& font, const juce::String& text, float width,
                             float minimumHorizontalScale, float minimumHeight)
{
    const auto scale = minimumHorizontalScale > 0.0f ? minimumHorizontalScale
                                                     : juce::Font::getDefaultMinimumHorizontalScaleFactor();

    float widest = 0.0f;
    for (const auto& line : juce::StringArray::fromLines (text))
        widest = juce::jmax (widest, font.getStringWidthFloat (line.trim()));

    if (width <= 0.0f || widest * scale <= width)
        return font;

    // Widths grow with the height; a quarter pixel below the exact fit keeps hinting from tipping it over.
    const auto height = std::floor (font.getHeight() * width / (widest * scale) * 4.0f) / 4.0f - 0.25f;
    return font.withHeight (juce::jmax (juce::jmin (minimumHeight, font.getHeight()), height));
}
}
