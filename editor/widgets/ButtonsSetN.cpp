#include "editor/widgets/ButtonsSetN.h"

namespace tarvelo
{
ButtonsSetN::ButtonsSetN() = default;

ButtonsSetN::~ButtonsSetN()
{
    attachment.reset();   // no value arrives once the row is going
}

void ButtonsSetN::addItem (const juce::String& text)
{
    if (count >= maxButtons)
        return;

    const int index = count;
    auto& button = buttons[index];
    button.setButtonText (text);
    button.setRadioGroupId (radioGroup);
    button.setClickingTogglesState (true);
    // The radio group also "clicks" the button it turns off: only the one turned on counts.
    button.onClick = [this, index] {
        if (attachment == nullptr || ! buttons[index].getToggleState())
            return;

        attachment->setValueAsCompleteGesture ((float) index);

        if (onUserChoice != nullptr)
            onUserChoice (index);
    };
    addAndMakeVisible (button);
    ++count;
    resized();
}

void ButtonsSetN::setupAsync (juce::RangedAudioParameter& parameter)
{
    // The attachment calls back on the message thread; the value is posted once more so that
    // the buttons always follow one message after the change, whoever made it.
    attachment = std::make_unique<juce::ParameterAttachment> (parameter,
                                                              [safe = SafePointer<ButtonsSetN> (this)] (float value) {
                                                                  juce::MessageManager::callAsync ([safe, value] {
                                                                      if (auto* row = safe.getComponent())
                                                                          row->valueArrived (value);
                                                                  });
                                                              });
    attachment->sendInitialUpdate();
}

void ButtonsSetN::valueArrived (float value)
{
    const int index = juce::roundToInt (value);

    if (index >= 0 && index < count)
        buttons[index].setToggleState (true, juce::dontSendNotification);

    if (isVisible() && onChange != nullptr && isShowing())
        onChange (index);
}

void ButtonsSetN::setTooltip (const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip (newTooltip);

    for (auto& button : buttons)
        button.setTooltip (newTooltip);
}

void ButtonsSetN::resized()
{
    if (count == 0)
        return;

    const int w = getWidth() / count;   // the remainder stays empty at the right

    for (int i = 0; i < count; ++i)
        buttons[i].setBounds (i * w, 0, w, getHeight());
}
}
