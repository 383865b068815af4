#pragma once

#include "platform/ScopedMessageBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The tooltip copy-and-translate action. Attached as a mouse listener to the editor's main window
    and everything inside it: Ctrl+Shift+left-click puts the tooltip under the mouse on the
    clipboard and offers to open the web translator with the text filled in. The press still
    reaches the control; buttons that must not react use tarvelo::IgnoresTooltipCopyClick.

    At most one box is open per listener; a second gesture replaces it, and destroying the listener
    closes it. Message thread only. */
class CContextCall : public juce::MouseListener
{
public:
    void mouseDown (const juce::MouseEvent& event) override;

    /** The tooltip the gesture copies for a press on component: the first non-empty tooltip of a
        tooltip client from component up through its parents; empty when there is none. */
    static juce::String findTooltip (juce::Component* component);

    /** The box's text for a copied tooltip. */
    static juce::String makeMessage (const juce::String& tooltip);

    /** The box the last gesture opened, while it is up; null otherwise. */
    juce::AlertWindow* getOpenBox() const { return messageBox.getWindow(); }

private:
    platform::ScopedMessageBox messageBox;
};
