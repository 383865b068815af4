#include "editor/views/ledVUMeterComponent.h"

#include <cmath>

namespace
{
constexpr float linearFallBelow = 0.81f;
constexpr float linearFallPerCall = 0.0025f;
constexpr float exponentialFallPerCall = 0.82f;

/** Decibels of a linear level, floor dB at and below silence. */
float decibels (float level, float floor)
{
    return level > 0.0f ? juce::jmax (floor, 20.0f * std::log10 (level)) : floor;
}

juce::String levelText (float level)
{
    const auto db = decibels (level, -100.0f);
    if (db <= -60.0f)
        return "-"
               + juce::String::charToString ((juce::juce_wchar) 0x7f);   // the embedded face draws U+007F as infinity

    // std::nearbyint rounds halves to even in the default rounding mode.
    const auto rounded = (int) std::nearbyint (db);
    return (db >= 0.0f ? "+" : "") + juce::String (rounded);
}

juce::Colour levelColour (float level)
{
    const auto db = decibels (level, -60.0f);
    if (db < -6.0f)
    {
        const auto u = juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 54.0f);
        const auto sb = 0.2f + 0.8f * u * u;
        return juce::Colour::fromHSV (0.33f, sb, sb, 1.0f);
    }
    if (db < -0.9f)
        return juce::Colour::fromHSV (0.33f - (db + 6.0f) / 5.0f * 0.17f, 0.8f, 0.8f, 1.0f);
    return juce::Colour::fromHSV (0.0f, 1.0f, 1.0f, 1.0f);
}
}

ledVUMeterComponent::ledVUMeterComponent (ProcessorServices& processorToUse) : processor (&processorToUse)
{
    startTimer (timerPeriodMs);
}

ledVUMeterComponent::~ledVUMeterComponent() { stopTimer(); }

void ledVUMeterComponent::setLevel (float input)
{
    const auto x = juce::jlimit (0.0f, 1.0f, std::isnan (input) ? 0.0f : input);
    const auto previous = level;
    if (x > level)
    {
        level = x;
    }
    else
    {
        const auto fallen = level >= linearFallBelow ? level - linearFallPerCall : level * exponentialFallPerCall;
        level = juce::jmax (fallen, x);
    }

    // Both follow the level alone; the text is empty only before the first call.
    if (level == previous && text.isNotEmpty())
        return;
    text = levelText (level);
    colour = levelColour (level);
}

void ledVUMeterComponent::timerCallback()
{
    if (processor == nullptr)
        return;

    // At rest nothing drawn changes: no repaint then.
    const auto shownText = text;
    const auto shownColour = colour;
    setLevel (processor->meterLevel.load (std::memory_order_relaxed));
    if (text != shownText || colour != shownColour)
        repaint();
}

void ledVUMeterComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (colour);
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 4.0f);

    g.setColour (juce::Colour (colour.getRed(), colour.getRed(), (juce::uint8) 0x04));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 4.0f, 1.0f);

    auto font = getLookAndFeel().getPopupMenuFont();
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 0.682f * h);
    if (font.getHeight() != fontHeight)
        font.setHeight (fontHeight);
    g.setFont (font);
    g.setColour (colour.contrasting (juce::Colours::white, 0.9f));   // white, darkened as far as a bright lamp needs
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}
