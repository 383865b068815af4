#pragma once

/*  The voice's own small states that the lanes run: plain records, each at home in its voice, handed
    to a lane at the start of a render call and taken back at its end (VoiceLanes.h). */

/** A one-pole DC blocker: y = c y + x - x1. */
struct DcBlockerState
{
    float y = 0.0f, x1 = 0.0f;
};

/** The saturator: on or off (it switches where the signal falls through zero), and its output one and
    two saturated samples back. */
struct SaturatorState
{
    bool active = false, previousPositive = false;
    float y1 = 0.0f, y2 = 0.0f;
};

/** The sine sub-oscillator: phase (turns), last output and smoothed feedback, and its smoothed gain. */
struct SubOscillatorState
{
    double phase = 0.0, last = 0.0, feedback = 0.0;
    float gainSmoothed = 0.0f;
};

/** A value and its first two derivatives (half the second) where it was last worked out exactly; at
    -1: nowhere yet. Near there the lanes follow value + d (slope + d x curve) for a distance d: within
    the lanes' tolerance the quadratic is as close as float rounding. */
struct QuadraticNear
{
    float at = -1.0f, value = 0.0f, slope = 0.0f, curve = 0.0f;
};

/** The vibrato oscillator: phase (table points) and increment; it takes a new rate after each odd
    number of its own steps. */
struct VibratoState
{
    float phase = 0.0f, increment = 0.0f;
    bool stepsOdd = false;
};
