/*
 * Exercises the level meter in three respects: how its level rises and falls, which text and lamp
 * colour a level gives, and whether the painted text can be told from the lamp. The cases stop the
 * meter's timer and feed setLevel by hand, where each call stands for one tick, so the results
 * depend on the number of calls and not on elapsed time. One case runs the timer callback itself,
 * covering the path from the processor's meterLevel to the meter's own level.
 */
#include "editor/views/ledVUMeterComponent.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** A meter whose timer is stopped, so each case decides when it takes a level. */
struct StillMeter
{
    StillMeter() { meter.stopTimer(); }

    DrelinAudioProcessor processor;
    // Declared after the processor because it is built from the processor's services; it is also
    // destroyed first.
    ledVUMeterComponent meter { processor.services };
};

// Inputs and levels are paired by index without a size check, so levels needs at least as many
// entries as inputs.
struct BallisticsCase
{
    const char* name;
    float start;   // driven there by one input
    std::vector<float> inputs;
    std::vector<float> levels;   // after each input
};

class MeterBallistics : public ::testing::TestWithParam<BallisticsCase>
{};
}

TEST_P (MeterBallistics, FollowsRisesAtOnceAndFallsAtItsOwnRate)
{
    StillMeter f;
    auto& meter = f.meter;

    const auto& c = GetParam();
    // One call is enough to reach the start level, since a rise is taken whole.
    meter.setLevel (c.start);
    for (size_t i = 0; i < c.inputs.size(); ++i)
    {
        meter.setLevel (c.inputs[i]);
        EXPECT_NEAR (meter.getLevel(), c.levels[i], 1.0e-5f) << "after input " << i;
    }
}

