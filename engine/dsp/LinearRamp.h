#pragma once

#include <juce_core/juce_core.h>

/** A linear ramp towards a target over a fixed number of samples; the last step lands on the target.
    Unlike juce::SmoothedValue its owner may set current, step and countdown directly, which the voice
    does to start a ramp from a chosen value at note start. */
struct LinearRamp
{
    /** Ramp length in samples for the next setTarget; 0 or less makes setTarget jump. */
    void setRampLength (double newSampleRate, double seconds) noexcept
    {
        sampleRate = newSampleRate;
        rampSamples = (int) std::floor (seconds * newSampleRate);
    }

    /** Starts a ramp to x from the current value; nothing changes when x already is the target. */
    void setTarget (float x) noexcept
    {
        if (juce::approximatelyEqual (x, target))
            return;
        target = x;
        if (rampSamples > 0)
        {
            countdown = rampSamples;
            step = (x - current) / (float) rampSamples;
        }
        else
        {
            current = x;
            countdown = 0;
        }
    }

    /** Jumps to x at once. */
    void setCurrentAndTarget (float x) noexcept
    {
        current = target = x;
        countdown = 0;
    }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;
        if (--countdown == 0)
            current = target;
        else
            current += step;
        return current;
    }

    bool isRamping() const noexcept { return countdown > 0; }

    float target = 0.0f;
    float current = 0.0f;
    float step = 0.0f;
    double sampleRate = 44100.0;
    int rampSamples = 0;
    int countdown = 0;
};

/** The setters of juce::SmoothedValue<float> (linear), with its state in the open: the voice's lanes
    advance it per lane as SmoothedValue::getNextValue would (the last step lands on the target), where
    a sample's step depends on the signal. */
struct LinearSmoother
{
    explicit LinearSmoother (float initial = 0.0f) noexcept : current (initial), target (initial) {}

    void reset (double sampleRate, double seconds) noexcept
    {
        stepsToTarget = (int) std::floor (seconds * sampleRate);
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float x) noexcept
    {
        current = target = x;
        countdown = 0;
    }

    void setTargetValue (float x) noexcept
    {
        if (x == target)
            return;
        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (x);
            return;
        }
        target = x;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    float current, target, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};
