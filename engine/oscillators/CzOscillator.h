#pragma once

#include "engine/oscillators/PitchRatioTable.h"
#include "engine/oscillators/SineRotator.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

/** The rational sine approximation of the oscillator, with its argument brought into -pi..pi first
    (outside that range the approximation runs away: at 3 pi it returns about -6.7). */
inline float rationalSine (float radians) noexcept;

/** The warp fold: amount 0..1 blends r into sin(pi r); 1..2 blends on into 2 sin(pi r^2) - 1. */
inline float warpFold (float r, float amount) noexcept;

/** The phase-distortion oscillator. A pitch sine (a SineRotator at the played frequency times the pitch
    sweep ratio) is windowed hard by a window signal: while the window is open the sine passes, while it is
    closed the last passed value is held, decaying. The window is either a blend of a second sine and a
    pulse (modes 0 "off" and 2 "xP") or the sign of that sine against a threshold (mode 1 "ST"); its
    frequency is fixed (mode 0), a just interval above the pitch (mode 1) or a ratio of it (mode 2). The
    output crossfades between the windowed sine and the window, is folded, then low-passed; optionally the
    whole runs at 4x and is averaged down.

    Per output sample the owner calls setBaseFrequency, then getNextSample. Nothing allocates after
    construction. Single-threaded per instance (the voice's on the audio thread, the waveform view's own
    on the message thread). */
class CzOscillator
{
public:
    enum Mode : int
    {
        fixedWindow = 0,   // "off"
        justInterval = 1,   // "ST"
        ratioTable = 2   // "xP"
    };

    CzOscillator() noexcept { init(); }

    /** Every member to its starting value, the sweep's pitch table built. */
    void init() noexcept;

    /** Both sines restarted at phase 0, the held value and the sweep cleared, the pulse half a sample in. */
    void resetPhases() noexcept;

    /** Output rate (at least 16 kHz); sets the internal rate (x4 when oversampling), the output low-pass
        corners and the shape smoother, then updateWarpRatio. */
    void setSampleRate (float sampleRate) noexcept;

    /** Window ratio and threshold from the mode, the ratio control and the shape. */
    void updateWarpRatio() noexcept;

    /** shape = width^2 (through its one-pole smoother when smooth), pulse mix, sine blend, then
        updateWarpRatio. */
    void setShape (float width, float pulseMix, bool smooth) noexcept;

    /** Pitch sweep from start to sustain (both 0..1, meaning -36..36 semitones). */
    void setSweepRange (float start, float sustain) noexcept;

    /** Once per output sample: advances the sweep and sets both sines' frequencies for base frequency hz. */
    void setBaseFrequency (float hz) noexcept;

    // setBaseFrequency in its parts, for a caller that works the frequencies out itself (the voice's
    // lanes step the sweep per sample and leave the oscillator at their last sample's frequencies):
    /** The sweep's step; returns the ratio setBaseFrequency would apply. */
    float stepSweep() noexcept;
    /** Both sines' frequencies and the pulse period for base frequency hz times sweepRatio. */
    void applyBaseFrequency (float hz, float sweepRatio) noexcept;

    /** One sample at the internal rate, before the output low-pass. */
    float renderSample() noexcept;

    /** One output sample: one renderSample (four when oversampling) through the output low-pass; held to
        -1..1 in mode 0. */
    float getNextSample() noexcept;

