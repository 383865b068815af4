/*
 * Checks the mapping from level to colour and how the LED paints it, including its state before a
 * first level.
 */
#include <gtest/gtest.h>

#include "controls/PassiveLed.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using tarvelo::PassiveLed;

TEST (PassiveLed, LevelRunsFromBlackThroughDarkRedToOrangeAndIsClamped)
{
    struct Case
    {
        float level;
        juce::uint32 argb;
    };
    // Red is 255 times the level cut to a whole number, green 128 times: 0.5 gives 127 (0x7f) and
    // 64 (0x40). Blue stays at 4. NaN counts as 0.
    for (auto c : { Case { 0.0f, 0xff000004 }, Case { 0.5f, 0xff7f4004 }, Case { 1.0f, 0xffff8004 },
                    Case { -1.0f, 0xff000004 }, Case { 2.0f, 0xffff8004 }, Case { std::nanf (""), 0xff000004 } })
    {
        PassiveLed led;
        led.setLevel (c.level);
        EXPECT_EQ (led.getColour().getARGB(), c.argb) << c.level;
        // Both comparisons are false for NaN, so the stored level has to be a number too.
        EXPECT_TRUE (led.getLevel() >= 0.0f && led.getLevel() <= 1.0f);
    }
}

TEST (PassiveLed, PaintsItsColourInsideADarkRimAndStartsBlue)
{
    PassiveLed led;
    led.setSize (8, 8);
    EXPECT_FALSE (led.isEnabled());

    const auto centreOf = [&led] {
        test::Canvas canvas (8, 8);
        led.paintEntireComponent (canvas.g, false);
        return std::pair { canvas.at (4, 4), canvas.at (0, 4) };
    };

    auto [centre, rim] = centreOf();
    // Differs from level 0, which is almost black.
    EXPECT_EQ (centre.getARGB(), 0xff040480u);   // never given a level

    led.setLevel (1.0f);
    std::tie (centre, rim) = centreOf();
    EXPECT_EQ (centre.getARGB(), 0xffff8004u);
    EXPECT_LT (rim.getRed(), 0x60);   // the 0xff040404 outline darkens the edge
}
