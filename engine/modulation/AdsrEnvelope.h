#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Envelope with a linear attack and exponential decay and release. The exponential segments aim past
    their end points by the curve amount (decay at sustain - curve, release at -curve): a small curve gives
    sharp, strongly exponential segments, a large one nearly straight ones. The sustain level and the
    velocity gain move through short slews so that changes never click.

    Besides the per-sample use of a voice there is a block mode driven by the block's MIDI, used by the
    processor's global modulation envelope. Single-threaded: the owner's audio thread. */
class AdsrEnvelope
{
public:
    enum class Stage : int
    {
        attack = 0,
        decay = 1,
        sustain = 2,
        release = 3,
        idle = 4
    };

    /** Attack 1 ms, decay 0.1 s, sustain 1, release 0.5 s at 44100 Hz; idle. */
    AdsrEnvelope() noexcept;

    /** Recomputes the per-sample steps and coefficients from the times, the curve and the rate. */
    void recalculate() noexcept;

    /** x in 0..1 (the "squaredenv" control): curve = max(1e-6, 0.1 - 0.0999 x^2). */
    void setCurve (float x) noexcept;

    /** Times in seconds, sustain 0..1 (below 0.001 it becomes 0). */
    void setParameters (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept;

    /** A rate that is not above 0 falls back to 44100 Hz. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Starts the attack from the current level; velocityIndex 0..127 sets the gain target. */
    void noteOn (int velocityIndex) noexcept;

    /** Enters the release from the current level, unless idle. */
    void noteOff() noexcept;

    /** Idle and silent at once. */
    void reset() noexcept;

    /** The next value, gain included. */
    float getNextSample() noexcept;

    /** Block mode: runs numSamples samples, starting and releasing on the buffer's notes at their
        positions; note-ons ignore velocity. Returns the last value. */
    float processBlock (int numSamples, const juce::MidiBuffer& midi) noexcept;

    /** n samples; keeps the last one for processBlock's result. */
    void advance (int n) noexcept;

    Stage getStage() const noexcept { return state.stage; }
    bool isIdle() const noexcept { return state.stage == Stage::idle; }
    bool isGateOn() const noexcept { return gate; }
    /** The level before the velocity gain. */
    float getLevel() const noexcept { return state.value; }
    float getLastOutput() const noexcept { return lastOutput; }

    /** What runs from sample to sample. For code that runs the steps of getNextSample itself (the
        voice's lanes): it takes the state with the steps, runs, and hands the state back. */
    struct State
    {
        Stage stage = Stage::idle;
        float value = 0.0f;
        float gain = 0.0f;   // the slewed velocity gain
        float smoothedSustain = 1.0f;   // the slewed sustain level
    };
    const State& getState() const noexcept { return state; }
    void setState (const State& newState) noexcept { state = newState; }

    /** What getNextSample steps by, as recalculate, setParameters and noteOn leave it. */
    struct Steps
    {
        float attackStep, decayCoef, decayOffset, releaseCoef, releaseOffset;
        float sustain, sustainStep;
        float gainTarget, gainStep;
        float floor;
    };
    Steps getSteps() const noexcept
    {
        return { attackStep, decayCoef,   decayOffset, releaseCoef, releaseOffset,
                 sustain,    sustainStep, gainTarget,  gainStep,    floor };
    }

    /** How far velocity changes the gain: 0 none, 1 full (gain = (velocity/127)^2). */
    float velocitySensitivity = 1.0f;
    /** Largest change of the velocity gain per sample; 1 makes it follow its target at once. */
    float gainStep = 1.0f / (0.02f * 44100.0f);

private:
    void startAttack() noexcept;

    /** Moves current towards target by at most step, landing on it when closer. */
    static float slewTowards (float current, float target, float step) noexcept
    {
        if (current < target)
            return juce::jmin (target, current + step);
        return juce::jmax (target, current - step);
    }

    float floor = 1.0e-4f;
    float attack = 0.001f, decay = 0.1f, sustain = 1.0f, release = 0.5f;
    float sampleRate = 44100.0f;
    float curve = 0.032f;
    float attackStep = 0.0f;
    float decayCoef = 0.0f, decayOffset = 0.0f;
    float releaseCoef = 0.0f, releaseOffset = 0.0f;
    State state;
    float gainTarget = 1.0f;
    float sustainStep = 1.0f / (0.02f * 44100.0f);
    bool gate = false;
    float lastOutput = 0.0f;
    int heldCount = 0;
};

// Once per sample for every voice: defined here so that the voice inlines it.
inline float AdsrEnvelope::getNextSample() noexcept
{
    auto& [stage, value, gain, smoothedSustain] = state;
    if (smoothedSustain != sustain)
        smoothedSustain = slewTowards (smoothedSustain, sustain, sustainStep);

    float result = 0.0f;
    switch (stage)
    {
        case Stage::attack:
            value += attackStep;
            if (value >= 1.0f)
            {
                value = 1.0f;
                stage = Stage::decay;
            }
            result = value;
            break;

        case Stage::decay:
            value = decayCoef * value + decayOffset;
            if (smoothedSustain >= value)
            {
                value = smoothedSustain;
                stage = smoothedSustain > floor ? Stage::sustain : Stage::idle;
                result = smoothedSustain;
            }
            else
            {
                result = value;
            }
            break;

        case Stage::sustain:
            value = smoothedSustain;
            result = value;
            break;

        case Stage::release:
            value = releaseCoef * value + releaseOffset;
            if (floor >= value)
            {
                stage = Stage::idle;
                value = 0.0f;
                result = 0.0f;
            }
            else
            {
                result = value;
            }
            break;

        case Stage::idle: return 0.0f;
    }

    if (gain != gainTarget)
        gain = slewTowards (gain, gainTarget, gainStep);
    return gain * result;
}
