/*
 * Turns parameter values into display texts and reads two kinds of text back. The functions keep
 * no state: the result follows from the arguments and the constant tables. Float values pass
 * through truncToInt or roundEvenSafe before they become an int or pick a table row, so NaN and
 * huge values can't break a cast.
 */
#include "engine/params/ParameterTexts.h"

#include "engine/params/MusicalValues.h"
#include "engine/params/ParameterTable.h"
#include "engine/params/SharedConstants.h"

#include <cmath>

namespace ParameterTexts
{
namespace
{
    juce::String fixed (double v, int decimals) { return juce::String (v, decimals); }
    juce::String general (double v) { return juce::String (v); }

    /** Truncation to int that can't overflow or meet NaN. */
    int truncToInt (double v)
    {
        if (! std::isfinite (v))
            return 0;
        // 2.0e9 fits in an int (limit about 2.147e9), so the cast is defined. It cuts toward zero:
        // 2.9 gives 2, -0.5 gives 0.
        return (int) juce::jlimit (-2.0e9, 2.0e9, v);
    }

    int roundEvenSafe (double v) { return std::isfinite (v) ? roundEven (juce::jlimit (-2.0e9, 2.0e9, v)) : 0; }

    juce::String signedCount (int n, bool plus, const char* unit)
    {
        // A negative n brings its own minus sign; plus comes from the caller.
        return (plus ? "+" : "") + juce::String (n) + unit;
    }

    juce::String noteValueName (int index)
    {
        juce::String text;
        arpNoteValueToBeats ((float) index, text);
        return text;
    }

