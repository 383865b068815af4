/*
 * Splits the mouse by button: a left press drags the value, a right press opens a text field that
 * is placed in the parent. A number entered there goes to the slider with an asynchronous
 * notification, and the field hides itself. paint() is where displayValue catches up with the
 * slider, and the next right press offers that copy for editing.
 */
#include "controls/SliderPanel.h"

#include <cmath>

namespace tarvelo
{
using namespace juce;

SliderPanel::SliderPanel()
{
    setSliderStyle (Slider::RotaryHorizontalDrag);
    setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    setVelocityBasedMode (true);
    setMouseDragSensitivity (284);

    editLabel.setColour (Label::backgroundColourId, Colour (0xffaa0000));
    editLabel.setEditable (true, false, false);
    editLabel.onTextChange = [this] {
        const auto typed = getValueFromText (editLabel.getText());

        if (std::isfinite (typed))   // "nan" or "inf" typed in changes nothing
        {
            // This holds the number before the slider's range has limited it; the next paint
            // replaces it with the slider's own value.
            displayValue = (float) typed;
            setValue (displayValue, sendNotificationAsync);
        }

        editLabel.setVisible (false);
        repaint();
    };
}

SliderPanel::~SliderPanel()
{
    if (auto* parent = editLabel.getParentComponent())
        parent->removeChildComponent (&editLabel);
}

void SliderPanel::mouseDown (const MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // These are the parent's coordinates, as the field becomes the parent's child: a panel at
        // y 40 and 20 high puts it at 60 to 80.
        editLabel.setBounds (getX(), getY() + getHeight(), getWidth(), getHeight());
        editLabel.setText (getTextFromValue (displayValue), dontSendNotification);
        editLabel.toFront (false);

        if (auto* parent = getParentComponent())
            parent->addAndMakeVisible (editLabel);

        return;
    }

    // Also when a typed value has already hidden it: the field never outstays the next press.
    if (auto* parent = editLabel.getParentComponent())
        parent->removeChildComponent (&editLabel);

    setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    setMouseCursor (MouseCursor::UpDownLeftRightResizeCursor);
    RightClickSafeSlider::mouseDown (e);
}

void SliderPanel::mouseDrag (const MouseEvent& e)
{
    if (isEnabled())
        RightClickSafeSlider::mouseDrag (e);   // a right drag moves nothing

    setMouseCursor (MouseCursor::UpDownLeftRightResizeCursor);
}

void SliderPanel::mouseUp (const MouseEvent& e)
{
    setMouseCursor (MouseCursor::NormalCursor);
    RightClickSafeSlider::mouseUp (e);
}

void SliderPanel::paint (Graphics& g)
{
    g.fillAll (findColour (Slider::backgroundColourId, true));
    displayValue = (float) getValue();
    // The lower limit keeps the font height above zero when the panel has no height yet.
    g.setFont (getLookAndFeel().getPopupMenuFont().withHeight (jlimit (0.1f, 10000.0f, 0.684f * (float) getHeight())));
    g.setColour (findColour (Slider::textBoxTextColourId, true));
    g.drawText (getTextFromValue (displayValue), getLocalBounds(), Justification::centred, false);
}
}
