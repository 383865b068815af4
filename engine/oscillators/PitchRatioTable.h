#pragma once

/*  Pitch ratios by table: entry i is the frequency ratio of (i x 0.01 - 48) semitones, so 9601 entries
    span -48..+48 semitones (1/16 .. 16) in cent steps; lookups interpolate linearly between entries.
    One table serves every user: built on first use, read-only from then on, so any thread may read it. */

#include <cmath>

constexpr int pitchRatioTableSize = 9601;

/** Fills table (pitchRatioTableSize floats) and returns it. */
float* buildPitchRatioTable (float* table) noexcept;

/** The one read-only table (built by the first call, which a voice's or an oscillator's constructor
    makes; 40 private copies of 38 KB would crowd the cores' caches). */
const float* sharedPitchRatioTable() noexcept;

/** The ratio of semitones (held to -48..48) from a table made by buildPitchRatioTable. Inline: the
    voice looks up several ratios per sample. */
inline float lookupPitchRatio (const float* table, float semitones) noexcept
{
    if (std::isnan (semitones))
        return 1.0f;
    const float held = semitones < -48.0f ? -48.0f : (48.0f < semitones ? 48.0f : semitones);
    const float x = (held + 48.0f) * 100.0f;
    const int index = (int) x;
    const int i = index < 0 ? 0 : (pitchRatioTableSize - 1 < index ? pitchRatioTableSize - 1 : index);
    const int next = i + 1 < pitchRatioTableSize - 1 ? i + 1 : pitchRatioTableSize - 1;
    return table[i] + (table[next] - table[i]) * (x - (float) i);
}

/** Just-intonation ratio of an interval of -12..-1 semitones (a fifth down is 2/3); 1 for 0 and for
    anything outside that range. */
float justRatio (int semitones) noexcept;

/** justRatio for intervals downwards, its inverse for intervals upwards: -12..12 semitones. */
float signedJustRatio (int semitones) noexcept;
