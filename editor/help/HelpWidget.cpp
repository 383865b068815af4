/*
 * Draws a rounded box in the button colour with the caption in a contrasting one; the highlighted
 * and pressed flags are ignored, so hovering or pressing doesn't change its look.
 */
#include "editor/help/HelpWidget.h"

namespace tarvelo
{
HelpWidget::HelpWidget() : juce::TextButton ("?")
{
    setMouseCursor (juce::MouseCursor::WaitCursor);
    setBufferedToImage (true);
    setPaintingIsUnclipped (true);
}

void HelpWidget::paintButton (juce::Graphics& g, bool, bool)
{
    const auto face = findColour (buttonColourId);
    g.setColour (face);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    g.setFont ((float) getHeight());
    g.setColour (face.contrasting (0.98f));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
}
}
