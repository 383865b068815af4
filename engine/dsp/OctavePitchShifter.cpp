/*
 * Writes each input sample into two identical rings, reads each ring through its own gliding head
 * and crossfades the two reads. One oscillator supplies both the fade weights and the moments at
 * which the heads restart. prepare comes before process: it sets the rate that turns head delays
 * from seconds into samples.
 */
#include "engine/dsp/OctavePitchShifter.h"
#include "engine/dsp/DspMaths.h"
#include "engine/dsp/PowerOfTwoRingBuffer.h"

#include <algorithm>
#include <cmath>

OctavePitchShifter::OctavePitchShifter()
{
    ringA.data.assign ((size_t) ringSize, 0.0f);
    ringB.data.assign ((size_t) ringSize, 0.0f);
}

void OctavePitchShifter::prepare (double sampleRate) noexcept
{
    ringA.writeIndex = ringB.writeIndex = 1024;
    clear();
    rate = (float) std::max (22050.0, sampleRate);
    // One oscillator turn per second, until the owner sets its own step.
    step = 6.28318530717958647692f / rate;
}

void OctavePitchShifter::clear() noexcept
{
    ringA.written.clear();
    ringB.written.clear();
    clearHeads();
}

void OctavePitchShifter::clearHeads() noexcept
{
    cosine = 1.0f;
    sine = 0.0f;
    phaseA = phaseB = 0.0;
    lastSinA = lastSinB = 0.0;
}

float OctavePitchShifter::Ring::read (double delaySamples) const noexcept
{
    const auto n = (int) delaySamples;   // toward zero
    const double f = delaySamples - (double) n;
    const int pos = writeIndex - n;
    if (! written.allCurrent (ringMask))
        return (float) hermite (sampleAt (pos - 1), sampleAt (pos), sampleAt (pos + 1), sampleAt (pos + 2), f);
    return (float) hermite (data[(size_t) ((pos - 1) & ringMask)], data[(size_t) (pos & ringMask)],
                            data[(size_t) ((pos + 1) & ringMask)], data[(size_t) ((pos + 2) & ringMask)], f);
}

void OctavePitchShifter::Ring::write (float x) noexcept
{
    data[(size_t) writeIndex] = x;
    writeIndex = (writeIndex + 1) & ringMask;
    written.countWrite (ringSize);
}

float OctavePitchShifter::process (float x) noexcept
{
    cosine = flushTiny (cosine + step * sine);
    // Uses the cosine just updated; with the old one the oscillator's amplitude would grow with
    // every sample.
    sine = flushTiny (sine - cosine * step);

    phaseA += glide;
    // Sine rises through zero where cosine is near -1, so head A's weight, (1 + cosine) / 2, is
    // near 0 at its jump. Head B jumps half a turn later, near cosine 1.
    if (lastSinA <= 0.0 && sine > 0.0f && sine > lastSinA)
        phaseA = resetDelay;
    lastSinA = sine;

    phaseB += glide;
    if (lastSinB <= 0.0 && -sine > 0.0f && -sine > lastSinB)
        phaseB = resetDelay;
    lastSinB = -sine;

    const float oA = ringA.read ((double) rate * phaseA);
    const float oB = ringB.read ((double) rate * phaseB);
    ringA.write (x);
    ringB.write (x);

    return ((1.0f - cosine) * oB + (1.0f + cosine) * oA) * 0.5f;
}
