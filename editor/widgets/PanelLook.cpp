#include "editor/widgets/PanelLook.h"

#include "controls/ThemeColours.h"

namespace tarvelo
{
void paintEffectPanelBackground (juce::Graphics& g, const juce::Component& c)
{
    setThemeColours (isDarkTheme (c));
    const auto width = (float) c.getWidth();

    juce::ColourGradient gradient (themeColours[1], 0.0f, 0.0f, themeColours[1], width, 0.0f, false);
    gradient.addColour (0.5, themeColours[2]);
    g.setGradientFill (gradient);
    g.fillRect (c.getLocalBounds());

    g.setColour (themeColours[4]);
    g.fillRect (0, 0, c.getWidth(), 1);
}

void paintThumbShadedPanel (juce::Graphics& g, const juce::Component& c)
{
    const auto base = c.findColour (juce::Slider::thumbColourId).darker (0.9f);
    g.setGradientFill (juce::ColourGradient (base.withAlpha ((juce::uint8) 255), 0.0f, 0.0f,
                                             base.withAlpha ((juce::uint8) 204), 0.0f, (float) c.getHeight() / 2.0f,
                                             false));
    g.fillRoundedRectangle (c.getLocalBounds().toFloat(), 4.0f);
}
}
