#include "editor/widgets/IgnoresTooltipCopyClick.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const juce::ModifierKeys ctrlShift { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier };

struct ToggleButton : ::testing::Test
{
    ToggleButton()
    {
        button.setClickingTogglesState (true);
        button.setBounds (0, 0, 60, 20);
        button.setVisible (true);
        button.onClick = [this] { ++clicks; };
    }

    // Off screen a drag would take the button's pressed state away (the real pointer isn't over
    // it), so only the swallowed gesture gets one: a drag that reached the button would end it.
    void press (juce::ModifierKeys buttonAndKeys, bool withDrag = false)
    {
        button.mouseDown (test::mouseAt (button, { 10, 10 }, buttonAndKeys));
        if (withDrag)
            button.mouseDrag (test::mouseAt (button, { 12, 10 }, buttonAndKeys));
        button.mouseUp (test::mouseAt (button, { 10, 10 }, buttonAndKeys.withoutMouseButtons()));
    }

    tarvelo::IgnoresTooltipCopyClick<juce::TextButton> button;
    int clicks = 0;
};
}   // namespace

TEST_F (ToggleButton, TheCopyGestureNeitherPressesNorTogglesNorClicks)
{
    EXPECT_TRUE (button.getButtonText().isEmpty());
    const auto gesture = ctrlShift.withFlags (juce::ModifierKeys::leftButtonModifier);
    button.mouseDown (test::mouseAt (button, { 10, 10 }, gesture));
    EXPECT_FALSE (button.isDown());
    button.mouseUp (test::mouseAt (button, { 10, 10 }, ctrlShift));
    press (gesture, true);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (clicks, 0);

    // Keys held besides Ctrl and Shift don't make it another gesture.
    press (gesture.withFlags (juce::ModifierKeys::altModifier), true);
    EXPECT_EQ (clicks, 0);

    press (test::leftButton);   // the next plain click works as usual
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (clicks, 1);
}

TEST_F (ToggleButton, OtherPressesReachTheButton)
{
    for (auto mods :
         { test::rightButton, ctrlShift.withFlags (juce::ModifierKeys::rightButtonModifier),
           juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier),
           juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier) })
    {
        const int before = clicks;
        press (mods);
        EXPECT_EQ (clicks, before + 1);
    }
}