// From 0.81 up a tick takes off 0.0025; below that it multiplies by 0.82, so 0.8 gives 0.656 and
// then 0.53792. The input is the lower limit of a fall: 0.5 * 0.82 = 0.41 would pass below 0.45,
// so the level holds at 0.45. NaN counts as 0, which gives the full step to 0.41, and -2 is
// clamped to 0, so 1 falls to 0.9975.
INSTANTIATE_TEST_SUITE_P (
    Meter, MeterBallistics,
    ::testing::Values (
        BallisticsCase { "fullScaleFallsLinearly", 1.0f, { 0.0f, 0.0f, 0.0f }, { 0.9975f, 0.995f, 0.9925f } },
        BallisticsCase { "belowPointEightOneFallsByAFactor", 0.8f, { 0.0f, 0.0f }, { 0.656f, 0.53792f } },
        BallisticsCase { "aRiseIsTakenAtOnce", 0.2f, { 0.7f, 0.9f }, { 0.7f, 0.9f } },
        BallisticsCase { "aFallStopsAtTheInput", 0.5f, { 0.45f, 0.45f }, { 0.45f, 0.45f } },
        BallisticsCase { "inputsOutsideTheRangeAreClamped", 0.0f, { 3.0f, -2.0f }, { 1.0f, 0.9975f } },
        BallisticsCase { "notANumberReadsAsSilence", 0.5f, { std::numeric_limits<float>::quiet_NaN() }, { 0.41f } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (Meter, FullScaleFallsAnEighthPerSecondThenExponentially)
{
    StillMeter f;
    auto& meter = f.meter;
    meter.setLevel (1.0f);

    // Derived from the meter's own period, so changing the period without adapting the fall per
    // tick fails here: 0.125 a second at 0.0025 a tick needs 50 ticks.
    constexpr int ticksPerSecond = 1000 / ledVUMeterComponent::timerPeriodMs;
    for (int i = 0; i < ticksPerSecond; ++i)
        meter.setLevel (0.0f);
    EXPECT_NEAR (meter.getLevel(), 0.875f, 1.0e-4f);

    // 0.19 of linear fall in all, then each tick takes a fixed share.
    meter.setLevel (1.0f);
    int ticks = 0;
    // The tick limit ends the loop if the level ever stops falling.
    while (meter.getLevel() >= 0.81f && ticks < 1000)
    {
        meter.setLevel (0.0f);
        ++ticks;
    }
    // 0.19 / 0.0025 is 76 ticks; rounding in the repeated subtraction can leave the level a hair
    // above 0.81, which costs one more.
    EXPECT_GE (ticks, 76);
    EXPECT_LE (ticks, 77);
    const auto before = meter.getLevel();
    meter.setLevel (0.0f);
    EXPECT_NEAR (meter.getLevel(), before * 0.82f, 1.0e-6f);
}

namespace
{
// Saturation and brightness share one field because the lamp is expected to use the same value for
// both.
struct ReadingCase
{
    const char* name;
    float level;
    juce::String text;
    float hue, saturationAndBrightness;
};

class MeterReading : public ::testing::TestWithParam<ReadingCase>
{};

// Amplitude decibels, 20 per factor of ten: -61 dB is about 0.00089.
float decibelsToLevel (float db) { return std::pow (10.0f, db / 20.0f); }
}

TEST_P (MeterReading, WritesTheLevelAndColoursTheLamp)
{
    StillMeter f;
    auto& meter = f.meter;

    const auto& c = GetParam();
    meter.setLevel (c.level);
    EXPECT_EQ (meter.getText(), c.text);
    const auto expected = juce::Colour::fromHSV (c.hue, c.saturationAndBrightness, c.saturationAndBrightness, 1.0f);
    // The channels are 8-bit, so a difference of one step is accepted as rounding.
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 1; };
    EXPECT_TRUE (near (meter.getColour().getRed(), expected.getRed())
                 && near (meter.getColour().getGreen(), expected.getGreen())
                 && near (meter.getColour().getBlue(), expected.getBlue()) && meter.getColour().getAlpha() == 255)
        << meter.getColour().toDisplayString (true) << " against " << expected.toDisplayString (true);
}

// Up to -6 dB the hue stays at 0.33 while saturation and brightness grow as 0.2 + 0.8 * ((dB + 60)
// / 54) squared; for 0.5, which is -6.0206 dB, the fraction is 53.9794 / 54. At -3 dB the hue has
// moved 3/5 of 0.17 towards red, giving 0.228.
INSTANTIATE_TEST_SUITE_P (
    Meter, MeterReading,
    ::testing::Values (ReadingCase { "silence", 0.0f, "-" + juce::String::charToString (0x7f), 0.33f, 0.2f },
                       ReadingCase { "belowSixtyIsInfinity", decibelsToLevel (-61.0f),
                                     "-" + juce::String::charToString (0x7f), 0.33f, 0.2f },
                       ReadingCase { "fullScale", 1.0f, "+0", 0.0f, 1.0f },
                       ReadingCase { "half", 0.5f, "-6", 0.33f, 0.2f + 0.8f * std::pow (53.979400f / 54.0f, 2.0f) },
                       ReadingCase { "minusTwelvePointFour", decibelsToLevel (-12.4f), "-12", 0.33f,
                                     0.2f + 0.8f * std::pow (47.6f / 54.0f, 2.0f) },
                       ReadingCase { "yellowBand", decibelsToLevel (-3.0f), "-3", 0.33f - 3.0f / 5.0f * 0.17f, 0.8f },
                       ReadingCase { "nearFullScaleIsRed", decibelsToLevel (-0.4f), "0", 0.0f, 1.0f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (Meter, TakesThePublishedLevelOnEachTick)
{
    StillMeter f;
    auto& meter = f.meter;

    f.processor.meterLevel.store (0.5f);
    // Called through the juce::Timer base, where timerCallback is public whatever access the meter
    // gives its override.
    static_cast<juce::Timer&> (meter).timerCallback();
    EXPECT_FLOAT_EQ (meter.getLevel(), 0.5f);
    f.processor.meterLevel.store (0.0f);
    static_cast<juce::Timer&> (meter).timerCallback();
    // The same fall as with setLevel: 0.5 * 0.82.
    EXPECT_FLOAT_EQ (meter.getLevel(), 0.41f);
}

TEST (Meter, ItsTextStandsOutFromTheLampDarkOrBright)
{
    DrelinAudioProcessor processor;
    test::ThemedLookAndFeel lf (true);
    // Silence gives a dark lamp that needs lighter text; at -7 dB the lamp is at about 0.97
    // brightness and needs darker text.
    for (auto [level, textIsLighter] : { std::pair<float, bool> { 0.0f, true }, { decibelsToLevel (-7.0f), false } })
    {
        SCOPED_TRACE (level);
        ledVUMeterComponent meter (processor.services);
        meter.stopTimer();
        meter.setLookAndFeel (&lf);
        meter.setSize (52, 32);
        meter.setLevel (level);
        test::Canvas canvas (52, 32);
        meter.paint (canvas.g);
        meter.setLookAndFeel (nullptr);

        const auto lamp = meter.getColour().getPerceivedBrightness();
        int standingOut = 0;
        // Stays 8 pixels inside every edge, so the lamp's border can't be counted as text.
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 44; ++x)
            {
                const auto b = canvas.at (x, y).getPerceivedBrightness();
                standingOut += (textIsLighter ? b > lamp + 0.5f : b < lamp - 0.4f) ? 1 : 0;
            }
        EXPECT_GT (standingOut, 5);
    }
}
