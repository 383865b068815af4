/*
 * Derives a family of panel colours from two theme colours, builds fonts in the theme's typeface
 * and turns a text into a small pattern. The colours live in the look-and-feel, so they have to be
 * stored there before a panel looks them up. The icon depends on nothing but its arguments, which
 * keeps it the same from one repaint to the next.
 */
#include "controls/PresetPanelLook.h"

#include "controls/ThemeColours.h"

namespace tarvelo
{
void applyPresetPanelColours (juce::LookAndFeel* lookAndFeel)
{
    if (lookAndFeel == nullptr)
        return;

    auto& lf = *lookAndFeel;
    // The two source colours have other ids than those written below, so repeated calls do not
    // darken the result step by step.
    const auto bg = lf.findColour (juce::ResizableWindow::backgroundColourId);
    const auto text = lf.findColour (juce::ListBox::textColourId);
    const auto d = scaledRgb (bg, 0.9090909f);

    lf.setColour (presetPanelBackgroundColourId, d);
    lf.setColour (presetPanelHeaderColourId, scaledRgb (d, 0.6666667f));
    lf.setColour (filterHeadingBackgroundColourId, d.withMultipliedBrightness (1.2f));
    // An alpha of 76, about 30 percent, lets the row beneath show through the selection.
    lf.setColour (
        presetSelectionColourId,
        d.contrasting (juce::Colour (0xff4444ff), 0.05f).withMultipliedSaturation (9.5f).withAlpha ((juce::uint8) 76));
    lf.setColour (presetRowStripeColourId, d.withMultipliedLightness (1.2f));
    lf.setColour (presetCellTextColourId, text);
    lf.setColour (filterHeadingTextColourId, text.withAlpha ((juce::uint8) 178));
    lf.setColour (filterItemTextColourId, text);
    // The edited cells' orange, on the rows of both shades and, as the unsaved-changes label, on
    // the header: lightened on the dark theme, darkened on the light one, as far as they need.
    lf.setColour (presetEditedTextColourId,
                  readableOnAll (d.contrasting (juce::Colour (0xff884400), 0.05f),
                                 { d, d.withMultipliedLightness (1.2f), scaledRgb (d, 0.6666667f) },
                                 textContrastFloor + 0.2));
    lf.setColour (presetWarningColourId, text.contrasting (juce::Colour (0xff550000), 0.5f));
}

juce::Font makePanelFont (const juce::Component& component, float height, float kerning)
{
    juce::Font font (height, juce::Font::plain);
    font.setExtraKerningFactor (kerning);
    if (auto typeface = component.getLookAndFeel().getTypefaceForFont (font))
    {
        // A font made from a typeface starts with its own height and kerning, so both are set
        // again.
        juce::Font withTypeface (typeface);
        withTypeface.setHeight (height);
        withTypeface.setExtraKerningFactor (kerning);
        return withTypeface;
    }
    return font;
}

void drawTagIcon (juce::Graphics& g, const juce::String& text, juce::Colour colour, int size)
{
    const int n = text.length();
    if (n == 0 || size <= 2)
        return;

    const auto h = (juce::uint64) text.hashCode64();   // h = h * 101 + c over the code points
    const juce::Colour hc ((juce::uint32) (h & 0xffffffffu));
    const auto lower = text.toLowerCase();
    const bool noise = lower.contains ("noise");
    const bool mirrored = lower.contains ("world") || lower.contains ("ethno");

    const float s = (float) (size - 2);
    // At least four cells to a row, more once the text exceeds 16 characters. A size of 18 with 8
    // characters gives s = 16, cells of 4 and a count of 16: four rows of four, starting at x = 1,
    // 5, 9 and 13.
    const float cell = s / juce::jmax ((float) n * 0.25f, 4.0f);
    const int count = (int) (s * s / (cell * cell));
    float alpha = 1.0f;

    juce::Path pattern;
    float x = 1.0f, y = 1.0f;
    for (int i = 0; i < count && y < s; ++i)
    {
        // The text repeats until the cells run out. Characters with an odd code add a block, full
        // height or 0.6 of it by the parity of code plus position: an "a" (97) is full in cell 0
        // and short in cell 1.
        const auto c = (juce::uint32) text[i % n];
        const float scale = ((c + (juce::uint32) i) & 1u) != 0 ? 1.0f : 0.6f;

        if ((c & 1u) != 0)
            pattern.addRectangle (x, y, cell, scale * cell);

        // Very short texts also get coloured cells, painted at once and therefore beneath the
        // pattern.
        if (n < 4)
        {
            g.setColour (
                juce::Colour::fromHSV ((float) (c % 128) / 128.0f, hc.getSaturation(), hc.getBrightness(), 1.0f));
            g.fillRect (x, y, 0.6f * cell, scale * cell);
        }

        if (noise)
        {
            if (i % 3 != 0)
            {
                g.setColour (juce::Colour (0xff999999));
                g.fillRect (x, y, 0.6f * cell, 0.6f * cell);
            }
            // The pattern turns faint, so the grey squares below it remain visible.
            alpha = 0.14f;
        }

        x += cell;
        if (x > s)
        {
            x = 1.0f;
            y += cell;
        }
    }

    if (mirrored)
    {
        // Turns a copy, so that the pattern is laid over itself at a right angle before the flip.
        auto turned = pattern;
        turned.applyTransform (juce::AffineTransform::rotation (1.5707963f, s * 0.5f, s * 0.5f));
        pattern.addPath (turned);
        pattern.applyTransform (juce::AffineTransform::verticalFlip (s));
    }

    if (pattern.isEmpty() || g.getClipBounds().isEmpty())
        return;
    // The hash bits also fill the colour's alpha, which withAlpha replaces.
    g.setColour (colour.contrasting (hc, 0.4f).withAlpha (alpha));
    g.fillPath (pattern);
}
}
