#pragma once

/** A triangle-like random walk: each cycle rises to an upper turn in 0.1..1 and falls to a lower turn
    in -1..-0.1, with slopes and turns drawn anew per cycle (rising at 1 to 4 times the frequency, in units
    per second), then smoothed with a corner of 1.5 x the frequency. Draws from the process-wide Rand15
    unless given a generator of its own. Single-threaded per instance. */
class Rand15;

class RandomWalk
{
public:
    /** Rates for the frequency: base rate hz/2, spread 1.5 hz, smoothing corner 1.5 hz (0.1 Hz at least,
        an eighth of the sample rate at most). */
    void setFrequency (float hz) noexcept;

    /** Stores the rate and recomputes the smoothing from the present spread. */
    void setSampleRate (float newSampleRate) noexcept;

    /** One step of the walk, smoothed. */
    float getNextSample() noexcept;

    float getSampleRate() const noexcept { return sampleRate; }

    /** Draws from generator from now on (which must outlive the walk) instead of the process-wide
        one, so a walk run for display takes nothing from the sequence the voices draw. */
    void useGenerator (Rand15& generator) noexcept { ownGenerator = &generator; }

private:
    void updateSmoothing() noexcept;
    float nextUnitRandom() noexcept;

    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float stepUp = 0.1f, stepDown = 0.1f;
    float baseRate = 1.0f;
    float rateSpread = 4.0f;
    float value = 0.0f;
    float upperTurn = 1.0f, lowerTurn = -1.0f;
    bool rising = true, wasRising = false;
    double smoothed = 0.0, smoothing = 0.0, carry = 0.0;
    Rand15* ownGenerator = nullptr;   // null: the process-wide generator
};
