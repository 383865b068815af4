#pragma once

#include "engine/SharedConstants.h"

#include <cmath>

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
/** Which of the arpeggiator's ten note values index selects (index + 0.5 truncated), or -1 for none. */
inline int arpNoteValueSlot (float index) noexcept
{
    const float shifted = index + 0.5f;
    if (! (shifted > -1.0f && shifted < 10.0f)) // also rejects NaN before the cast
        return -1;
    const int k = (int) shifted; // truncates toward zero
    return k < 0 || k > 9 ? -1 : k;
}

inline constexpr double arpNoteLengths[] = { 0.03125, 1.0 / 24.0, 0.046875, 0.0625, 1.0 / 12.0,
                                             0.09375, 0.125, 1.0 / 6.0, 0.1875, 0.25 };
}

/** The length (a fraction of a whole note) of the arpeggiator note value at index; 1 outside them.
    Allocation-free, for the audio thread. */
inline double arpNoteValueLength (float index) noexcept
{
    const int k = detail::arpNoteValueSlot (index);
    return k < 0 ? 1.0 : detail::arpNoteLengths[k];
}

/** The arpeggiator's ten note values (fractions of a whole note); writes the value's name into text. */
inline double arpNoteValueToBeats (float index, juce::String& text)
{
    static constexpr const char* names[] = { "1/32", "1/16T", "1/32D", "1/16", "1/8T",
                                             "1/16D", "1/8", "1/4T", "1/8D", "1/4" };
    const int k = detail::arpNoteValueSlot (index);
    text = k < 0 ? " " : names[k];
    return arpNoteValueLength (index);
}

/** Round to the nearest integer, ties to even (the default floating-point rounding mode). */
inline int roundEven (double v) noexcept { return (int) std::nearbyint (v); }

/** Length in quarter notes of the note value nearest to index (the mix-delay parameter's table). */
inline double noteValueToBeats (float index) noexcept
{
    if (! std::isfinite (index))
        return noteValueTable[0].beats;
    const int k = roundEven (juce::jlimit (-1.0e6f, 1.0e6f, index));
    return noteValueTable[((k % numNoteValues) + numNoteValues) % numNoteValues].beats;
}

/** A cheap sine good to about 0.1 % for x >= -pi (the remainder keeps the sign of x + pi). */
inline float fastSine (float x) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const float r = std::fmod (x + pi, twoPi) - pi;
    const float y = 1.2732395f * r - 0.4052847f * r * std::abs (r);
    return 0.225f * (y * std::abs (y) - y) + y;
}

/** The "Beating" parameter (-0.005..0.005) as -10..10 Hz. */
inline float beatingToHz (float x) noexcept { return x * 2.0f * 100.0f * 10.0f; }

/** Per-sample coefficient of the pulse-time ramp. */
inline float pulseTimeCoefficient (float time, float rateFactor) noexcept
{
    return 1.0f / (time * time * time * rateFactor * 6.3f + 128.0f);
}

inline double interpolateExponential (double a, double b, float t) noexcept
{
    return a * std::pow (b / a, (double) t);
}
