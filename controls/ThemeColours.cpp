/*
 * Keeps the process-wide grey shades and does the colour arithmetic that keeps text readable.
 * contrastRatio() is the measure by which readableOn() moves a text colour and backgroundFor()
 * moves a background, both in steps of 1/256, and readableOnAll() repeats the former over several
 * backgrounds. Only setThemeColours() writes the shared shades; the other functions return new
 * colours.
 */
#include "controls/ThemeColours.h"

#include <cmath>

namespace
{
// The dark values; the light ones are these lifted towards white.
const juce::uint32 baseThemeColours[numThemeColours] = { 0xff1a1a1e, 0xff2d2d35, 0xff3a3a45, 0xff4a4a52, 0xff50504d };
}

juce::Colour themeColours[numThemeColours] = { juce::Colour (baseThemeColours[0]), juce::Colour (baseThemeColours[1]),
                                               juce::Colour (baseThemeColours[2]), juce::Colour (baseThemeColours[3]),
                                               juce::Colour (baseThemeColours[4]) };

juce::Colour themeColour (bool dark, int index)
{
    // An amount of 0 leaves the base shade as it is. These shades are dark, so 0.35 blends them
    // that far towards white: a red of 26 becomes about 106. The index is not checked and must be
    // below numThemeColours.
    return juce::Colour (baseThemeColours[index]).contrasting (dark ? 0.0f : 0.35f);
}

void setThemeColours (bool dark)
{
    for (int i = 0; i < numThemeColours; ++i)
        themeColours[i] = themeColour (dark, i);
}

juce::Colour scaledRgb (juce::Colour c, float factor)
{
    // The product has to fit a byte, which a factor from 0 to 1 ensures: 200 at 0.5 gives 100.
    const auto scale = [factor] (juce::uint8 v) { return (juce::uint8) ((float) v * factor); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

juce::Colour towardsWhite (juce::Colour c, float share)
{
    // share is the part of the distance to white that remains, so 1 keeps the colour, 0 gives
    // white and 0.5 takes 55 to 155.
    const auto lift = [share] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * share); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

namespace
{
double relativeLuminance (juce::Colour c)
{
    // The luminance weights apply to linear light, so each sRGB channel is decoded first.
    const auto linear = [] (juce::uint8 channel) {
        const auto v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}
}

double contrastRatio (juce::Colour text, juce::Colour background)
{
    const auto opaqueBackground = background.withAlpha ((juce::uint8) 255);
    auto a = relativeLuminance (opaqueBackground.overlaidWith (text)), b = relativeLuminance (opaqueBackground);
    if (a < b)
        std::swap (a, b);
    return (a + 0.05) / (b + 0.05);
}

juce::Colour readableOn (juce::Colour colour, juce::Colour background, double minimum)
{
    auto bestRatio = contrastRatio (colour, background);
    if (bestRatio >= minimum)
        return colour;

    // The smallest step towards black or towards white that reaches the floor; failing both,
    // the end that comes closest.
    constexpr int steps = 256;
    auto best = colour;
    // Both ends are tried at each share, so the search stops at the first share where either
    // passes; black wins a tie.
    for (int i = 1; i <= steps; ++i)
    {
        const auto share = (float) i / (float) steps;
        for (auto end : { juce::Colours::black, juce::Colours::white })
        {
            const auto moved = colour.interpolatedWith (end.withAlpha (colour.getAlpha()), share);
            const auto ratio = contrastRatio (moved, background);
            if (ratio >= minimum)
                return moved;
            if (ratio > bestRatio)
            {
                best = moved;
                bestRatio = ratio;
            }
        }
    }
    return best;
}

juce::Colour backgroundFor (juce::Colour text, juce::Colour background, double minimum)
{
    // Judged on the blended result, so a translucent text counts as it looks on this background.
    const auto away = background.overlaidWith (text).getPerceivedBrightness() >= 0.5f ? juce::Colours::black
                                                                                      : juce::Colours::white;
    constexpr int steps = 256;
    auto moved = background;
    // Step 0 tests the background unchanged; the last step is full black or white, returned even
    // if it misses the minimum.
    for (int i = 0; i <= steps && contrastRatio (text, moved) < minimum; ++i)
        moved = background.interpolatedWith (away.withAlpha (background.getAlpha()), (float) i / (float) steps);
    return moved;
}

// A move made for one background can spoil the fit to an earlier one, hence the rounds. If no
// colour serves them all, the last background in the list has the final say.
juce::Colour readableOnAll (juce::Colour colour, std::initializer_list<juce::Colour> backgrounds, double minimum)
{
    // Each move keeps to its direction, so a few rounds settle it whenever one colour can serve all.
    for (int round = 0; round < 4; ++round)
        for (auto background : backgrounds)
            colour = readableOn (colour, background, minimum);
    return colour;
}
