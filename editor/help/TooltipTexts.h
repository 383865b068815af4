#pragma once

#include "engine/params/ParameterTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** One tooltip: the parameter-table row it belongs to (0 ... 97), or the number of an extra text
    (0 ... 15). A null or empty text gives no tooltip. */
struct TooltipText
{
    int64_t index;
    const char* text;   // UTF-8
};

constexpr int numParameterTooltips = 98;
constexpr int numExtraTooltips = 16;
static_assert (numParameterTooltips == numParameters, "one tooltip for every parameter-table row");

/** One entry per parameter-table row in row order, then the extra texts. Looked up by position. */
extern const TooltipText tooltipTexts[numParameterTooltips + numExtraTooltips];

/** The extra texts, for controls that carry no parameter of their own. */
namespace ExtraTooltip
{
enum : int
{
    dwpmHelp = 0,
    amfmHelp,
    warpStartHelp,
    attackHelper,
    keyTiltToggle,
    arpEditToggle,
    hostSyncState,
    internalBpm,
    microtunerEditToggle,
    xyViewToggle,
    xTargetButton,
    yTargetButton,
    ccMapButton,
    flowView,
    generatorButton,
    helpButton
};
}

/** Puts text on component when it takes tooltips, else on those of its direct children that do
    (a composite control's inner slider and caption). An empty text changes nothing. */
void setTooltipDeep (juce::Component& component, const juce::String& text);

/** setTooltipDeep with the text of a parameter-table row; a row outside 0 ... 97 changes nothing. */
void setParameterTooltip (juce::Component& component, int row);

/** setTooltipDeep with one of the 16 extra texts; an index outside 0 ... 15 changes nothing. */
void setExtraTooltip (juce::Component& component, int index);

/** Every descendant of root whose component ID is a parameter ID gets that parameter's text. */
void applyParameterTooltips (juce::Component& root);
