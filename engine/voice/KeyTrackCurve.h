#pragma once

#include "engine/voice/VoiceStates.h"

#include <algorithm>
#include <cmath>

/** The key-tracking curve at frequency f for a corner (held to 32 Hz at least), a gain at the corner
    and a slope: 1 up to 12 Hz, a cubic from 1 to gain at the corner, then 10 x m dB per octave down,
    with m = min (3 L, 6 L slope) and L = 1 - gain. The voice's level and the editor's picture of it. */
inline float keyTrackCurve (float f, float corner, float gain, float slope) noexcept
{
    if (f <= 12.0f)
        return 1.0f;
    const float c = std::max (32.0f, corner);
    const float k = 1.0f - gain;
    const float m = std::min (3.0f * k, 6.0f * k * slope);
    if (f <= c)
    {
        const float t = (f - 12.0f) / (c - 12.0f);
        return ((2.0f * k - m) * t + (m - 3.0f * k)) * t * t + 1.0f;
    }
    return gain * std::pow (10.0f, -0.5f * m * std::log2 (f / c));
}

/** What the voice multiplies its output by: the curve mapped to 0.25 .. 1. */
inline float keyTrackCurveLevel (float f, float corner, float gain, float slope) noexcept
{
    return 0.25f + 0.75f * keyTrackCurve (f, corner, gain, slope);
}

/** keyTrackCurveLevel at f, with its slope and half its second derivative there (per hertz). */
inline QuadraticNear keyTrackCurveLevelNear (float f, float corner, float gain, float slope) noexcept
{
    const float level = keyTrackCurveLevel (f, corner, gain, slope);
    if (f <= 12.0f)
        return { f, level, 0.0f, 0.0f };
    const double c = std::max (32.0f, corner);
    const double k = 1.0 - (double) gain;
    const double m = std::min (3.0 * k, 6.0 * k * (double) slope);
    double first, second;   // of the curve, per hertz
    if ((double) f <= c)
    {
        const double span = c - 12.0;
        const double t = ((double) f - 12.0) / span;
        const double cubic = 2.0 * k - m, square = m - 3.0 * k;
        first = (3.0 * cubic * t + 2.0 * square) * t / span;
        second = (6.0 * cubic * t + 2.0 * square) / (span * span);
    }
    else
    {
        // gain x (f / c)^p with p = -0.5 m log2 (10)
        const double p = -0.5 * m * 3.321928094887362;
        const double curve = (double) gain * std::pow ((double) f / c, p);
        first = p * curve / (double) f;
        second = p * (p - 1.0) * curve / ((double) f * (double) f);
    }
    return { f, level, (float) (0.75 * first), (float) (0.375 * second) };
}
