#include "editor/views/TopSpaceBackground.h"

#include "controls/MolvexLookAndFeel_V1.h"
#include "controls/ThemeColours.h"

namespace tarvelo
{
namespace
{
    constexpr int bandHeight = 44;

    // What lies under the titles and the warp panel: the window's body (the lightest of its dark
    // shades, the darkest of its light ones, where the titles run) and the band across the top.
    constexpr juce::uint32 titleBackgroundDark = 0xff2a2a30, titleBackgroundLight = 0xff9e9ea0;
    constexpr juce::uint32 warpBackgroundDark = 0xff2a2a30, warpBackgroundLight = 0xffb4b4c4;
}

TopSpaceBackground::TopSpaceBackground()
{
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
}

void TopSpaceBackground::paint (juce::Graphics& g)
{
    const bool dark = isDarkTheme (*this);
    const auto W = (float) getWidth();
    const int H = getHeight();

    const juce::Rectangle<float> band { 0.0f, -0.5f, W, (float) bandHeight + 10.0f };
    const auto top = band.getY() + 4.5f, bottom = band.getBottom();

    juce::Path bandPath;
    bandPath.startNewSubPath (0.0f, top);
    bandPath.lineTo (0.0f, bottom);
    bandPath.lineTo (W, bottom);
    bandPath.lineTo (W, top);
    bandPath.closeSubPath();

    juce::ColourGradient gradient (juce::Colour (dark ? 0x44111111u : 0x44aaaaaau), 0.0f, 0.0f,
                                   juce::Colour (dark ? 0xaa111111u : 0x11aaaaaau), W, 0.0f, false);
    gradient.addColour (0.5, juce::Colour (dark ? 0xff3a3a45u : 0xffffffffu));
    g.setGradientFill (gradient);
    g.fillPath (bandPath);

    g.setColour (findColour (juce::ResizableWindow::backgroundColourId).withAlpha ((juce::uint8) 0x73));
    g.strokePath (bandPath, juce::PathStrokeType (0.4f));
    g.fillRect (0.0f, 0.0f, 804.0f, 4.5f);

    const juce::Colour titleBackground (dark ? titleBackgroundDark : titleBackgroundLight);
    const juce::Colour warpBackground (dark ? warpBackgroundDark : warpBackgroundLight);
    const auto titleFont = getLookAndFeel().getPopupMenuFont().withHeight (16.5f).withExtraKerningFactor (0.02f);
    const juce::Colour columnShade (dark ? 0x08ffffffu : 0x11111111u);
    const juce::Colour edge (dark ? 0xff555555u : 0xff444444u);
    // The titles in the edge's grey, made as much lighter or darker as they need to read on the
    // columns' shade of the window.
    const auto titleColour = readableOn (edge, titleBackground.overlaidWith (columnShade), textContrastFloor + 0.2);
    int x = 0;

    for (auto* title : columnTitles)
    {
        g.setColour (columnShade);
        g.fillRect (x, 0, columnWidth, H);

        {
            g.setColour (titleColour);
            // Laid out along the bottom from the column's left edge, then turned to read upwards.
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::rotation (-1.57f, (float) x, (float) H));
            g.setFont (titleFont);
            g.drawText (title, x, H, titleLength, titleHeight, juce::Justification::right, false);
        }

        g.setColour (edge);
        if (H > 0)
            g.fillRect (x, 0, 1, H);

        x += columnStep;
    }

    const juce::Colour warpPanel (dark ? 0xdd222222u : 0xddbbbbccu);
    g.setColour (warpPanel);
    g.fillRoundedRectangle (4.0f, 6.0f, 328.0f, 48.0f, 2.3f);

    g.setColour (
        readableOn (juce::Colour (0xbb8a0e0eu), warpBackground.overlaidWith (warpPanel), textContrastFloor + 0.2));
    g.setFont (getLookAndFeel().getPopupMenuFont());
    g.drawFittedText ("WARP engine", 141, 16, 80, 18, juce::Justification::centred, 1);

    juce::Path arrow;
    arrow.addArrow ({ 24.0f, 50.0f, 322.0f, 50.0f }, 0.0f, 4.0f, 4.0f);
    g.setColour (juce::Colour (dark ? 0xff848484u : 0xff464646u));
    g.strokePath (arrow, juce::PathStrokeType (0.59f));
}
}
