#pragma once

#include <vector>

/*  Shifts its input an octave up with two read heads whose delays shrink by one sample per
    sample, each restarting at 0.143475 s while its crossfade weight is zero. A ~9.7 Hz
    coupled-form oscillator drives the crossfade and the restarts.

    Two identical 2^18-sample rings are allocated once, in the constructor; prepare and process
    never allocate. Reads interpolate from the ring position toward the newer sample, so the
    effective delay of a read at d samples is trunc(d) - frac(d).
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

    /** Zeroes both rings (write positions stay), the oscillator and the heads. */
    void clear() noexcept;

    struct Ring
    {
        std::vector<float> data;
        int writeIndex = 1024;

        float read (double delaySamples) const noexcept;
        void write (float x) noexcept;
    };

    Ring ringA, ringB;
    double phaseA = 0.0, phaseB = 0.0;       // head delays, seconds
    double lastSinA = 0.0, lastSinB = 0.0;   // oscillator value at the previous sample, as each head sees it
    float cosine = 1.0f, sine = 0.0f;
    float step = 0.0f;
    float rate = 44100.0f;                   // the sample rate, at least 22050
    double glide = 0.0;                      // change of each head's delay per sample, seconds
    double resetDelay = 0.143475;

private:
    void clearHeads() noexcept;
};
