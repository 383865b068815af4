#pragma once

/** Limits how fast a signal may move: each sample it steps towards its target by at most `step`.
    In slope mode the step follows a reference frequency, so that the limited signal crosses the range
    from -1 to +1 in 2 x slope periods of that frequency whatever the sample rate. */
class SlewLimiter
{
public:
    /** Slope mode: step = frequency / (slope x sampleRate); 1 (no limit) when either is not above 0. */
    void setSlope (float newSlope, float frequency) noexcept;

    /** Stores the rate and recomputes the step. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Recomputes the step after a change of rate: from the slope in slope mode, else from the time. */
    void updateStep() noexcept;

    /** Moves the output towards target by at most one step and returns it. */
    float process (float target) noexcept;

    float getStep() const noexcept { return step; }
    float getValue() const noexcept { return value; }

private:
    float value = 0.0f;
    float timeSeconds = 0.01f;
    float slope = 1.0f;
    float referenceFrequency = 1.0f;
    float sampleRate = 44100.0f;
    float step = 0.0f;
    bool bySlope = false;
};
