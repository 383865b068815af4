#pragma once

#include "engine/voice/FilterMode.h"

#include <cstddef>
#include <cstdint>

/*  The voices' per-sample work, several voices at once: one voice per SIMD lane, for whatever width the
    CPU has (chosen at run time: AVX-512, AVX2, SSE4, or plain code on an SSE2 machine).

    A group of up to maxLanes voices renders in chunks of at most chunkSamples. Per chunk each voice's
    own code fills in its per-sample controls (the LFO, ramps, sweep and gains) as rows, a lane per
    voice; the stages below work out the rest per sample and then run every lane's oscillator, filters,
    saturator and sub-oscillator, with the operations of the one-voice code in the same order. Every
    value is worked out for its own sample, so a chunk's bounds (which follow the host's blocks and
    the other voices' notes) never show in a voice's samples. Two are approximated while they move: the
    filters' tan and the key-tracking level follow a quadratic about the value they were last worked out
    at, worked out anew (exactly) wherever the cutoff or the pitch has moved a thousandth away from
    there; settled, each lane gives the one-voice code's samples exactly.

    States live here only while a group renders; between calls they are the voices' own. Audio thread. */
namespace voiceLanes
{
constexpr int maxLanes = 16;
constexpr int chunkSamples = 32;

/** How far a cutoff or a pitch may move from where its tan or key level was last worked out, as a
    fraction of it, before it is worked out anew; and how far the pulse mix may move from where its
    weights were. */
constexpr float anchorTolerance = 1.0e-3f;
constexpr float pulseAnchorTolerance = 1.0e-3f;

/** One sample row per chunk sample, a lane per voice. */
using Rows = float[chunkSamples][maxLanes];
using DoubleRows = double[chunkSamples][maxLanes];

/** The control rows a voice may hold at one value all chunk: it writes only their first sample and
    sets the row's flag, and spreadHeldRows copies that sample down the row. */
enum HeldRow
{
    heldBasePitch,
    heldVibratoDepth,
    heldWarpRatio,
    heldSustainRatio,
    heldSweepRatio,
    heldLfo,
    heldGain,
    heldKeyGain,
    heldFilterScale,
    heldR2A,
    heldR2B,
    heldQ,
    heldNoiseGain,
    heldVelocity,
    heldWarpAmount,
    heldRows
};

/** A value worked out exactly at one point, and its first two derivatives there: near the point, a
    quadratic in the distance from it. */
struct alignas (64) Anchors
{
    float at[maxLanes], value[maxLanes], slope[maxLanes], curve[maxLanes];
};

/** The pulse's two weights, S((1 - p) pi/2) and S(p pi/2), about a pulse mix p. */
struct alignas (64) PulseAnchor
{
    Anchors pitchWeight;   // its point is the pulse mix for both
    float windowValue[maxLanes], windowSlope[maxLanes], windowCurve[maxLanes];
};

/** A filter's g about a cutoff, with the h, Q and 1/Q it was worked out with there. */
struct alignas (64) FilterAnchor
{
    Anchors g;
    float h[maxLanes], q[maxLanes], r2[maxLanes];
};

struct alignas (64) Group
{
    // what each voice's own per-sample pass hands over: the envelope, the LFO, the vibrato, the pitch
    // before vibrato, the sweep's ratios, the window ratio, the filter shift, the key gain, the velocity
    // shift and the fold amount
    Rows envelope, lfo, vibrato, vibratoDepth, basePitch, sweepRatio, sustainRatio, warpRatio, filterScale, keyGain;
    Rows velocity, warpAmount;
    // the amplitude envelope (AdsrEnvelope), its stage as 0 attack .. 4 idle
    float envStage[maxLanes], envValue[maxLanes], envGain[maxLanes], envGainTarget[maxLanes], envGainStep[maxLanes];
    float envSmoothedSustain[maxLanes], envSustain[maxLanes], envSustainStep[maxLanes], envAttackStep[maxLanes];
    float envDecayCoef[maxLanes], envDecayOffset[maxLanes], envReleaseCoef[maxLanes], envReleaseOffset[maxLanes],
        envFloor[maxLanes];
    // the vibrato oscillator: its phase (in table points), this sample's and the call's increment, whether
    // it has taken an odd number of steps (its increment takes the call's after those), on or off
    float vibratoPhase[maxLanes], vibratoIncrement[maxLanes], vibratoCallIncrement[maxLanes];
    float vibratoStepsOdd[maxLanes], vibratoOn[maxLanes];
    // settings per lane for the control stage
    float pitchBend[maxLanes], lfoOn[maxLanes], lfoDepth2[maxLanes], lfoGainDepth[maxLanes], lfoMixDepth[maxLanes];
    float pulseMix[maxLanes];
    float width[maxLanes], envToWidth[maxLanes], depth2ToPitch[maxLanes];
    float shapeCoef[maxLanes], shapeGain[maxLanes], shapeSmoothed[maxLanes];
    float syncSum[maxLanes], beatingHz[maxLanes], rateTimesFactor[maxLanes], quarterRate[maxLanes];
    double radiansPerHz[maxLanes], subOctave[maxLanes];
    float envToFilter[maxLanes], cutoffSmoothing[maxLanes], cutoffLimit[maxLanes];
    float smoothedCutoffA[maxLanes], smoothedCutoffB[maxLanes];
    float liveSamples[maxLanes];   // samples of the chunk each lane still plays
    float rowHeld[heldRows][maxLanes];   // 1: the lane's row holds its first sample's value (HeldRow)
    float
        pitchSteady[maxLanes];   // 1: the pitch rows hold their first sample's values all chunk (only row 0 is written)
    // ... and what the control stage works out from them, per sample
    Rows pitchRenorm, warpRenorm, shape, oscFreq, cutoffA, cutoffB;
    Rows windowSineWeight, windowPulseWeight, pitchWeight, windowWeight, keyTrack;

