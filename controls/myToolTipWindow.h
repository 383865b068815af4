#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's tooltip window: the framework's, with a switch that turns every tip off.
    As the framework's, it withholds tips while a mouse button is held. Message thread only. */
class myToolTipWindow : public juce::TooltipWindow
{
public:
    using juce::TooltipWindow::TooltipWindow;

    /** The empty string while tips are off; otherwise the framework's choice of tip. */
    juce::String getTipFor (juce::Component&) override;

    bool tipsEnabled = true;   // written by the editor's help and options menu
};
