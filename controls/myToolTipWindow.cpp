/*
 * Supplies the framework's tip text, or none while tipsEnabled is false.
 */
#include "controls/myToolTipWindow.h"

juce::String myToolTipWindow::getTipFor (juce::Component& component)
{
    if (! tipsEnabled)
        return {};

    return juce::TooltipWindow::getTipFor (component);
}
