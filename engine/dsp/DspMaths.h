#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** Round to the nearest integer, ties to even (the default floating-point rounding mode). */
inline int roundEven (double v) noexcept { return (int) std::nearbyint (v); }

/** A cheap sine good to about 0.1 % for x >= -pi (the remainder keeps the sign of x + pi). */
inline float fastSine (float x) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const float r = std::fmod (x + pi, twoPi) - pi;
    const float y = 1.2732395f * r - 0.4052847f * r * std::abs (r);
    return 0.225f * (y * std::abs (y) - y) + y;
}

/** 0 for a value too small to hear (|x| up to 1e-8), so that a decaying state leaves no denormals behind. */
inline float flushTiny (float x) noexcept { return std::abs (x) <= 1.0e-8f ? 0.0f : x; }

/** Per-sample coefficient of the pulse-time ramp. */
inline float pulseTimeCoefficient (float time, float rateFactor) noexcept
{
    return 1.0f / (time * time * time * rateFactor * 6.3f + 128.0f);
}
