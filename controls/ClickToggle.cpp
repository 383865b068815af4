/*
 * Sorts mouse presses before the stock text button sees them, and passes on a second parameter's
 * values. One flag links a press to its drag and release: mouseDown decides whether the gesture is
 * swallowed, and the two later handlers obey it.
 */
#include "controls/ClickToggle.h"

namespace tarvelo
{
ClickToggle::ClickToggle (const juce::String& name) : juce::TextButton (name)
{
    setClickingTogglesState (true);
    setPaintingIsUnclipped (true);
}

ClickToggle::~ClickToggle()
{
    asyncAttachment.reset();   // detach from the parameter before the callbacks go
    onAsyncValue = nullptr;
    onRightClick = nullptr;
}

void ClickToggle::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown() && e.mods.isShiftDown() && e.mods.isLeftButtonDown())
    {
        swallowingClick = true;
        return;
    }

    // Cleared on each other press, so a swallowed gesture whose release never came cannot mute
    // this one.
    swallowingClick = false;

    if (e.mods.isRightButtonDown())
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    juce::TextButton::mouseDown (e);
}

void ClickToggle::mouseDrag (const juce::MouseEvent& e)
{
    if (! swallowingClick)
        juce::TextButton::mouseDrag (e);
}

void ClickToggle::mouseUp (const juce::MouseEvent& e)
{
    if (swallowingClick)
    {
        swallowingClick = false;
        return;
    }

    juce::TextButton::mouseUp (e);
}

void ClickToggle::setupAsync (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager)
{
    auto attachment = std::make_unique<juce::ParameterAttachment> (
        parameter,
        [this] (float value) {
            asyncValue = value;

            if (onAsyncValue)
                onAsyncValue (value);
        },
        undoManager);

    std::swap (asyncAttachment, attachment);   // the old one dies at the end of this scope
    attachment.reset();
    // Sent after the swap, so an onAsyncValue that uses asyncAttachment already finds the new one.
    asyncAttachment->sendInitialUpdate();
}
}
