#pragma once

/** A logistic-map sequence x = r x (1 - x), advanced once every period + 1 calls and held in between;
    with r = 3.939462 it wanders chaotically through 0..1. Single-threaded per instance. */
class LogisticMap
{
public:
    /** The map steps about hz / 2 times per second; a rate that is not above 0 becomes 0.01 Hz. */
    void setFrequency (float hz) noexcept;

    /** Stores the rate; the period follows at the next setFrequency. */
    void setSampleRate (float newSampleRate) noexcept { sampleRate = newSampleRate; }

    /** Puts r at its chaotic value 3.939462. */
    void restart() noexcept { r = 3.939462f; }

    /** Starts the sequence again from x = 0.5. */
    void resetValue() noexcept { x = 0.5f; }

    /** The present value, advanced at the first call of each period. */
    float getNextSample() noexcept;

    int getPeriod() const noexcept { return period; }

private:
    float r = 0.0f;
    float x = 0.5f;
    float rate = 0.5f;
    int period = 88200;
    float sampleRate = 44100.0f;
    int counter = 0;
};