    /** Entry trunc(4x) of a list, the empty text outside it. */
    juce::String quarterStepName (const juce::StringArray& names, float x)
    {
        // The remainder wraps past the end: with 7 names, x = 1.5 gives entry 6 and x = 1.75 entry
        // 0. A negative remainder, as from x = -0.25, gives the empty text.
        const int k = truncToInt (4.0f * x) % names.size();
        return (k >= 0 && k < names.size()) ? names[k] : juce::String();
    }
}

juce::String semitoneText (float x) { return signedCount (roundEvenSafe ((2.0f * x - 1.0f) * 36.0f), x > 0.5f, " ST"); }

juce::String pulseTimeText (float x, float sampleRate)
{
    // A length in samples, turned into ms below. At 48 kHz x = 0 gives 128 samples, shown as 2 ms,
    // and x = 1 gives 302528, shown as 6302 ms.
    const float t = x * x * x * sampleRate * 6.3f + 128.0f;
    const float ms = 1000.0f / ((1.0f / t) * sampleRate);
    return juce::String (truncToInt (ms)) + " ms";
}

// Row 11 needs x = 1 or more; x = 0.5 gives floor (5.5) = row 5, the ratio 1.
int xpRatioRow (float x) { return juce::jlimit (0, numXpRatios - 1, truncToInt (std::floor (11.0f * x))); }

juce::String pitchText (float x, float oscChoice, float pitchTrackMode)
{
    if (oscChoice >= 0.5f)
        return juce::String (roundEvenSafe (8.0f * x) + 1);

    switch (truncToInt (pitchTrackMode + 0.5f))
    {
        // 10 Hz at x = 0, 400 Hz at 0.5 and 16000 Hz at 1; adding 0.5 makes the truncation round.
        case 0: return juce::String (truncToInt (std::pow (1600.0, (double) x) * 10.0 + 0.5)) + " Hz";
        case 1: return signedCount (roundEvenSafe ((2.0f * x - 1.0f) * 12.0f), x > 0.5f, " ST");
        // Names the ratio the oscillator actually plays, so the text never disagrees with the sound.
        case 2: return juce::String (xpRatioTable[xpRatioRow (x)].name) + " xP";
        default: return {};
    }
}

juce::String beatingText (float x) { return fixed (2.0f * x * 100.0f * 10.0f, 3) + " hz offset"; }

juce::String noiseEnvelopeText (float x, float h)
{
    juce::String text ("off");
    // The attack side: x = 0.25 gives 1000 + 20 = 1020. Between the two branches lies the dead
    // zone, which keeps "off".
    if (x <= 0.5f - h)
        text = general (std::floor (2.0f * x * 2000.0f) + 20.0f);
    else if (x >= 0.5f + h)
        text = general (std::floor ((x - (0.5f - h)) * 2.0f * 2000.0f) - 20.0f);
    return text;
}

float noiseEnvelopeFromText (const juce::String& text, float h)
{
    if (text.contains ("A"))
    {
        const float v = text.fromFirstOccurrenceOf ("A", false, false).getFloatValue();
        return (v - 20.0f) / 4000.0f;
    }

    float v = text.getFloatValue();
    if (text.contains ("D"))
        v = text.fromFirstOccurrenceOf ("D", false, false).getFloatValue();
    // The inverse of the decay side for h = 0.005, where the 20 and 4000 h cancel: 1000 gives
    // 0.75.
    const float w = v / 4000.0f + 0.5f;
    // A result in the dead zone or below moves to just above it, 0.51 for h = 0.005.
    return w <= 0.5f + h ? 0.5f + 2.0f * h : w;
}

juce::String noiseHighPassText (float x)
{
    const float f = x * x * x * 11750.0f + 250.0f;
    if (f >= 1000.0f)
        return "HP " + fixed (f / 1000.0f, 1) + "k";
    return "HP " + juce::String (roundEvenSafe (f));
}

juce::String filterModeText (float x) { return quarterStepName (filterTypeNames, x); }

juce::String resonanceText (float) { return "resonance"; }

juce::String saturationText (float x) { return x > 0.0f ? fixed (2.5f * x, 1) : juce::String ("off"); }

juce::String envelopeTimeText (float x)
{
    const float m = 1000.0f * x;
    // Compared before rounding, so 0.9996 s still reads "1000 ms".
    if (m < 1000.0f)
        return juce::String (truncToInt (m + 0.5f)) + " ms";
    return fixed (x, 1) + " s";
}

juce::String sustainLevelText (float x) { return juce::String (truncToInt (100.0f * x)) + " lvl"; }

juce::String tenthsText (float x) { return juce::String (truncToInt (10.0f * x)); }

juce::String arpRateText (float x)
{
    juce::String text;
    arpNoteValueToBeats (x, text);
    return text;
}

juce::String lfoShapeText (float x) { return quarterStepName (lfoShapeNames, x); }

juce::String lfoRateText (float x, float lfoSync)
{
    // Synced, x picks one of ten note values: 0.5 gives row 4, "1/8T", and the last row needs x =
    // 1.
    if (lfoSync > 0.0f)
        return noteValueName (truncToInt (std::floor (9.0f * x)));
    return fixed (std::pow (100.0, (double) x) * 0.1, 2) + " Hz";
}

juce::String vibratoRateText (float x) { return fixed (x, 2) + " hz"; }

juce::String frequencyText (float x) { return fixed (x, 1) + " hz"; }

juce::String delayTimeText (float x, float fxSync)
{
    if (fxSync > 0.0f)
        return noteValueName (truncToInt (std::floor (9.0f * x)));
    // 10 ms to 200 ms; x = 0.5 gives 105 ms.
    const float seconds = 0.19f * x + 0.01f;
    return juce::String (truncToInt ((double) seconds * 1000.0 + 0.5)) + " ms";
}

juce::String masterPitchText (float x) { return fixed (x, 1); }

float masterPitchFromText (const juce::String& text) { return text.getFloatValue(); }

juce::String mixRatioText (float x)
{
    const int k = roundEvenSafe (x) % numRatioNames;
    // The remainder can be negative; adding the row count first makes -1 wrap to row 10, as in
    // mixRatioForValue.
    return ratioNameTable[(k + numRatioNames) % numRatioNames].name;
}

juce::String mixDelayText (float x)
{
    const int k = roundEvenSafe (x);
    // Names stop at row 16, "1/4", though the table goes on to row 22.
    if (k >= 0 && k <= 16)
        return noteValueTable[k].name;
    return "bad value for GUI";
}

juce::String mixDecayText (float x)
{
    if (x == 4000.0f)
        return "hold";
    if (x < 1000.0f)
        return general (x) + " ms";
    return fixed (x * 0.001f, 1) + " s";
}
}
