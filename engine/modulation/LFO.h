#pragma once

#include "engine/modulation/LogisticMap.h"
#include "engine/modulation/RandomWalk.h"
#include "engine/modulation/SlewLimiter.h"

#include <cstdint>

/** The instrument's low-frequency oscillator: one value per call, normally in -1..1, from one of eight
    shapes. Six are read from a 257-point table (256 segments and a closing point equal to the first) with
    an 8.24 fixed-point phase that wraps by 32-bit overflow; "random" is a RandomWalk and "fractosc" a
    LogisticMap. The stepped and random shapes are meant to be read through the slew limiter
    (getNextSlewedSample), which callers set up with slewLimiter.setSlope.

    Calling order: construct; setSampleRate; per block setWaveform, setFrequency and, while the frequency
    is above 0, slewLimiter.setSlope; then one getNextSlewedSample per sample. Not thread-safe: each
    instance belongs to one thread (the audio thread, or the editor's preview on the message thread). */
class LFO
{
public:
    /** Internal shape codes (waveState); 2 and 4 are never used. */
    enum WaveState : int
    {
        triangleWave = 0,
        sineWave = 1,
        squareWave = 3,
        randomWave = 5,
        fractalWave = 6,
        staircaseWave = 7,
        stairDownWave = 8,
        stairUpWave = 9
    };

    static constexpr int tableSize = 256;

    /** Sine at 1 Hz. The rate reaches only the table phase: the slew step stays 0 and the two generators
        keep their own default rates until setSampleRate. */
    explicit LFO (float sampleRate);
    virtual ~LFO() = default;

    /** Rate for every shape and the slew limiter (slope 0.01 at 1 Hz); a rate not above 0 becomes 44100.
        The phase increment and the logistic period follow at the next setFrequency. */
    void setSampleRate (float fs) noexcept;

    /** shape is the position in lfoShapeNames: 1 "sinus" .. 8 "stairup". Any other value returns false
        and changes nothing (callers take that as "off"). Tables are rebuilt only when the shape changes,
        and the phase runs on through a change. */
    bool setWaveform (int shape) noexcept;

    /** The rate in Hz for every shape. */
    void setFrequency (float hz) noexcept;

    /** The next raw value. */
    float getNextSample() noexcept;

    /** The next value, through the slew limiter for the stepped and random shapes. */
    float getNextSlewedSample() noexcept;

    /** Restarts the cycle (phase 0) and puts the logistic map in its chaotic range. The random walk, the
        logistic value and the slew state run on. */
    void restart() noexcept;

    /** For the sine and the triangle (read from the table, never slewed): what the n-th next read would
        return (n = 0 the next one), without moving; and n reads skipped at once. */
    float peekTableRead (uint32_t n) const noexcept;
    void skipTableReads (uint32_t n) noexcept { phase += n * phaseIncrement; }
    /** Where a run of table reads done elsewhere (from getTable, getPhase and getPhaseIncrement) left the
        phase. */
    void setTablePhase (uint32_t newPhase) noexcept { phase = newPhase; }

    /** True for the shapes read through the slew limiter: square, random, fractosc and the staircases. */
    static bool isSlewed (int waveState) noexcept { return waveState >= squareWave; }

    /** The random shape draws from generator (which must outlive the LFO) instead of the process-wide
        one: for an LFO run off the audio thread, whose draws must not shift the voices' sequence. */
    void useRandomGenerator (Rand15& generator) noexcept { randomWalk.useGenerator (generator); }

    float getFrequency() const noexcept { return frequency; }
    int getWaveState() const noexcept { return waveState; }
    uint32_t getPhase() const noexcept { return phase; }
    uint32_t getPhaseIncrement() const noexcept { return phaseIncrement; }
    /** The table the table shapes read: tableSize segments and a closing point. */
    const float* getTable() const noexcept { return table; }

    SlewLimiter slewLimiter;

private:
    float readTable() noexcept;
    float getNextSlewedSlowPath() noexcept;

    float sampleRate;
    uint32_t phase = 0;
    uint32_t phaseIncrement = 0;
    float frequency = 1.0f;
    float table[tableSize + 1] {};
    int waveState = -1;
    RandomWalk randomWalk;
    LogisticMap logisticMap;
};

// Once per sample for every voice: defined here so that the voice inlines the common table shapes.
inline float LFO::peekTableRead (uint32_t n) const noexcept
{
    const uint32_t at = phase + n * phaseIncrement;
    const auto i = at >> 24;
    const float f = (float) (at & 0xFFFFFFu) * (1.0f / 16777216.0f);
    return (1.0f - f) * table[i] + f * table[i + 1];
}

inline float LFO::readTable() noexcept
{
    const float value = peekTableRead (0);
    phase += phaseIncrement;
    return value;
}

inline float LFO::getNextSlewedSample() noexcept
{
    // triangle and sine: read from the table, never slewed
    if (waveState < squareWave)
        return readTable();
    return getNextSlewedSlowPath();
}
