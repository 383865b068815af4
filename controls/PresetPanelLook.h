#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The common look of the preset browser, the preset toolbar, the save dialog and the generator
    panel: colours derived from the look-and-feel's window background and text colour, fonts in its
    typeface, and a small icon drawn from a preset type's text. No state; message thread only.
*/
namespace tarvelo
{
/** The program's own colour ids, stored in a look-and-feel by applyPresetPanelColours. */
enum PresetPanelColourIds
{
    presetPanelBackgroundColourId = 0x04244444,   // browser, toolbar and generator panel background
    presetPanelHeaderColourId = 0x04244445,   // header strip of the browser and the generator panel
    filterHeadingBackgroundColourId = 0x04244446,   // filter tree headings
    presetSelectionColourId = 0x04244448,   // selected row and tree item, the tree's tag icons
    presetRowStripeColourId = 0x04244449,   // odd table rows
    presetCellTextColourId = 0x0424444A,   // table cell text
    filterHeadingTextColourId = 0x0424444B,   // tree heading text
    filterItemTextColourId = 0x0424444C,   // tree item text
    presetEditedTextColourId = 0x0424444D,   // edited cells, the browser's unsaved-changes label
    presetWarningColourId = 0x0424444E   // background of the table's name warning
};

/** Derives the ten panel colours from the look-and-feel's window background and list text colour
    and stores them in it, replacing earlier values. Null does nothing. Callers run it in paint and
    colourChanged, so the colours follow a theme change at the next repaint. */
void applyPresetPanelColours (juce::LookAndFeel* lookAndFeel);

/** A plain font of this height and extra kerning in the typeface that the component's look-and-feel
    (its own, a parent's, else the default) gives for it. */
juce::Font makePanelFont (const juce::Component& component, float height, float kerning);

/** A size x size icon whose pattern comes from the characters of text, its hue from the text's hash
    and its lightness from colour: the same text always draws the same icon. Draws nothing for an
    empty text or a size of 2 or less. */
void drawTagIcon (juce::Graphics& g, const juce::String& text, juce::Colour colour, int size);
}
