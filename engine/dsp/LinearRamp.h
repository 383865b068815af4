#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** A linear ramp towards a target over a set number of steps, the last step landing on the target:
    juce::SmoothedValue's linear ramp, with its state in the open. The voice starts a ramp from a chosen
    value at note start by setting the fields, and its lanes step the saturator's drive per lane, on
    the samples that saturate. */
struct LinearRamp
{
    explicit LinearRamp (float initial = 0.0f) noexcept : target (initial), current (initial) {}

    /** The length of the ramps that follow, in steps (0 or less: a new target is taken at once); the
        value jumps to its target (SmoothedValue::reset). */
    void reset (int steps) noexcept
    {
        rampSamples = steps;
        setCurrentAndTargetValue (target);
    }
    void reset (double sampleRate, double seconds) noexcept { reset ((int) std::floor (seconds * sampleRate)); }

    /** Ramps to x from the current value; nothing changes when x already is the target. */
    void setTargetValue (float x) noexcept
    {
        if (x == target)
            return;
        if (rampSamples <= 0)
        {
            setCurrentAndTargetValue (x);
            return;
        }
        target = x;
        countdown = rampSamples;
        step = (target - current) / (float) countdown;
    }

    /** setTargetValue, except that a target within float rounding of the present one (JUCE's
        approximatelyEqual) leaves the ramp as it is. */
    void setTargetUnlessClose (float x) noexcept
    {
        if (! juce::approximatelyEqual (x, target))
            setTargetValue (x);
    }

    void setCurrentAndTargetValue (float x) noexcept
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

    bool isSmoothing() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }

    float target;
    float current;
    float step = 0.0f;
    int rampSamples = 0;   // steps of a ramp that setTargetValue starts
    int countdown = 0;   // steps left in the present ramp
};
