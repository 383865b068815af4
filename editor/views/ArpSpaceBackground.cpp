/*
 * Draws the shape once per theme into cached images, so that paint only has to pick one and
 * stretch it over the component. Until renderBackground has run there is nothing to show, and as
 * it doesn't repaint, new pictures appear at the next paint.
 */
#include "editor/views/ArpSpaceBackground.h"

#include "controls/MolvexLookAndFeel_V1.h"
#include "controls/ThemeColours.h"

namespace tarvelo
{
ArpSpaceBackground::ArpSpaceBackground()
{
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
}

juce::Path ArpSpaceBackground::makeOutline (juce::Rectangle<float> area)
{
    const auto x0 = area.getX(), y0 = area.getY(), w = area.getWidth(), h = area.getHeight();

    juce::Path half;
    half.startNewSubPath (x0, y0 + h);
    half.cubicTo (x0 + h / 2.0f, y0 - 0.2f * h, x0 + w / 2.0f - h, y0 + h / 2.0f, x0 + w / 2.0f, y0 + h / 4.0f);
    // Goes half a height below the area, so the slanting edge back to the start falls outside the
    // picture and is cut off.
    half.lineTo (x0 + w / 2.0f, y0 + 1.5f * h);
    half.lineTo (x0, y0 + h);

    auto outline = half;
    // Maps x to w - x: 0 lands on w, and w / 2 stays put. The halves therefore meet only when the
    // area starts at x 0.
    outline.addPath (half, juce::AffineTransform (-1.0f, 0.0f, w, 0.0f, 1.0f, 0.0f));
    return outline;
}

void ArpSpaceBackground::renderBackground (juce::Rectangle<int> area)
{
    const auto a = area.toFloat();
    const auto outline = makeOutline (a);

    for (bool dark : { true, false })
    {
        setThemeColours (dark);
        juce::ColourGradient gradient (themeColours[1], a.getX(), 0.0f, themeColours[1], a.getRight(), 0.0f, false);
        gradient.addColour (0.5, themeColours[2]);

        juce::Image picture (juce::Image::ARGB, area.getWidth(), (int) (a.getHeight() + 0.5f), true);
        juce::Graphics g (picture);
        g.setGradientFill (gradient);
        g.fillPath (outline);
        g.setColour (themeColours[2]);
        g.strokePath (outline, juce::PathStrokeType (1.0f));

        (dark ? darkPicture : lightPicture) = picture;
    }

    // The loop's last pass left the shared colours on the light theme.
    setThemeColours (true);
}

void ArpSpaceBackground::paint (juce::Graphics& g)
{
    const auto& picture = isDarkTheme (*this) ? darkPicture : lightPicture;

    if (! picture.isValid())
        return;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
}
