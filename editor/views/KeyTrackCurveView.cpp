/*
 * Plots key-tracking gain against frequency on a logarithmic axis, over a grid of octave lines.
 * Nothing is cached: paint reads the current values and works the whole curve out again, so a
 * parameter change needs no more than a repaint. That repaint comes straight from the listener on
 * the message thread, or from the timer through an atomic flag on other threads.
 */
#include "editor/views/KeyTrackCurveView.h"
#include "engine/voice/KeyTrackCurve.h"

#include <cmath>

namespace
{
constexpr float lowestHz = 12.0f;
constexpr float axisRatio = 333.33334f;   // 4000 Hz / 12 Hz
constexpr float middleCRatio = 21.8025f;   // 261.63 Hz / 12 Hz
constexpr float pointStep = 1.5f;   // pixels between the curve's points

// Equal frequency ratios take equal widths: 12 Hz (ratio 1) falls at 0, 4000 Hz at width, and
// middle C at 4.45 / 8.38, about 53 % of it.
float axisX (float ratioToLowest, float width) { return std::log2 (ratioToLowest) / std::log2 (axisRatio) * width; }
}

KeyTrackCurveView::KeyTrackCurveView (juce::AudioProcessorValueTreeState* treeToUse) : tree (treeToUse)
{
    if (tree == nullptr)
        return;

    for (const auto* id : { &cornerId, &gainId, &slopeId })
        tree->addParameterListener (*id, this);
    startTimer (repaintPollMs);
}

KeyTrackCurveView::~KeyTrackCurveView()
{
    stopTimer();
    // The listeners come off through the stored pointer, so the tree must outlive the view.
    if (tree != nullptr)
        for (const auto* id : { &cornerId, &gainId, &slopeId })
            tree->removeParameterListener (*id, this);
}

void KeyTrackCurveView::parameterChanged (const juce::String&, float)
{
    // Any thread. Off the message thread nothing but the flag: posting a message allocates.
    if (juce::MessageManager::existsAndIsCurrentThread())
        repaint();
    else
        repaintPending.store (true);
}

void KeyTrackCurveView::timerCallback()
{
    // Reading and clearing in one step keeps a change that arrives just afterwards for the next
    // tick.
    if (repaintPending.exchange (false))
        repaint();
}

void KeyTrackCurveView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto yTop = 0.1f * h, yBase = 0.9f * h, span = 0.8f * h;

    g.fillAll (juce::Colour (0xe6000000));

    if (getWidth() > 0)
    {
        g.setColour (juce::Colour (0x1affffff));
        g.fillRect (0, (int) (yBase - span / 2.0f), getWidth(), 1);
        g.setColour (juce::Colour (0x33ffffff));
        g.fillRect (0, (int) yBase, getWidth(), 1);
    }

    g.setColour (juce::Colour (0x2effffff));
    // Eight lines, from 24 Hz doubling up to 3072 Hz.
    for (float f = 24.0f; f < 4000.0f; f *= 2.0f)
        if (yBase > yTop)
            g.fillRect (juce::Rectangle<float> ((float) (int) axisX (f / lowestHz, w), yTop, 1.0f, yBase - yTop));

    g.setColour (juce::Colour (0x80ffffff));   // the faintest white that reads on the view's black
    g.setFont (10.0f);
    const auto xC = axisX (middleCRatio, w);
    g.drawText ("C4", (int) xC - 10, (int) yBase - 10, 20, 10, juce::Justification::centredTop, true);

    g.setColour (juce::Colour (0x66808080));
    g.drawRect (getLocalBounds(), 1);

    float corner = 400.0f, cornerGain = 0.5f, slope = 1.0f;
    if (tree != nullptr)
    {
        const auto read = [this] (const juce::String& id, float fallback) {
            const auto* value = tree->getRawParameterValue (id);
            return value != nullptr ? value->load() : fallback;
        };
        corner = read (cornerId, corner);
        cornerGain = read (gainId, cornerGain);
        slope = read (slopeId, slope);
    }

    juce::Path curve;
    // At zero width the loop still runs once, for x = 0, and the guard below avoids dividing by
    // zero.
    for (float x = 0.0f; x <= w; x += pointStep)
    {
        const auto f = lowestHz * std::pow (axisRatio, w > 0.0f ? x / w : 0.0f);
        // Level 0 lies on the base line and level 1 at yTop, a tenth of the height from the top.
        const auto y = yBase - keyTrackCurveLevel (f, corner, cornerGain, slope) * span;   // the voice's level
        if (x == 0.0f)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }
    g.setColour (juce::Colour (0xe600ffff));
    g.strokePath (curve, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
