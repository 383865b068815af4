#include "editor/views/FlowView.h"

#include "controls/MolvexLookAndFeel_V1.h"

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

namespace tarvelo
{
juce::Image invertedColours (const juce::Image& image)
{
    auto copy = image.convertedToFormat (juce::Image::ARGB);
    copy.duplicateIfShared();
    const juce::Image::BitmapData pixels (copy, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            // Unpremultiplied, so that half-transparent edges invert like the rest.
            const auto c = pixels.getPixelColour (x, y);
            pixels.setPixelColour (x, y,
                                   juce::Colour ((juce::uint8) (255 - c.getRed()), (juce::uint8) (255 - c.getGreen()),
                                                 (juce::uint8) (255 - c.getBlue()), c.getAlpha()));
        }

    return copy;
}

FlowView::FlowView (const juce::String& name) : juce::TextButton (name)
{
#if BRIVANE_HAS_BINARY_DATA
    picture = juce::ImageCache::getFromMemory (BinaryData::signalflow_png, BinaryData::signalflow_pngSize);
#endif

    if (picture.isValid() && picture.getWidth() > 0)
    {
        aspect = (float) picture.getHeight() / (float) picture.getWidth();
        popupHeight = (int) (aspect * (float) popupWidth);
    }

    onClick = [this] { showPicture(); };
}

FlowView::~FlowView()
{
    // The call-out lives in the editor: take it off the screen with the button.
    if (auto* box = callOut.getComponent())
    {
        box->setVisible (false);
        box->exitModalState (0);
    }
}

const juce::Image& FlowView::pictureForTheme()
{
    if (isDarkTheme (*this))
        return picture;

    if (! invertedPicture.isValid() && picture.isValid())
        invertedPicture = invertedColours (picture);

    return invertedPicture;
}

void FlowView::showPicture()
{
    auto* parent = getParentComponent();

    if (parent == nullptr || ! parent->isVisible() || ! picture.isValid())
        return;

    // Fitted into the call-out keeping its proportions, never enlarged.
    auto content = std::make_unique<juce::ImageComponent>();
    content->setImage (pictureForTheme(),
                       juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    content->setSize (popupWidth, popupHeight);
    callOut = &juce::CallOutBox::launchAsynchronously (std::move (content), { 0, 0, popupWidth, popupHeight }, parent);
}

void FlowView::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int targetWidth = juce::jmax (1, juce::roundToInt ((float) getWidth() * pixelScale));
    const int targetHeight = juce::jmax (1, juce::roundToInt ((float) getHeight() * pixelScale));
    const bool light = ! isDarkTheme (*this);

    if (picture.isValid()
        && (thumbnail.getWidth() != targetWidth || thumbnail.getHeight() != targetHeight || thumbnailInverted != light))
    {
        auto copy = picture;

        // Halving step by step keeps the thin lines of the drawing visible in the thumbnail.
        while (copy.getWidth() >= 2 * targetWidth && copy.getHeight() >= 2 * targetHeight)
            copy = copy.rescaled (copy.getWidth() / 2, copy.getHeight() / 2, juce::Graphics::highResamplingQuality);

        copy = copy.rescaled (targetWidth, targetHeight, juce::Graphics::highResamplingQuality);
        thumbnail = light ? invertedColours (copy) : copy;
        thumbnailInverted = light;
    }

    if (thumbnail.isValid())
        g.drawImage (thumbnail,
                     juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2),
                                             (float) juce::jmax (0, getHeight() - 2)),
                     juce::RectanglePlacement::stretchToFit);

    if (highlighted)
    {
        g.setColour (juce::Colour (0xaa1111ff));
        g.fillRect (getLocalBounds());
    }

    g.setColour (findColour (juce::Label::textColourId));
    g.drawRoundedRectangle (getLocalBounds().toFloat(), 2.0f, 1.0f);
    // The current font, in the typeface this button's look-and-feel gives it: the renderer caches
    // glyphs by the font's name, so "<Sans-Serif>" could bring back the glyphs of another typeface
    // that the process drew with before the editor's look-and-feel was in place.
    auto font = g.getCurrentFont();
    if (auto face = getLookAndFeel().getTypefaceForFont (font))
        font = juce::Font (face).withHeight (font.getHeight());
    g.setFont (font);
    g.drawText ("?", getLocalBounds(), juce::Justification::centred, false);
}
}
