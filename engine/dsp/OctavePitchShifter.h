#pragma once

#include "engine/dsp/PowerOfTwoRingBuffer.h"

#include <vector>

/*  Shifts its input an octave up with two read heads whose delays shrink by one sample per
    sample, each restarting at 0.143475 s while its crossfade weight is zero. A ~9.7 Hz
    coupled-form oscillator drives the crossfade and the restarts.

    Two identical 2^18-sample rings are allocated once, in the constructor; prepare and process
    never allocate. Reads interpolate from the ring position toward the newer sample, so the
    effective delay of a read at d samples is trunc(d) - frac(d). Clearing a ring touches none of
    its samples: a read of one written before the clear gives 0 until the ring writes over it, just
    as if the ring had been zeroed (without zeroing 1 MB inside one audio block).
*/
class OctavePitchShifter
{
public:
    static constexpr int ringSize = 1 << 18;
    static constexpr int ringMask = ringSize - 1;

    OctavePitchShifter();

    /** Clears both rings and heads and sets the rates; the owner then sets glide, resetDelay and step. */
    void prepare (double sampleRate) noexcept;

    float process (float x) noexcept;

    /** Silences both rings (write positions stay), and resets the oscillator and the heads. */
    void clear() noexcept;

    struct Ring
    {
        std::vector<float> data;
        int writeIndex = 1024;
        WritesSinceClear written { ringSize };

        float read (double delaySamples) const noexcept;
        void write (float x) noexcept;
        /** The sample at index (masked) as a read sees it: 0 when written before the last clear. */
        float sampleAt (int index) const noexcept { return written.sampleAt (data, ringMask, writeIndex, index); }
    };

    Ring ringA, ringB;
    double phaseA = 0.0, phaseB = 0.0;   // head delays, seconds
    double lastSinA = 0.0, lastSinB = 0.0;   // oscillator value at the previous sample, as each head sees it
    float cosine = 1.0f, sine = 0.0f;
    float step = 0.0f;
    float rate = 44100.0f;   // the sample rate, at least 22050
    double glide = 0.0;   // change of each head's delay per sample, seconds
    double resetDelay = 0.143475;

private:
    void clearHeads() noexcept;
};
