#pragma once

/** The voice's filter section, as "Filter Mode" selects it: off, a pair of state-variable filters
    tuned at fixed intervals around the oscillator's pitch, or the "CZ PD Blender" (a low-pass and an
    all-pass blended by a delayed sine). */
enum class FilterMode : int
{
    off = 0,   // "off": the signal passes, without the output DC blocker
    bandPassFourthDown = 1,   // "BP 4th-"
    bandPassFourthUp = 2,   // "BP 4th+"
    bandPassFifth = 3,   // "BP 5th"
    bandPassOctave = 4,   // "BP 8va"
    lowPassOctave = 5,   // "LP 8va"
    blender = 6   // "CZ PD Blender"
};

constexpr bool usesFilterPair (FilterMode mode) noexcept
{
    return mode >= FilterMode::bandPassFourthDown && mode <= FilterMode::lowPassOctave;
}

constexpr bool isBlender (FilterMode mode) noexcept { return mode == FilterMode::blender; }

/** Frequency ratios of the intervals the filters are tuned at. */
namespace interval
{
constexpr float octaveDown = 0.5f;
constexpr float fifthDown = 0.6674199f;   // 2^(-7/12)
constexpr float fourthDown = 0.74915355f;   // 2^(-5/12)
constexpr float unison = 1.0f;
constexpr float fourthUp = 1.3348398f;   // 2^(5/12)
constexpr float fifthUp = 1.4983071f;   // 2^(7/12)
constexpr float octaveUp = 2.0f;
}   // namespace interval

/** How a filter-pair mode tunes its two filters: the centre is (envelopeDepth x E x envToFilter + 1)
    x pitch, with E squared where envelopeSquared, and each filter sits at its ratio of the centre. */
struct FilterPairTuning
{
    float envelopeDepth;
    bool envelopeSquared;
    float ratioA, ratioB;
};

constexpr FilterPairTuning filterPairTuning (FilterMode mode) noexcept
{
    switch (mode)
    {
        case FilterMode::bandPassFourthDown: return { 1.0f, false, interval::fourthDown, interval::octaveUp };
        case FilterMode::bandPassFourthUp: return { 2.0f, false, interval::fifthDown, interval::fourthUp };
        case FilterMode::bandPassFifth: return { 4.0f, true, interval::fourthDown, interval::fifthUp };
        case FilterMode::bandPassOctave: return { 2.0f, false, interval::octaveDown, interval::octaveUp };
        case FilterMode::lowPassOctave:
        case FilterMode::off:
        case FilterMode::blender:
        default: return { 2.0f, false, interval::unison, interval::octaveUp };
    }
}

/** The pair's centre frequency for envelope value e (0..1). Every step as the lanes take it: a depth
    of 1 or a ratio of 1 multiplies exactly, so one formula serves every mode. */
inline float filterPairCentre (const FilterPairTuning& t, float e, float envToFilter, float pitch) noexcept
{
    const float shaped = t.envelopeSquared ? t.envelopeDepth * e * e : t.envelopeDepth * e;
    return (shaped * envToFilter + 1.0f) * pitch;
}
