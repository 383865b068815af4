/*
 * Pins tempo clamping, note-value lookup and small DSP helpers to known results, calling the
 * functions directly without a processor or audio.
 */
#include "engine/dsp/DspMaths.h"
#include "engine/params/MusicalValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

TEST (MusicalValues, ClampTempo)
{
    // Non-finite, zero and negative input falls back to 120, while positive values are limited to
    // 1 to 999: 0.5 gives 1.
    const std::pair<float, float> cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 120.0f },
        { std::numeric_limits<float>::infinity(), 120.0f },
        { -std::numeric_limits<float>::infinity(), 120.0f },
        { 0.0f, 120.0f },
        { -5.0f, 120.0f },
        { 0.5f, 1.0f },
        { 1.0f, 1.0f },
        { 140.5f, 140.5f },
        { 999.0f, 999.0f },
        { 1000.0f, 999.0f },
    };
    for (auto [in, out] : cases)
        EXPECT_EQ (clampTempo (in), out) << in;
}

TEST (MusicalValues, NoteValues)
{
    juce::String text;
    EXPECT_EQ (arpNoteValueToBeats (9.4f, text), 0.25);
    EXPECT_EQ (text, "1/4");
    // 9.5 gets the same fallback as NaN, and reusing text shows that the blank replaces the "1/4"
    // before it.
    EXPECT_EQ (arpNoteValueToBeats (9.5f, text), 1.0);
    EXPECT_EQ (text, " ");
    EXPECT_EQ (arpNoteValueToBeats (-0.4f, text), 0.03125);
    EXPECT_EQ (text, "1/32");
    EXPECT_EQ (arpNoteValueToBeats (std::numeric_limits<float>::quiet_NaN(), text), 1.0);
    EXPECT_EQ (text, " ");

    EXPECT_EQ (noteValueToBeats (16.0f), 1.0);
    // Halves round to the even row: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ (noteValueToBeats (2.5f), noteValueTable[2].beats);
    EXPECT_EQ (noteValueToBeats (3.5f), noteValueTable[4].beats);

    EXPECT_EQ (fastSine (0.0f), 0.0f);
    EXPECT_NEAR (fastSine (juce::MathConstants<float>::halfPi), 1.0f, 0.002f);
    EXPECT_FLOAT_EQ (beatingToHz (0.005f), 10.0f);
}
