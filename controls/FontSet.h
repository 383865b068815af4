#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The fonts the editor paints its own texts with: the embedded panel face in seven heights,
    and one plain 12-pixel font of the framework's default sans-serif family (which resolves
    through the default look-and-feel like any font without a typeface). Built once by its owner
    with makeFontSet and never changed. */
struct FontSet
{
    juce::Typeface::Ptr typeface;   // null when the embedded face could not be made
    juce::Font font20, font18, font16, font14, font12, font9, font11;
    juce::Font plainFont12;
};

/** Builds a FontSet. When the embedded face fails, the seven fonts are the framework's default
    font at the same heights and a warning box is shown asynchronously over associatedComponent.
    Message thread only. */
FontSet makeFontSet (juce::Component* associatedComponent);
