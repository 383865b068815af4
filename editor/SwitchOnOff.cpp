/*
 * Paints the switch itself: the toggle state picks the colours of triangle and caption, and the
 * pressed and highlighted flags lighten the triangle alone.
 */
#include "editor/SwitchOnOff.h"

namespace tarvelo
{
    SwitchOnOff::SwitchOnOff (const juce::String& caption)
        : juce::TextButton (caption)
    {
    }

    void SwitchOnOff::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        const auto on = getToggleState();
        auto c = findColour (on ? buttonOnColourId : buttonColourId);

        // The two effects add up: a press brightens c here, and the highlight brightens that
        // result again below.
        if (down)
            c = c.brighter (0.9f);

        g.setColour (highlighted ? c.brighter (0.5f) : c);

        const auto w = (float) getWidth(), h = (float) getHeight();
        juce::Path triangle;
        triangle.addTriangle (0.0f, 0.0f, w, 0.0f, 0.0f, h);
        g.fillPath (triangle);

        // A button 20 high gets a font height of 12; the lower limit keeps the height above zero
        // when the button has none.
        g.setFont (getLookAndFeel().getPopupMenuFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.6f * h)).boldened());
        const juce::Rectangle<float> textArea (1.0f, 0.0f, w, h);

        // A black copy under the coloured one keeps the caption readable on either colour.
        g.setColour (juce::Colour (0xff000000));
        g.drawText (getButtonText(), textArea, juce::Justification::topLeft, false);
        g.setColour (findColour (on ? textColourOnId : textColourOffId));
        g.drawText (getButtonText(), textArea, juce::Justification::topLeft, false);
    }
}
