/*
 * Paints a button in two independent steps, a filled face and then its text, each sized from the
 * button's current bounds and each at half strength when the button is disabled.
 */
#include "controls/LookAndFeel_PanelBtns.h"

#include "controls/TextFit.h"

namespace tarvelo
{
using namespace juce;

void LookAndFeel_PanelBtns::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Half a pixel in on each side; a button of width 0 gives width 0 here, not -1.
    const Rectangle<float> bounds (0.5f, 0.5f, jmax (0.0f, (float) button.getWidth() - 1.0f),
                                   jmax (0.0f, (float) button.getHeight() - 1.0f));

    // A focused button shows a stronger colour.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.4f : 1.0f)
                    .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Pressed is tested first, so a button both pressed and hovered gets just the stronger change.
    if (shouldDrawButtonAsDown)
        base = base.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        base = base.contrasting (0.05f);

    g.setColour (base);
    g.fillRoundedRectangle (bounds, 1.0f);
}

void LookAndFeel_PanelBtns::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto W = button.getWidth(), H = button.getHeight();

    // The height getTextButtonFont picked is replaced: a 20-pixel button starts from 18.4-pixel
    // text.
    g.setFont (fontFittingWidth (getTextButtonFont (button, H).withHeight (0.92f * (float) H), button.getButtonText(),
                                 (float) W, 1.0f));
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // A 4-pixel button gives 1; a 20-pixel one would give 6 and is held to 2.
    const auto yIndent = jmin (2, roundToInt (0.3f * (float) H));

    if (W > 0)
        g.drawText (button.getButtonText(),
                    Rectangle<float> (0.0f, (float) yIndent, (float) W, (float) (H - 2 * yIndent)),
                    Justification::centred, false);
}
}
