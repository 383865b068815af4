#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>

/** State-variable filter in topology-preserving form, with low-pass, band-pass, high-pass and all-pass
    outputs. The cutoff follows its target through a one-pole smoother (about 4 ms) and may change every
    sample; the integrator states are clamped so that high resonance stays bounded.

    One instance belongs to one voice; audio thread only (prepare on the thread that prepares playback). */
class TptFilter
{
public:
    enum Type : int
    {
        lowPass = 0,
        bandPass = 1,
        highPass = 2,
        allPass = 3
    };

    /** Coefficients for 1000 Hz, Q 0.70710677 at 44100 Hz, one channel of state. */
    TptFilter();

    /** Clears the states and recomputes the coefficients for the new rate. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Moves the smoothed cutoff one step towards frequencyHz (held to 20 Hz .. rate/2 - 10) and sets Q
        (held at 0.001 at least; a junk frequency leaves the target where it was). */
    void setCutoff (float frequencyHz, float newQ) noexcept;

    /** 1/Q as setCutoff would compute it for newQ. */
    static float reciprocalQ (float newQ) noexcept { return (float) (1.0 / (double) heldQ (newQ)); }

    /** Q as setCutoff holds it (0.001 at least; NaN becomes that too). */
    static float heldQ (float newQ) noexcept { return newQ >= smallestQ ? newQ : smallestQ; }

    /** The coefficients setCutoff works out for a cutoff (already held to its range) and a held Q:
        g = tan (cutoff x pi / rate) and h = 1 / (1 + g / Q + g^2). */
    static float gAt (float cutoffHz, float piOverRate) noexcept { return tanBelowPole (cutoffHz * piOverRate); }
    static float hAt (float g, float heldQ) noexcept
    {
        const double r2 = 1.0 / (double) heldQ;
        return (float) (1.0 / (1.0 + r2 * (double) g + (double) g * (double) g));
    }

    /** One sample through channel 0; the output is the one chosen by the type. */
    float processSample (float x) noexcept;

    /** Zeroes state values too small to hear, so that silence can't leave denormals behind. */
    void snapToZero() noexcept;

    /** Clears the states only. */
    void reset() noexcept;

    /** lowPass, bandPass, highPass or allPass; any other value gives the low-pass output. */
    int type = lowPass;

    /** Integrator states are held inside +-stateClamp before each step (the voice uses 6.4). */
    float stateClamp = 4.6f;

    float getCutoffHz() const noexcept { return cutoff; }
    float getUpperLimitHz() const noexcept { return limit; }
    float getPiOverRate() const noexcept { return piOverRate; }
    /** The cutoff smoother's share per sample: smoothed += (target - smoothed) x this. */
    float getCutoffSmoothing() const noexcept { return cutoffSmoothing; }

    /** What runs from sample to sample: the integrators and the smoothed cutoff. For code that runs
        the filter's steps itself (the voice's lanes): it takes the state, runs, and hands it back. */
    struct State
    {
        float ic1 = 0.0f, ic2 = 0.0f;   // the integrator states
        float smoothedCutoff = 0.0f;
    };
    const State& getState() const noexcept { return state; }
    void setState (const State& newState) noexcept { state = newState; }

    /** The coefficients and what they were worked out for: the cutoff (held to its range), Q (held),
        g, h and 1/Q, as setCutoff leaves them. */
    struct Coefficients
    {
        float cutoff, q, g, h, r2;
    };
    Coefficients getCoefficients() const noexcept { return { cutoff, Q, g, h, R2 }; }
    /** Coefficients worked out elsewhere, as setCutoff would have for their cutoff and Q. */
    void setCoefficients (const Coefficients& c) noexcept;

private:
    // 1/Q must stay finite: at Q = 0 the damping term turns every output into NaN.
    static constexpr float smallestQ = 1.0e-3f;

