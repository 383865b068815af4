/*
 * Produces the modulation signal by stepping a phase through a prebuilt table or by asking one of
 * two generators. setWaveform fills the table and records the shape in waveState, which then picks
 * the source for every read. setFrequency sets the speed of all three sources whatever the shape,
 * so a change of shape needs no new frequency. It divides by the stored sample rate, so it must
 * follow setSampleRate.
 */
#include "engine/modulation/LFO.h"

#include <juce_core/juce_core.h>

#include <cmath>

LFO::LFO (float fs) : sampleRate (fs > 0.0f ? fs : 44100.0f)
{
    setWaveform (1);
    setFrequency (1.0f);
}

void LFO::setSampleRate (float fs) noexcept
{
    if (! (fs > 0.0f))
        fs = 44100.0f;
    sampleRate = fs;
    randomWalk.setSampleRate (fs);
    logisticMap.setSampleRate (fs);
    slewLimiter.setSampleRate (fs);
    // Gives a step of 100 / fs: at 44100 Hz a jump from -1 to 1 takes 882 samples, or 20 ms.
    slewLimiter.setSlope (0.01f, 1.0f);
}

bool LFO::setWaveform (int shape) noexcept
{
    // Every case keeps the running phase; a table is built only when the shape really changes.
    auto select = [this] (int code) {
        // The generator shapes leave the table alone but still change waveState, so going back to
        // a table shape rebuilds it.
        if (waveState == code)
            return false;
        waveState = code;
        return true;
    };

    switch (shape)
    {
        case 1:
            if (select (sineWave))
            {
                const float twoPi = (float) (4.0 * std::atan (1.0)) * 2.0f;
                for (int i = 0; i <= tableSize; ++i)
                    table[i] = std::sin ((float) i * (1.0f / 256.0f) * twoPi);
            }
            return true;

        case 2:
            if (select (triangleWave))
            {
                for (int k = 0; k < 64; ++k)
                {
                    // Four quarters: 0 up to 1 at index 64, back to 0 at 128, down to -1 at 192,
                    // then up towards 0.
                    table[k] = (float) k / 64.0f;
                    table[64 + k] = (float) (64 - k) / 64.0f;
                    table[128 + k] = (float) -k / 64.0f;
                    table[192 + k] = (float) (k - 64) / 64.0f;
                }
                table[tableSize] = 0.0f;
            }
            return true;

        case 3:
            if (select (squareWave))
            {
                for (int i = 0; i < tableSize; ++i)
                    table[i] = i < 128 ? 1.0f : -1.0f;
                // The closing point repeats the first, so the last segment interpolates from -1
                // back to 1 as the phase wraps.
                table[tableSize] = 1.0f;
            }
            return true;

        case 4:
            select (randomWave);   // the walk continues from where it stopped
            return true;

        case 5:
            if (select (fractalWave))
                logisticMap.resetValue();
            return true;

        case 6:
            if (select (staircaseWave))
            {
                for (int i = 0; i < 128; ++i)
                {
                    // 4.8 steps over the half give five levels, the last one shorter: entries 0 to
                    // 26 hold -1, entries 107 to 127 hold 1. The second half is the negated copy.
                    const float level = std::floor ((float) i * (1.0f / 128.0f) * 4.8f) * 0.5f;
                    table[i] = level - 1.0f;
                    table[128 + i] = 1.0f - level;
                }
                table[tableSize] = -1.0f;
            }
            return true;

        case 7:
            if (select (stairDownWave))
            {
                for (int i = 0; i < tableSize; ++i)
                    table[i] = 1.0f - std::floor ((float) i / 255.0f * 4.8f) * 0.5f;
                table[tableSize] = 1.0f;
            }
            return true;

        case 8:
            if (select (stairUpWave))
            {
                for (int i = 0; i < tableSize; ++i)
                    table[i] = std::floor ((float) i / 255.0f * 4.8f) * 0.5f - 1.0f;
                table[tableSize] = -1.0f;
            }
            return true;

        default: return false;
    }
}

void LFO::setFrequency (float hz) noexcept
{
    if (! std::isfinite (hz))   // would poison the walk's state for good
        hz = 0.0f;
    randomWalk.setFrequency (hz);

    // Phase steps per read: 2^32 per cycle, computed in single precision and truncated to 64 bits, of
    // which the low 32 are kept (a negative rate runs backwards).
    const float increment = hz * 256.0f / sampleRate * 16777216.0f;
    // 1 Hz at 44100 Hz gives 97391 per read.
    phaseIncrement = std::abs (increment) < 9.0e18f ? (uint32_t) (int64_t) increment : 0u;   // no UB cast

    logisticMap.setFrequency (hz);
    frequency = hz;
}

float LFO::getNextSample() noexcept
{
    switch (waveState)
    {
        // The gain of 1.2 can push the walk past the range, so high peaks are clipped flat.
        case randomWave: return juce::jlimit (-1.0f, 1.0f, randomWalk.getNextSample() * 1.2f);
        case fractalWave: return juce::jlimit (-1.0f, 1.0f, logisticMap.getNextSample() * 2.0f - 1.0f);
        default: return readTable();
    }
}

float LFO::getNextSlewedSlowPath() noexcept
{
    // The limiter moves only here; after a sine or triangle it resumes from the value it last
    // held.
    const float raw = getNextSample();
    return isSlewed (waveState) ? slewLimiter.process (raw) : raw;
}

void LFO::restart() noexcept
{
    // The map's factor r is 0 until this call, and a step taken with it puts x at 0, where the map
    // stays. Call this before reading the fractal shape.
    logisticMap.restart();
    phase = 0;
}
