/*
 * Draws the check box from its height alone: the font height is derived first, the tick box is
 * sized from the font and the text starts beyond the box.
 */
#include "presets/ui/PresetsToggleButton.h"

#include "controls/PresetPanelLook.h"

namespace tarvelo
{
namespace
{
    constexpr float fontShareOfHeight = 0.75f;
    constexpr float largestFontHeight = 15.0f;
    constexpr int textGap = 10;   // between the tick box's start and the text, beyond the box
}

float PresetsToggleButton::fontHeightFor (int buttonHeight)
{
    // Grows with the button up to the cap: a height of 18 gives 13.5, and from 20 upwards it stays
    // at 15.
    return juce::jmin ((float) buttonHeight * fontShareOfHeight, largestFontHeight);
}

void PresetsToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float fs = fontHeightFor (getHeight());
    const float tick = tickSizeFor (fs);

    getLookAndFeel().drawTickBox (g, *this, 4.0f, ((float) getHeight() - tick) * 0.5f, tick, tick, getToggleState(),
                                  isEnabled(), highlighted, down);

    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.setFont (makePanelFont (*this, fs, 0.0f));
    if (! isEnabled())
        g.setOpacity (0.5f);

    // At height 18 the box is 14.85 wide and the text starts at 15 + 10 = 25.
    const int textX = juce::roundToInt (tick) + textGap;
    g.drawFittedText (getButtonText(), textX, 0, getWidth() - textX - 2, getHeight(), juce::Justification::centredLeft,
                      10);
}
}