    // Settings the voice changes per block or per sample. Mode and ratio control take effect at the
    // next updateWarpRatio (which setShape and setSampleRate call).
    void setMode (int newMode) noexcept
    {
        mode = newMode < 0 ? 0 : (newMode > 2 ? 2 : newMode);
        unsettle();
    }
    void setRatioControl (float x) noexcept { ratioControl = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
    /** Mode 0 only: the window frequency follows the key. */
    void setSyncSum (bool on) noexcept
    {
        syncSum = on;
        unsettle();
    }
    /** Offset added to the window frequency, Hz. */
    void setBeatingHz (float hz) noexcept
    {
        beatingHz = hz;
        unsettle();
    }
    /** Fold amount 0..2. */
    void setWarpAmount (float amount) noexcept { warpAmount = amount; }
    /** Sweep position increment per output sample. */
    void setSweepRate (float perSample) noexcept
    {
        sweepRate = perSample;
        unsettle();
    }
    /** 4x oversampling; a change re-runs setSampleRate with the present rate. */
    void setOversampling (bool on) noexcept;

    /** True when setShape and setBaseFrequency, called again with the arguments of their last calls (and
        setRatioControl with its last value), would change nothing: the shape smoother has come to rest,
        the pitch sweep has ended and no other setting has changed since. The voice then skips them. */
    bool isSettled() const noexcept { return shapeSettled && frequencySettled; }

    float getFrequency() const noexcept { return frequency; }
    float getSweepSustainRatio() const noexcept { return sweepSustainRatio; }
    float getWarpRatio() const noexcept { return warpRatio; }
    float getThreshold() const noexcept { return threshold; }
    float getShape() const noexcept { return shape; }
    float getPulsePeriod() const noexcept { return pulsePeriod; }
    float getSampleRate() const noexcept { return rate; }
    bool isOversampling() const noexcept { return oversampling; }
    int getMode() const noexcept { return mode; }
    const float* getPitchTable() const noexcept { return pitchTable; }
    const SineRotator& getWarpRotator() const noexcept { return warpRotator; }
    const SineRotator& getPitchRotator() const noexcept { return pitchRotator; }

    /** One stage of the output low-pass: state = keepWeight * state + inputWeight * input. */
    struct OnePoleCoefficients
    {
        float inputWeight, keepWeight;
    };
    /** The two stages getNextSample runs renderSample's output through (set by setSampleRate), for
        code that renders the raw samples itself (the editor's waveform view). */
    OnePoleCoefficients getOutputLowpass1() const noexcept { return { lp1Gain, lp1Coef }; }
    OnePoleCoefficients getOutputLowpass2() const noexcept { return { lp2Gain, lp2Coef }; }
    /** The shape's one-pole smoother (setShape with smoothing): smoothed = keep x smoothed + input x width^2. */
    OnePoleCoefficients getShapeSmoother() const noexcept { return { shapeGain, shapeCoef }; }

    bool getSyncSum() const noexcept { return syncSum; }
    float getBeatingHz() const noexcept { return beatingHz; }
    /** The internal rate: the sample rate times the oversampling factor. */
    float getRateTimesFactor() const noexcept { return rateTimesFactor; }
    /** The pitch sweep has not yet reached its sustain. */
    bool isSweepRunning() const noexcept { return ! (sweepPosition > 1.0f); }

    /** What renderSample and getNextSample run from sample to sample: both sines, the pulse counter,
        the held value and the output low-pass; and the shape smoother's value. For code that runs those
        steps itself (the voice's lanes): it takes the state, runs, and hands it back. */
    struct State
    {
        SineRotator::State pitchSine, warpSine;
        float pulsePhase, held, lowpass1, lowpass2;
        float shapeSmoothed;
    };
    State getState() const noexcept
    {
        return { pitchRotator.getState(), warpRotator.getState(), pulsePhase, held, lp1State, lp2State, shapeSmoothed };
    }
    void setState (const State& s) noexcept
    {
        pitchRotator.setState (s.pitchSine);
        warpRotator.setState (s.warpSine);
        pulsePhase = s.pulsePhase;
        held = s.held;
        lp1State = s.lowpass1;
        lp2State = s.lowpass2;
        shapeSmoothed = s.shapeSmoothed;
        shapeSettled = false;
    }

private:
    /** setShape's second part: sine blend, weights and threshold from the present shape, and the pulse mix. */
    void applyShape (float pulseMix) noexcept;
    /** renderSample on the next values of the pitch sine (a) and the window sine (w). */
    float renderFrom (float a, float w) noexcept;
    /** The shape smoother's step towards width^2 (setShape's smoothing, without what follows from it). */
    void stepShapeSmoother (float width) noexcept;
    /** The sweep's ratio at a position (for a sweep still running). */
    float sweepRatioAt (float position) const noexcept;
    void unsettle() noexcept { shapeSettled = frequencySettled = false; }
    void updateRatio() noexcept;
    void updateWeights() noexcept;
    void updateWindowWeights() noexcept;
    void updatePitchWeights() noexcept;

    // Pulse periods stay finite: in mode 0 the window frequency may reach 0 Hz (10 Hz less 10 Hz of
    // beating), and in mode 2 a low note with negative beating makes it negative, which would run the
    // pulse counter away.
    static constexpr float lowestPulseHz = 1.0e-3f;

    SineRotator warpRotator, pitchRotator;
    float pulseMix;
    float holdDecay;
    float warpAmount;
    float frequency;
    float pulsePhase;
    float pulsePeriod;
    float warpRatio;
    float rateTimesFactor;
    float held;
    float sweepStart, sweepSustain;
    float sweepRate;
    float sweepSustainRatio;
    float sweepPosition;
    bool syncSum;
    float threshold;
    int mode;
    float beatingHz;
    bool oversampling;
    float rate;
    float shape;
    float ratioControl;
    float sineBlend;
    float lp1Gain, lp1Coef, lp1State;
    float lp2Gain, lp2Coef, lp2State;
    float shapeGain, shapeCoef, shapeSmoothed;
    float blendShape;   // the shape sineBlend was computed from
    float windowSineWeight, windowPulseWeight;   // S((1 - sineBlend) pi/2), S(sineBlend pi/2)
    float pitchWeight, windowWeight;   // S((1 - p) pi/2), S(p pi/2), p = pulseMix held to 0..1
    bool shapeSettled = false, frequencySettled = false;
    int cachedRatioMode;
    float cachedRatioControl;
    const float* pitchTable;   // the shared read-only table
};

//==============================================================================
// Everything below runs once per output sample (renderSample four times when oversampling): defined
// here so that the voice's loop inlines it.

inline float rationalSine (float radians) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    // The fold feeds up to about 3 pi; the voice's arguments never come near the 2^24 pi where float
    // steps exceed a cycle.
    if (radians > pi || radians < -pi)
        radians -= twoPi * std::floor ((radians + pi) * (1.0f / twoPi));
    return juce::dsp::FastMathApproximations::sin (radians);
}

