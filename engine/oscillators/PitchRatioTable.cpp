#include "engine/oscillators/PitchRatioTable.h"

#include <juce_core/juce_core.h>

#include <cmath>

float* buildPitchRatioTable (float* table) noexcept
{
    const auto q = (double) (float) std::pow (2.0, 1.0 / 12.0);   // the semitone held as a float
    for (int i = 0; i < pitchRatioTableSize; ++i)
        table[i] = (float) std::pow (q, (i - 4800) * 0.01);   // entry 4800 is exactly 1
    return table;
}

const float* sharedPitchRatioTable() noexcept
{
    struct Table
    {
        Table() { buildPitchRatioTable (ratios); }
        float ratios[pitchRatioTableSize];
    };
    static const Table table;
    return table.ratios;
}

float justRatio (int semitones) noexcept
{
    // -12 .. -1 semitones. A minor third down (-3) is 5/6: without it the "ST" mode would play a
    // unison where the knob shows three semitones.
    static constexpr float ratios[] = { 0.5f,       0.53333336f, 0.5555556f, 0.6f,       0.625f,     0.6666667f,
                                        0.7111111f, 0.75f,       0.8f,       0.8333333f, 0.8888889f, 0.9375f };
    if (semitones < -12 || semitones > -1)
        return 1.0f;
    return ratios[semitones + 12];
}

float signedJustRatio (int semitones) noexcept
{
    return semitones < 0 ? justRatio (semitones) : 1.0f / justRatio (-semitones);
}
