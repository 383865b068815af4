/*
 * Draws an embedded picture whose height is recomputed from each new width; without embedded data
 * the picture stays invalid and nothing is painted.
 */
#include "editor/views/show_logo_brivane.h"

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

namespace tarvelo
{
show_logo_brivane::show_logo_brivane() = default;

void show_logo_brivane::paint (juce::Graphics& g)
{
    if (! picture.isValid())
        return;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (picture, getLocalBounds().toFloat(),
                 juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void show_logo_brivane::resized()
{
    // A 400 by 100 picture at width 200 gives height 50. Changing the height re-enters resized(),
    // where the unchanged width yields the same height, so the recursion ends.
    if (picture.isValid() && picture.getWidth() > 0)
        setSize (getWidth(), (int) ((float) picture.getHeight() * (float) getWidth() / (float) picture.getWidth()));

    repaint();
}

std::unique_ptr<show_logo_brivane> makeLogoComponent()
{
    auto logo = std::make_unique<show_logo_brivane>();
    logo->setInterceptsMouseClicks (false, false);
    logo->setPaintingIsUnclipped (true);
#if BRIVANE_HAS_BINARY_DATA
    logo->picture = juce::ImageCache::getFromMemory (BinaryData::brivanelogo_png, BinaryData::brivanelogo_pngSize);
#endif
    return logo;
}
}
