#pragma once

#include "controls/MolvexLookAndFeel_V1.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  Painting shared by the editor's panels and views. Message thread only. */
namespace tarvelo
{
// The theme in force for a component: isDarkTheme (controls/MolvexLookAndFeel_V1.h).

/** The effect panels' background: the shared theme colours set for c's theme, a horizontal
        gradient from colour 1 at both edges to colour 2 in the middle, and a line of colour 4 along
        the top edge. Leaves colour 4 set. */
void paintEffectPanelBackground (juce::Graphics&, const juce::Component& c);

/** A panel shaded from the top: c's slider thumb colour darkened by 0.9 (moved further from the
        theme's text colour where that text would not reach the contrast floor on it), opaque at
        the top and at alpha 204 from half height down, filling c's bounds with corners of 4. */
void paintThumbShadedPanel (juce::Graphics&, const juce::Component& c);
}
