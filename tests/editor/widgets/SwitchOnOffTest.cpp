/*
 * Paints a caption-less button onto a 30 by 20 canvas and samples one pixel inside the triangle
 * and one beyond its diagonal, for five mixes of toggle state, highlight and press.
 */
#include "editor/widgets/SwitchOnOff.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

TEST (SwitchOnOff, ATriangleLitWhileOnAndBrighterWhenPressedOrPointedAt)
{
    tarvelo::SwitchOnOff button;   // no caption: only the triangle
    const juce::Colour off (0xff204060), on (0xff802010);
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setSize (30, 20);

    const auto corner = [&button] (bool highlighted, bool down) {
        test::Canvas canvas (30, 20);
        button.paintButton (canvas.g, highlighted, down);
        EXPECT_EQ (canvas.at (28, 18).getAlpha(), 0);   // below the diagonal: nothing
        return canvas.at (2, 2);
    };

    struct Case
    {
        bool isOn, highlighted, down;
        juce::Colour expected;
    };
    // The comparison is exact and brighter() rounds to whole colour levels at each call, so the
    // last case must apply the press (0.9) before the highlight (0.5), in the order the button
    // does.
    for (auto c : { Case { false, false, false, off }, Case { true, false, false, on },
                    Case { true, false, true, on.brighter (0.9f) }, Case { false, true, false, off.brighter (0.5f) },
                    Case { true, true, true, on.brighter (0.9f).brighter (0.5f) } })
    {
        button.setToggleState (c.isOn, juce::dontSendNotification);
        EXPECT_EQ (corner (c.highlighted, c.down), c.expected) << c.isOn << c.highlighted << c.down;
    }
}
