#pragma once

#include "engine/dsp/DspMaths.h"
#include "engine/params/ParameterTable.h"
#include "engine/params/SharedConstants.h"

#include <cmath>

// What some parameter values mean in musical terms: tempo, note values and interval ratios.

/** The tempo the engine will run at: junk and non-positive tempos give 120, the rest is held to 1..999 bpm. */
inline float clampTempo (float bpm) noexcept
{
    if (std::isnan (bpm) || std::isinf (bpm) || bpm <= 0.0f)
        return 120.0f;
    if (bpm < 1.0f)
        return 1.0f;
    if (bpm > 999.0f)
        return 999.0f;
    return bpm;
}

namespace detail
{
/** Row 0..9 of the arpeggiator's note values for an index, or -1 outside them (NaN included). */
inline int arpNoteValueRow (float index) noexcept
{
    const float shifted = index + 0.5f;
    if (! (shifted > -1.0f && shifted < 10.0f))   // also rejects NaN before the cast
        return -1;
    const int k = (int) shifted;   // truncates toward zero
    return k < 0 || k > 9 ? -1 : k;
}

inline constexpr const char* arpNoteValueNames[] = { "1/32",  "1/16T", "1/32D", "1/16", "1/8T",
                                                     "1/16D", "1/8",   "1/4T",  "1/8D", "1/4" };
inline constexpr double arpNoteValueLengths[] = { 0.03125, 1.0 / 24.0, 0.046875,  0.0625, 1.0 / 12.0,
                                                  0.09375, 0.125,      1.0 / 6.0, 0.1875, 0.25 };
}   // namespace detail

/** The arpeggiator's ten note values (fractions of a whole note); 1.0 outside them. Allocation-free,
    for the audio thread. */
inline double arpNoteValueToBeats (float index) noexcept
{
    const int k = detail::arpNoteValueRow (index);
    return k < 0 ? 1.0 : detail::arpNoteValueLengths[k];
}

/** As above, and writes the value's name into text (" " outside the ten values). */
inline double arpNoteValueToBeats (float index, juce::String& text)
{
    const int k = detail::arpNoteValueRow (index);
    text = k < 0 ? " " : detail::arpNoteValueNames[k];
    return arpNoteValueToBeats (index);
}

/** Length in quarter notes of the note value nearest to index (the mix-delay parameter's table). */
inline double noteValueToBeats (float index) noexcept
{
    if (! std::isfinite (index))
        return noteValueTable[0].beats;
    const int k = roundEven (juce::jlimit (-1.0e6f, 1.0e6f, index));
    return noteValueTable[((k % numNoteValues) + numNoteValues) % numNoteValues].beats;
}

/** The "Beating" parameter (-0.005..0.005) as -10..10 Hz. */
inline float beatingToHz (float x) noexcept { return x * 2.0f * 100.0f * 10.0f; }

/** The frequency ratio of the "cz Mix Ratio" value: the interval nearest to it (ties to even). */
inline float mixRatioForValue (float value) noexcept
{
    const int k = std::isfinite (value) ? roundEven (juce::jlimit (-1.0e6f, 1.0e6f, value)) : 0;
    return ratioNameTable[((k % numRatioNames) + numRatioNames) % numRatioNames].ratio;
}

/** The voices' mix delay in ms for a "cz Mix Delay" value: half the chosen note value at the tempo. */
inline float mixDelayMsForValue (float value, double secondsPerBeat) noexcept
{
    return (float) (noteValueToBeats (value) * 1000.0 * secondsPerBeat) * 0.5f;
}
