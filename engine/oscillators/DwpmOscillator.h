#pragma once

/** The alternative oscillator ("DWPM"): each cycle holds a linear rise for the first `mix` of the phase,
    then the mean of two cosines whose multipliers set how many harmonics the rest of the cycle carries.
    A change of harmonic count crossfades over 1024 steps. Oversampled, it runs factor steps per output
    sample through two two-pole low-pass sections. Single-threaded per instance. */
class DwpmOscillator
{
public:
    /** Prepared for 48 kHz without oversampling. */
    DwpmOscillator() noexcept { prepare (48000.0f, 1); }

    /** Output rate and oversampling factor (1 or 4); also resets the oscillator to 261 Hz. */
    void prepare (float sampleRate, int factor) noexcept;

    /** Starts a note: the mix smoother starts at mix, the phase inside the rise, no crossfade. */
    void reset (float mix, float frequencyHz) noexcept;

    /** One output sample. mix 0..1 (the rise's share of the cycle, 0.2..0.89), harmonics and width set
        the cosine multipliers, frequency in Hz. */
    float next (float mix, int harmonics, float width, float frequencyHz) noexcept;

    bool isOversampled() const noexcept { return oversampled; }

private:
    float coreStep (float target, int harmonics, float width) noexcept;
    float shape (float g, float l, float p) const noexcept;

    float rate = 48000.0f;
    float frequency = 261.0f;
    float mixTarget = 0.2f, mixSmoothed = 0.0f;
    float mixCoefficient = 0.0f;
    float phase = 0.0f, increment = 0.0f;
    int harmonics = 8, harmonicsInUse = 8;
    float width = 7.0f;
    float gInUse = 0.0f, lInUse = 0.0f, gPrevious = 0.0f, lPrevious = 0.0f;
    bool crossfading = false;
    int crossfadeCounter = 0;
    int crossfadeLength = 1024;
    float crossfadeStep = 0.0009775171f;
    bool started = false;
    bool oversampled = false;
    int factor = 1;
    float ic1[2] {}, ic2[2] {};
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
};
