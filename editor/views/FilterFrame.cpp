/*
 * Fills one trapezoid with the theme's window colour, or with the standard window background under
 * any other look-and-feel.
 */
#include "editor/views/FilterFrame.h"

#include "controls/MolvexLookAndFeel_V1.h"

namespace tarvelo
{
// Clipping can be skipped because the path stays inside the component's bounds at widths from 18
// pixels up.
FilterFrame::FilterFrame() { setPaintingIsUnclipped (true); }

void FilterFrame::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();

    juce::Path frame;
    frame.startNewSubPath (slant, 0.0f);
    frame.lineTo (W - slant, 0.0f);
    frame.lineTo (W, H);
    frame.lineTo (0.0f, H);
    frame.closeSubPath();

    auto* ours = dynamic_cast<MolvexLookAndFeel_V1*> (&getLookAndFeel());
    g.setColour (ours != nullptr ? ours->currentScheme.getColour (0)
                                 : findColour (juce::ResizableWindow::backgroundColourId));
    g.fillPath (frame);
}
}
