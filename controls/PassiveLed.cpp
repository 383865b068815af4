/*
 * Turns a level into a lamp colour and paints it as a filled disc with a dark rim.
 */
#include "controls/PassiveLed.h"

#include <cmath>

namespace tarvelo
{
PassiveLed::PassiveLed()
{
    setPaintingIsUnclipped (true);
    setBufferedToImage (true);
    setEnabled (false);
}

PassiveLed::~PassiveLed() = default;

void PassiveLed::setLevel (float newLevel)
{
    // Not-a-number and infinities count as 0.
    level = std::isfinite (newLevel) ? juce::jlimit (0.0f, 1.0f, newLevel) : 0.0f;
    // Level 0.5 gives red 127, green 64, blue 4.
    colour = juce::Colour ((juce::uint8) (int) (level * 255.0f), (juce::uint8) (int) (level * 128.0f), (juce::uint8) 4,
                           (juce::uint8) 255);
    repaint();
}

void PassiveLed::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (colour);
    g.fillEllipse (0.0f, 0.0f, w, h);
    g.setColour (juce::Colour (0xff040404));
    // The half-pixel inset keeps the rim inside the bounds.
    g.drawEllipse (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 1.0f);
}
}