inline float warpFold (float r, float amount) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    float wr, w1, w2;
    if (amount <= 1.0f)
    {
        wr = 1.0f - amount;
        w1 = amount;
        w2 = 0.0f;
    }
    else
    {
        wr = 0.0f;
        w1 = 2.0f - amount;
        w2 = amount - 1.0f;
    }
    const float folded = wr * r + w1 * rationalSine (pi * r);
    return w2 > 0.0f ? folded + w2 * (2.0f * rationalSine (pi * r * r) - 1.0f) : folded;
}

inline void CzOscillator::updatePitchWeights() noexcept
{
    const float p = juce::jlimit (0.0f, 1.0f, pulseMix);
    pitchWeight = rationalSine ((1.0f - p) * juce::MathConstants<float>::halfPi);
    windowWeight = rationalSine (p * juce::MathConstants<float>::halfPi);
}

inline void CzOscillator::updateWarpRatio() noexcept
{
    // The voice calls this twice a sample; the ratio (a pow in mode 0) changes only with its inputs.
    if (mode != cachedRatioMode || ratioControl != cachedRatioControl)
        updateRatio();

    switch (mode)
    {
        case justInterval: threshold = shape * 1.5f - 1.0f; break;
        case ratioTable: threshold = (1.0f - shape) * 0.91f + 0.09f; break;
        default: threshold = 1.0f - shape * 0.95f; break;
    }
}

inline void CzOscillator::setShape (float width, float newPulseMix, bool smooth) noexcept
{
    if (smooth)
    {
        stepShapeSmoother (width);
    }
    else
    {
        shape = juce::jlimit (0.0f, 1.0f, width * width);
        shapeSettled = false;
    }
    applyShape (newPulseMix);
}

inline void CzOscillator::stepShapeSmoother (float width) noexcept
{
    const float target = juce::jlimit (0.0f, 1.0f, width * width);
    const float previous = shapeSmoothed;
    shapeSmoothed = shapeCoef * shapeSmoothed + shapeGain * target;
    shapeSettled = shapeSmoothed == previous;   // a fixed point: the same width keeps it there
    shape = shapeSmoothed;
}

