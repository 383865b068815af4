/*
 * Runs a private LFO offline and draws its output as a curve. A parameter change or a resize leads
 * to rebuildShape, which refills points from the current shape, slope and width; paint only reads
 * them. While the width is zero nothing is computed, so values that arrive before the first layout
 * are just stored and used by resized.
 */
#include "editor/views/CLFODisplay.h"

#include "controls/ThemeColours.h"

namespace tarvelo
{
namespace
{
    constexpr float pixelsPerCycle = 32.0f;
    constexpr float slopeScale = 0.186f, slopeOffset = 0.01f;
    constexpr int pointsBeyondWidth = 4;
}

CLFODisplay::CLFODisplay()
{
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
    lfo.useRandomGenerator (randomGenerator);
}

// The callbacks use lfo through this, and lfo is declared after attachments, so it would otherwise
// be destroyed while they were still registered.
CLFODisplay::~CLFODisplay() { attachments.clear(); }

void CLFODisplay::attachToParameters (juce::AudioProcessorValueTreeState& tree)
{
    attachments.clear();

    for (const juce::String id : { "lfowave", "lfoslewrate" })
    {
        auto* parameter = tree.getParameter (id);
        if (parameter == nullptr)
            continue;

        const auto isShape = id == "lfowave";
        attachments.push_back (std::make_unique<juce::ParameterAttachment> (*parameter, [this, isShape] (float value) {
            // Truncation makes steps of a quarter: 0.5 gives shape 2, 0.74 still gives 2, and only
            // 1.0 gives 4.
            if (isShape)
                shape = (int) (value * 4.0f);
            else
                slope = value;

            rebuildShape();
            repaint();
        }));
        attachments.back()->sendInitialUpdate();
    }
}

void CLFODisplay::rebuildShape()
{
    const auto w = getWidth();
    if (w <= 0)
        return;

    // At width 100 this is 404 points; paint takes every fourth, giving x 0 to 100, so the curve
    // reaches the right edge.
    points.resize ((size_t) (w * (int) pointsPerPixel + pointsBeyondWidth));
    lfo.setSampleRate ((float) w * pointsPerPixel);
    shapeValid = lfo.setWaveform (shape);
    // At width 100 the rate is 400 and the frequency 3.125, which is 128 points or 32 pixels a
    // cycle; the width cancels out.
    lfo.setFrequency ((float) w / pixelsPerCycle);
    // Reads the frequency back from the LFO, so it must follow setFrequency. A slope of 0 to 1
    // becomes 0.01 to 0.196.
    if (lfo.getFrequency() > 0.0f)
        lfo.slewLimiter.setSlope (slope * slopeScale + slopeOffset, lfo.getFrequency());

    lfo.restart();   // as the processor restarts its global LFO on a change of shape
    for (auto& p : points)
        p = lfo.getNextSlewedSample();   // the stepped and random shapes through the slew limiter
}

void CLFODisplay::resized()
{
    rebuildShape();
    repaint();
}

void CLFODisplay::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0x00000000), 0.0f, 0.0f, themeColours[2], (float) w, 0.0f, false));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), 1.0f);

    juce::ColourGradient centreFade (juce::Colour (0x00000000), 0.0f, 0.0f, juce::Colour (0x00000000), (float) w, 0.0f,
                                     false);
    centreFade.addColour (0.5, findColour (juce::Label::textColourId));
    g.setGradientFill (centreFade);
    if (w > 0)
        g.fillRect (0, h / 2, w, 1);

    if (! shapeValid)
        return;

    juce::Path curve;
    const auto step = (size_t) pointsPerPixel;
    for (size_t i = 0; i * step < points.size(); ++i)
    {
        const auto x = (float) i;
        // At height 50, a value of 1 lies at y 1, 0 at 25 on the centre line, and -1 at 49.
        const auto y = (float) (h / 2) - (float) (h - 2) * 0.5f * points[i * step];
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }
    // centreFade is still the fill in force, so the curve fades out towards both ends like the
    // centre line.
    g.strokePath (curve, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
}
