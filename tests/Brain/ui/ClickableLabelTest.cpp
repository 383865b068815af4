#include "Brain/ui/ClickableLabel.h"

#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

TEST (ClickableLabel, TellsARightClickFromAnyOtherPress)
{
    tarvelo::ClickableLabel label;
    label.setSize (80, 18);
    label.mouseDown (test::mouseAt (label, { 4, 4 }, test::rightButton));   // nothing assigned yet: nothing happens

    juce::StringArray calls;
    label.onRightClick = [&] { calls.add ("right"); };
    label.onClick = [&] { calls.add ("click"); };
    label.mouseDown (test::mouseAt (label, { 4, 4 }, test::rightButton));
    label.mouseDown (test::mouseAt (label, { 4, 4 }, test::leftButton));
    label.mouseDown (test::mouseAt (label, { 4, 4 }, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier)));
    EXPECT_EQ (calls, juce::StringArray ({ "right", "click", "click" }));
}