    void updateCoefficients() noexcept;
    /** setCutoff's second part: cutoff (held to its range), Q and the coefficients from the smoothed
        cutoff. */
    void applyCutoff (float newQ) noexcept;
    /** setCutoff's first part: the cutoff smoother's step towards frequencyHz. */
    void stepCutoffSmoother (float frequencyHz) noexcept;

    /** tan (x) for 0 < x < pi/2, as std::tan to float precision at a fraction of its cost (the filter
        pays it every sample while the cutoff moves): the [7/6] Pade approximant of tan on 0..pi/4 and
        cot (pi/2 - x) above, in double (relative error below 2e-13 before the rounding to float). */
    static float tanBelowPole (float x) noexcept;

    float g, h, R2;
    double r2 = 0.0;
    float r2Q = std::numeric_limits<float>::quiet_NaN();   // the Q that r2 was computed from: none yet
    State state;
    float sampleRate = 44100.0f;
    float cutoff = 1000.0f;
    float Q = 0.70710677f;
    float piOverRate = juce::MathConstants<float>::pi / 44100.0f;
    float limit = 22040.0f;
    float cutoffSmoothing = 0.0f;
};

// These run once per sample for each of the voice's two filters: defined here so that the voice inlines them.
inline float TptFilter::tanBelowPole (float x) noexcept
{
    constexpr double quarterPi = juce::MathConstants<double>::pi / 4.0;
    constexpr double halfPi = juce::MathConstants<double>::halfPi;
    const double t = x;
    if (! (t > 0.0 && t < halfPi))
        return std::tan (x);
    const bool reflected = t > quarterPi;
    const double y = reflected ? halfPi - t : t;
    const double u = y * y;
    const double p = y * (135135.0 + u * (-17325.0 + u * (378.0 - u)));
    const double q = 135135.0 + u * (-62370.0 + u * (3150.0 - 28.0 * u));
    return (float) (reflected ? q / p : p / q);
}

inline void TptFilter::updateCoefficients() noexcept
{
    g = gAt (cutoff, piOverRate);
    if (Q != r2Q)   // Q mostly stays while the cutoff moves
    {
        r2Q = Q;
        r2 = 1.0 / (double) Q;
        R2 = (float) r2;
    }
    h = (float) (1.0 / (1.0 + r2 * (double) g + (double) g * (double) g));
}

inline void TptFilter::setCutoff (float frequencyHz, float newQ) noexcept
{
    stepCutoffSmoother (frequencyHz);
    applyCutoff (newQ);
}

inline void TptFilter::stepCutoffSmoother (float frequencyHz) noexcept
{
    if (std::isfinite (frequencyHz))
        state.smoothedCutoff += (frequencyHz - state.smoothedCutoff) * cutoffSmoothing;
}

inline void TptFilter::applyCutoff (float newQ) noexcept
{
    const float newCutoff = state.smoothedCutoff < 20.0f ? 20.0f : juce::jmin (limit, state.smoothedCutoff);
    const float heldQ = TptFilter::heldQ (newQ);   // also catches NaN

    // Called every sample; once the smoother has settled, the tan would give the same coefficients.
    if (newCutoff == cutoff && heldQ == Q)
        return;
    cutoff = newCutoff;
    Q = heldQ;
    updateCoefficients();
}

inline float TptFilter::processSample (float x) noexcept
{
    auto& ic1 = state.ic1;
    auto& ic2 = state.ic2;
    const float s1 = ic1 = juce::jlimit (-stateClamp, stateClamp, ic1);
    const float s2 = ic2 = juce::jlimit (-stateClamp, stateClamp, ic2);

    const float hp = (x - (g + R2) * s1 - s2) * h;
    const float bp = hp * g + s1;
    ic1 = bp + hp * g;
    const float lp = bp * g + s2;
    ic2 = lp + bp * g;

    switch (type)
    {
        case bandPass: return bp;
        case highPass: return hp;
        case allPass: return x - 2.0f * R2 * bp;
        default: return lp;
    }
}
