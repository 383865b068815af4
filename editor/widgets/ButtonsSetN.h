#pragma once

#include "editor/widgets/IgnoresTooltipCopyClick.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarvelo
{
/** A row of up to twelve radio buttons bound to a choice parameter: button i stands for the
        value i. The row keeps no selection of its own: a click sets the parameter, and the lit
        button follows the parameter one posted message later, so clicks, automation and preset
        loads all reach onChange the same way. Message thread only. */
class ButtonsSetN : public juce::Component, public juce::SettableTooltipClient
{
public:
    ButtonsSetN();
    ~ButtonsSetN() override;

    /** Adds a button with text; ignored once twelve exist. */
    void addItem (const juce::String& text);

    /** Binds the row to parameter (replacing an earlier one); its current value arrives at once. */
    void setupAsync (juce::RangedAudioParameter& parameter);

    /** Stores the tooltip and gives it to all twelve buttons, added or not. */
    void setTooltip (const juce::String& newTooltip) override;

    void resized() override;

    /** How many of the buttons the row shows. */
    int getNumButtons() const noexcept { return count; }
    /** Button index (0 ... maxButtons - 1), shown or not. */
    IgnoresTooltipCopyClick<juce::TextButton>& getButton (int index) noexcept { return buttons[index]; }

    static constexpr int maxButtons = 12;
    static constexpr int radioGroup = 34567;

    std::function<void (int)> onChange;   // the index a parameter change selects, while the row shows
    /** The user clicked button i, which has just set the parameter to i (onChange still follows
            a message later): for what only the user's own choice may do. */
    std::function<void (int)> onUserChoice;

private:
    IgnoresTooltipCopyClick<juce::TextButton> buttons[maxButtons];
    int count = 0;
    std::unique_ptr<juce::ParameterAttachment> attachment;

private:
    /** A value of the parameter, posted to the message thread. */
    void valueArrived (float value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonsSetN)
};
}
