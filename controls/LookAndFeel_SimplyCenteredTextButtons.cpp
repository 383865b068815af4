/*
 * Settles on one face in the constructor, with the base's as the fallback, and answers each font
 * request with it. Drawing takes the stored 16-pixel font and rescales it to the button. Whether a
 * button loses its face colour depends on a property kept on the button itself, set by keepFace
 * and read by drawButtonText.
 */
#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"

#include "controls/EmbeddedTypefaces.h"
#include "controls/TextFit.h"

namespace tarvelo
{
using namespace juce;

LookAndFeel_SimplyCenteredTextButtons::LookAndFeel_SimplyCenteredTextButtons()
    : typeface (EmbeddedTypefaces::createCaption())
{
    if (typeface == nullptr)
        typeface = getTypeface();   // the base's face: already checked, or the system face

    font = Font (typeface).withHeight (16.0f);
    // Follows the fallback above, so the default face is the one the member ended up with.
    setDefaultSansSerifTypeface (typeface);
}

LookAndFeel_SimplyCenteredTextButtons::~LookAndFeel_SimplyCenteredTextButtons()
{
    font = Font();
    typeface = nullptr;
}

Typeface::Ptr LookAndFeel_SimplyCenteredTextButtons::getTypefaceForFont (const Font&) { return typeface; }

void LookAndFeel_SimplyCenteredTextButtons::drawButtonText (Graphics& g, TextButton& button,
                                                            bool shouldDrawButtonAsHighlighted, bool)
{
    const auto W = button.getWidth(), H = button.getHeight();
    // A 24-pixel button gives an indent of 2 and text 20 pixels high.
    const auto yIndent = roundToInt (0.1f * (float) H);
    const auto textHeight = H - 2 * yIndent;

    auto colour = button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId)
                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (shouldDrawButtonAsHighlighted)
        colour = colour.interpolatedWith (Colour (0xffff0000), 0.5f);

    constexpr float minimumScale = 0.9f;
    g.setFont (
        fontFittingWidth (font.withHeight ((float) textHeight), button.getButtonText(), (float) (W - 4), minimumScale));
    g.setColour (colour);

    if (W - 4 > 0)
        g.drawFittedText (button.getButtonText(), 2, yIndent - 1, W - 4, textHeight, Justification::centred, 1,
                          minimumScale);

    // These buttons have no face; an unchanged colour causes no further repaint.
    if (! button.getProperties()[keepsFaceProperty])
        button.setColour (TextButton::buttonColourId, Colour (0x00000000));
}

const Identifier LookAndFeel_SimplyCenteredTextButtons::keepsFaceProperty { "tarvKeepsFace" };

void LookAndFeel_SimplyCenteredTextButtons::keepFace (Button& button)
{
    // Has to happen before the first paint: drawButtonText overwrites the face colour and keeps no
    // copy of the old one.
    button.getProperties().set (keepsFaceProperty, true);
}
}