inline void CzOscillator::applyShape (float newPulseMix) noexcept
{
    shape = juce::jmax (1.0e-11f, shape);
    // Each pair of weights follows one input; a settled shape or pulse costs neither a sqrt nor a sine.
    if (shape != blendShape)
    {
        blendShape = shape;
        const float newSineBlend = std::sqrt (shape) * 0.4f + 0.6f;
        if (newSineBlend != sineBlend)
        {
            sineBlend = newSineBlend;
            updateWindowWeights();
        }
    }
    if (newPulseMix != pulseMix)
    {
        pulseMix = newPulseMix;
        updatePitchWeights();
    }
    updateWarpRatio();
}

inline void CzOscillator::setBaseFrequency (float hz) noexcept { applyBaseFrequency (hz, stepSweep()); }

inline float CzOscillator::stepSweep() noexcept
{
    if (! (sweepPosition > 1.0f))
    {
        sweepPosition += sweepRate;   // the last step may overshoot 1 a little
        frequencySettled = false;
        return sweepRatioAt (sweepPosition);
    }
    frequencySettled = true;
    return sweepSustainRatio;
}

inline float CzOscillator::sweepRatioAt (float position) const noexcept
{
    return lookupPitchRatio (pitchTable, (1.0f - position) * sweepStart + position * sweepSustain);
}

inline void CzOscillator::applyBaseFrequency (float hz, float sweepRatio) noexcept
{
    frequency = sweepRatio * hz;

    float warpHz, pulseHz;
    switch (mode)
    {
        case justInterval:
            warpHz = warpRatio * frequency + beatingHz;
            pulseHz = warpRatio * frequency;
            break;
        case ratioTable: warpHz = pulseHz = warpRatio * frequency + beatingHz; break;
        default:
            pulseHz = beatingHz + warpRatio;
            warpHz = syncSum ? pulseHz * frequency : pulseHz;
            break;
    }

    warpRotator.setFrequency (warpHz);
    pitchRotator.setFrequency (frequency);
    pulsePeriod = rateTimesFactor / juce::jmax (lowestPulseHz, std::abs (pulseHz));
}

forcedinline float CzOscillator::renderSample() noexcept
{
    const float a = pitchRotator.nextUnsynced();
    return renderFrom (a, warpRotator.nextUnsynced());
}

forcedinline float CzOscillator::renderFrom (float a, float w) noexcept
{
    float b;

    if (mode == justInterval)
    {
        if (w >= threshold)
        {
            b = 1.0f;
        }
        else
        {
            b = -1.0f;
            a = holdDecay * held;
        }
    }
    else
    {
        if (pulsePhase >= pulsePeriod)
            pulsePhase -= pulsePeriod;
        const float o = pulsePhase < pulsePeriod * threshold * 0.5f ? 1.0f : -1.0f;
        pulsePhase += 1.0f;
        b = w * windowSineWeight + o * windowPulseWeight;
        if (! (b > 0.0f))
            a = holdDecay * held;
    }

    held = std::abs (a) > 1.0e-8f ? a : 0.0f;

    float r = pitchWeight * a + windowWeight * b;
    if (warpAmount > 0.0005f)
        r = warpFold (r, warpAmount);
    return r;
}

inline float CzOscillator::getNextSample() noexcept
{
    if (! oversampling)
    {
        const float r = renderSample();
        lp1State = lp1Coef * lp1State + lp1Gain * r;
        lp2State = lp2Coef * lp2State + lp2Gain * lp1State;
    }
    else
    {
        // The low-pass runs at the internal rate on the running mean of the group: after the fourth
        // sample it sees their average. (Scaling every partial sum by 1/4 instead would cost 3 to 5 dB
        // whenever oversampling is switched on.)
        // The two sines depend on nothing else: their four steps run first, each in registers.
        static constexpr float meanOf[] = { 1.0f, 1.0f / 2.0f, 1.0f / 3.0f, 1.0f / 4.0f };
        float pitchSteps[4], warpSteps[4];
        pitchRotator.nextUnsynced (pitchSteps);
        warpRotator.nextUnsynced (warpSteps);
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            sum += renderFrom (pitchSteps[i], warpSteps[i]);
            lp1State = lp1Gain * (meanOf[i] * sum) + lp1Coef * lp1State;
            lp2State = lp2Gain * lp1State + lp2Coef * lp2State;
        }
    }

    return mode == fixedWindow ? juce::jlimit (-1.0f, 1.0f, lp2State) : lp2State;
}
