/*
 * Paints in layers, each over the last: translucent panel, optional picture, then caption. Panel
 * and picture are about 20% opaque normally and 50% when highlighted.
 */
#include "editor/widgets/PaintedButton.h"

namespace tarvelo
{
// Only the pointer is kept and every paint reads it, so the image must outlive the button.
PaintedButton::PaintedButton (const juce::String& caption, const juce::Image* pictureToShow)
    : juce::TextButton (caption), picture (pictureToShow)
{}

void PaintedButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    // The panel's colour stays current while the picture is drawn, so the picture takes its opacity.
    g.setColour (highlighted ? findColour (buttonOnColourId).withAlpha ((juce::uint8) 0x80)
                             : findColour (buttonColourId).withAlpha ((juce::uint8) 0x33));
    g.fillRect (bounds);

    if (picture != nullptr && picture->isValid())
    {
        // Confines the resampling quality to the picture.
        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (*picture, bounds, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }

    // A height of 50 gives 31; the lower limit keeps the font height positive when the button has
    // no height.
    g.setFont (
        getLookAndFeel().getPopupMenuFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.62f * bounds.getHeight())));
    g.setColour (findColour (highlighted ? textColourOnId : textColourOffId));
    g.drawText (getButtonText(), bounds, juce::Justification::centred, false);
}
}
