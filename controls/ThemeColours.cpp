#include "controls/ThemeColours.h"

namespace
{
// The dark values; the light ones are these lifted towards white.
const juce::uint32 baseThemeColours[numThemeColours] = { 0xff1a1a1e, 0xff2d2d35, 0xff3a3a45, 0xff4a4a52, 0xff50504d };
}

juce::Colour themeColours[numThemeColours] = { juce::Colour (baseThemeColours[0]), juce::Colour (baseThemeColours[1]),
                                               juce::Colour (baseThemeColours[2]), juce::Colour (baseThemeColours[3]),
                                               juce::Colour (baseThemeColours[4]) };

void setThemeColours (bool dark)
{
    const auto amount = dark ? 0.0f : 0.35f;

    for (int i = 0; i < numThemeColours; ++i)
        themeColours[i] = juce::Colour (baseThemeColours[i]).contrasting (amount);
}

juce::Colour scaledRgb (juce::Colour c, float factor)
{
    const auto scale = [factor] (juce::uint8 v) { return (juce::uint8) ((float) v * factor); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

juce::Colour towardsWhite (juce::Colour c, float share)
{
    const auto lift = [share] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * share); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
