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
    // The shade is kept dark or light enough for the panel's texts: its captions in the label
    // colour and its knobs' values, which the dark theme mutes.
    const auto text = c.findColour (juce::Label::textColourId);
    const auto values = isDarkTheme (c) ? text.withAlpha ((juce::uint8) 176) : text;
    auto base = c.findColour (juce::Slider::thumbColourId).darker (0.9f).withAlpha ((juce::uint8) 255);
    // (With a little to spare for the lower half, through which the window shows.)
    constexpr double floor = textContrastFloor + 0.5;
    base = backgroundFor (values, backgroundFor (text, base, floor), floor);

    g.setGradientFill (juce::ColourGradient (base, 0.0f, 0.0f, base.withAlpha ((juce::uint8) 204), 0.0f,
                                             (float) c.getHeight() / 2.0f, false));
    g.fillRoundedRectangle (c.getLocalBounds().toFloat(), 4.0f);
}
}