    // the phase-distortion oscillator: its two sines, pulse, held value and output low-pass
    float pitchX[maxLanes], pitchY[maxLanes], pitchCount[maxLanes];
    float warpX[maxLanes], warpY[maxLanes], warpCount[maxLanes];
    float pulsePhase[maxLanes], held[maxLanes], lp1State[maxLanes], lp2State[maxLanes];
    float lp1Gain[maxLanes], lp1Coef[maxLanes], lp2Gain[maxLanes], lp2Coef[maxLanes];
    Rows pitchK, warpK, pulsePeriod, threshold;
    PulseAnchor pulseWeights;

    // key level (about its anchor: level, its slope and half its second derivative per hertz), the
    // curve's settings, dry copy and the DC blockers
    Anchors keyLevel;
    float keyCorner[maxLanes], keyGainAtCorner[maxLanes], keySlope[maxLanes];
    float dryGain[maxLanes], dcCoefficient[maxLanes];
    float dcInY[maxLanes], dcInX1[maxLanes], dcOutY[maxLanes], dcOutX1[maxLanes];

    // the filter pair: 1/Q and Q per sample, each filter's anchor and the coefficients per sample
    Rows r2A, r2B, q;
    FilterAnchor filterA, filterB;
    float piOverRate[maxLanes];
    Rows coefficientGA, coefficientHA, coefficientGB, coefficientHB;
    float ic1A[maxLanes], ic2A[maxLanes], ic1B[maxLanes], ic2B[maxLanes], clampA[maxLanes], clampB[maxLanes];

    // the saturator, with its drive ramp (which steps only on the samples it saturates)
    float saturationOn[maxLanes], saturatorActive[maxLanes], previousPositive[maxLanes];
    float saturatorY1[maxLanes], saturatorY2[maxLanes];
    float driveCurrent[maxLanes], driveTarget[maxLanes], driveStep[maxLanes], driveCountdown[maxLanes];

    // the sub-oscillator
    DoubleRows subFrequency;
    double subPhase[maxLanes], subLast[maxLanes], subFeedbackSmoothed[maxLanes];
    double subInverseRate[maxLanes], subFeedbackShare[maxLanes], subFeedback[maxLanes];
    float subGain[maxLanes], subGainSmoothed[maxLanes], subGainSmoothing[maxLanes];

    // the chunk's per-sample rows
    Rows oscillator, gain, amp, noise, noiseGain, signal, dry, sub;
};

/** What every lane of a group shares. */
struct Layout
{
    int lanes = 0;
    int oscillatorMode = 0;   // CzOscillator::Mode
    bool oversampled = false;
    bool warps = false;   // some lane's fold amount is above its threshold somewhere in the chunk
    FilterMode filterMode = FilterMode::off;   // the blender's mix path is run by the voices
    int filterTypeA = 0, filterTypeB = 0;
    bool noiseBeforeFilters = false, noiseAfterFilters = false;
    bool subRuns = false;   // some lane's sub is not silent
    const float* vibratoTable = nullptr;   // one cycle in 2048 points and a closing point
};

/** The envelopes, samples 0 .. numSamples - 1: the envelope row (held to 0..1) and, in liveSamples, the
    first sample each lane finds its envelope idle at (numSamples when none does). */
void renderEnvelopes (Group&, const Layout&, int numSamples) noexcept;

/** The vibrato oscillators, samples 0 .. numSamples - 1: the vibrato row (0 where a lane's vibrato is
    off). A lane's phase runs through its live samples and the one its envelope ends at; each step that
    follows an odd number of steps takes the call's increment. Runs after renderEnvelopes. */
void renderVibrato (Group&, const Layout&, int numSamples) noexcept;

/** The held rows (HeldRow) filled down to sample numSamples - 1 from their first sample, lane by lane.
    Runs after the voices' control pass and before renderControls. */
void spreadHeldRows (Group&, const Layout&, int numSamples) noexcept;

/** The control stage, samples 0 .. numSamples - 1 (each lane only up to its live samples): the pitch with
    vibrato, the shape smoother and threshold, the window and pulse weights, both sines' coefficients and
    renormalisation periods, the pulse period (oscillator modes 0 and 2), the key level, the cutoff
    smoothers and the filters' coefficients (modes 1..5), the sub's frequency (while layout.subRuns) and
    the amp. */
void renderControls (Group&, const Layout&, int numSamples) noexcept;

// Samples from .. to - 1 of the chunk, every lane (the stages run in this order):
/** The phase-distortion oscillator into the oscillator row. */
void renderOscillator (Group&, const Layout&, int from, int to) noexcept;
/** Key level, dry copy, gain, input DC blocker and the noise before the filters into the signal row. */
void renderBeforeFilters (Group&, const Layout&, int from, int to) noexcept;
/** The filter pair (modes 1..5) and the output DC blocker; in mode 6 only the DC blocker. */
void renderFilters (Group&, const Layout&, int from, int to) noexcept;
/** The sub-oscillator into the sub row (its output times its smoothed gain). */
void renderSub (Group&, const Layout&, int from, int to) noexcept;
/** Level, noise after the filters, saturation, sub and dry copy: 0.5 x the voice's output in the signal row. */
void renderAfterFilters (Group&, const Layout&, int from, int to) noexcept;

/** The pulse's weights worked out exactly at pulse mix p into a lane's anchor, with their derivatives. */
void anchorPulseWeights (PulseAnchor&, size_t lane, float p) noexcept;

/** What LFO::peekTableRead (0 .. count - 1) would return for a table and phase, into out. */
void readLfoTable (const float* table, uint32_t phase, uint32_t increment, float* out, int count) noexcept;

/** The instruction set in use, e.g. "AVX2" (for the benchmarks' report). */
const char* targetName() noexcept;
}   // namespace voiceLanes
