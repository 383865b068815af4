#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/dsp/TptFilter.h"
#include "engine/modulation/AdsrEnvelope.h"
#include "engine/modulation/LFO.h"
#include "engine/oscillators/CzOscillator.h"
#include "engine/voice/FilterMode.h"
#include "engine/voice/VoiceStates.h"

#include <cstddef>
#include <cstdint>

/*  The voices' per-sample work, several voices at once: one voice per SIMD lane, for whatever width the
    CPU has (chosen at run time: AVX-512, AVX2, SSE4, or plain code on an SSE2 machine).

    A group of up to maxLanes voices renders in chunks of at most chunkSamples. Per chunk each voice's
    own code fills in its per-sample controls (the LFO, ramps, sweep and gains) as rows, a lane per
    voice; the stages below work out the rest per sample and then run every lane's oscillator, filters,
    saturator and sub-oscillator, with the operations of the one-voice code in the same order. Every
    value is worked out for its own sample, so a chunk's bounds (which follow the host's blocks and
    the other voices' notes) never show in a voice's samples. What costs a tan, a pow or a sine is
    approximated while it moves: the filters' g, the key-tracking level and the oscillator's two pairs
    of weights follow a quadratic about the point they were last worked out at (exactly), and are worked
    out anew wherever the cutoff, the pitch, the pulse mix or the shape has moved a thousandth from it;
    within that the quadratic is as close as float rounding. A lane whose controls have held since
    its note began gives the one-voice code's samples exactly.

    Each lane's state is its voice's, taken in at the start of a render call and handed back at its end
    (the load and store of the lane structures below). Audio thread. */
namespace voiceLanes
{
constexpr int maxLanes = 16;
constexpr int chunkSamples = 32;

/** How far a cutoff or a pitch may move from where its tan or key level was last worked out, as a
    fraction of it, before it is worked out anew; and how far the pulse mix may move from where its
    weights were. */
constexpr float anchorTolerance = 1.0e-3f;
constexpr float pulseAnchorTolerance = 1.0e-3f;   // and the square root of the shape

/** One sample row per chunk sample, a lane per voice. */
using Rows = float[chunkSamples][maxLanes];
using DoubleRows = double[chunkSamples][maxLanes];

/** The control rows a voice may hold at one value all chunk: it writes only their first sample and
    sets the row's flag, and spreadHeldRows copies that sample down the row where it has to. */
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
    heldR2,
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

    void load (size_t lane, const QuadraticNear& near) noexcept { setPoint (lane, near); }
    /** The point and what was worked out there. */
    void setPoint (size_t lane, const QuadraticNear& near) noexcept
    {
        at[lane] = near.at;
        value[lane] = near.value;
        slope[lane] = near.slope;
        curve[lane] = near.curve;
    }
    QuadraticNear near (size_t lane) const noexcept { return { at[lane], value[lane], slope[lane], curve[lane] }; }
};

/** The oscillator's two pairs of weights about their anchors: the pulse's, S((1 - p) pi/2) and S(p pi/2)
    about a pulse mix p, and the window's, S((1 - b) pi/2) and S(b pi/2) with b = 0.4 u + 0.6, about u,
    the shape's square root. Each pair shares its point. */
struct alignas (64) WeightAnchors
{
    Anchors pitchWeight, windowWeight;
    Anchors windowSineWeight, windowPulseWeight;
};

// What the lanes run of each voice, a lane per voice: the states (and what their steps take) of its DSP
// objects. Each takes a voice's records at the start of a render call (load) and hands them back at
// its end (store); this is the one place that knows both layouts.

/** The amplitude envelopes (AdsrEnvelope). */
struct alignas (64) EnvelopeLanes
{
    int32_t stage[maxLanes];   // AdsrEnvelope::Stage
    float value[maxLanes], gain[maxLanes], smoothedSustain[maxLanes];
    float attackStep[maxLanes], decayCoef[maxLanes], decayOffset[maxLanes], releaseCoef[maxLanes],
        releaseOffset[maxLanes];
    float sustain[maxLanes], sustainStep[maxLanes], gainTarget[maxLanes], gainStep[maxLanes], floor[maxLanes];

    void load (int lane, const AdsrEnvelope& envelope) noexcept;
    void store (int lane, AdsrEnvelope& envelope) const noexcept;
};

/** The LFOs that read their table per sample (LFO: sine and triangle, never slewed), each with a copy of
    its table; the other lanes' LFOs run in their voices' own code. */
struct alignas (64) LfoLanes
{
    static constexpr int tableStride = 272;   // LFO::tableSize + 1, in whole vectors
    static_assert (tableStride >= LFO::tableSize + 1 && tableStride % maxLanes == 0);

    uint32_t phase[maxLanes], increment[maxLanes];
    float fromTable[maxLanes];
    float table[maxLanes][tableStride];

    void load (int lane, const LFO& lfo, bool readsTable) noexcept;
    /** The phase back, where the lane ran the LFO. */
    void store (int lane, LFO& lfo) const noexcept;
};

/** The vibrato oscillators (VibratoState), with the call's increment and whether each is on. */
struct alignas (64) VibratoLanes
{
    float phase[maxLanes], increment[maxLanes], stepsOdd[maxLanes];
    float callIncrement[maxLanes], on[maxLanes];

    void load (int lane, const VibratoState& state, float newCallIncrement, bool isOn) noexcept;
    void store (int lane, VibratoState& state) const noexcept;
};

/** The phase-distortion oscillators (CzOscillator): both sines, the pulse counter, the held value, the
    output low-pass and the shape smoother, and what their steps take. */
struct alignas (64) OscillatorLanes
{
    float pitchX[maxLanes], pitchY[maxLanes], pitchCount[maxLanes];
    float warpX[maxLanes], warpY[maxLanes], warpCount[maxLanes];
    float pulsePhase[maxLanes], held[maxLanes], lp1State[maxLanes], lp2State[maxLanes], shapeSmoothed[maxLanes];
    float lp1Gain[maxLanes], lp1Coef[maxLanes], lp2Gain[maxLanes], lp2Coef[maxLanes];
    float shapeGain[maxLanes], shapeCoef[maxLanes];
    float syncSum[maxLanes], beatingHz[maxLanes], rateTimesFactor[maxLanes], quarterRate[maxLanes];
    double radiansPerHz[maxLanes];

    void load (int lane, const CzOscillator& oscillator) noexcept;
    /** The shape smoother's state back into the oscillator, and, where the lanes ran its steps, the rest. */
    void store (int lane, CzOscillator& oscillator, bool stepsRan) const noexcept;
};

/** One filter of each voice's pair (TptFilter): its state, its coefficients about their anchor (g about
    a cutoff, with the h, Q and 1/Q worked out there) and what its steps take. */
struct alignas (64) FilterLanes
{
    float ic1[maxLanes], ic2[maxLanes], smoothedCutoff[maxLanes];
    Anchors g;
    float h[maxLanes], q[maxLanes], r2[maxLanes];
    float stateClamp[maxLanes], smoothing[maxLanes], limit[maxLanes], piOverRate[maxLanes];

    void load (int lane, const TptFilter& filter) noexcept;
    void store (int lane, TptFilter& filter) const noexcept;

    /** g, h, Q and 1/Q as the filter works them out at a cutoff; g's derivatives there follow from g. */
    void setAnchor (size_t lane, float cutoff, float g0, float h0, float heldQ, float reciprocalQ) noexcept
    {
        const float p = piOverRate[lane];
        const float slope = p * (1.0f + g0 * g0);   // tan' = 1 + tan^2
        g.setPoint (lane, { cutoff, g0, slope, p * g0 * slope });   // tan'' / 2 = tan (1 + tan^2)
        h[lane] = h0;
        q[lane] = heldQ;
        r2[lane] = reciprocalQ;
    }
};

/** The DC blockers before and after the filters. */
struct alignas (64) DcBlockerLanes
{
    float inY[maxLanes], inX1[maxLanes], outY[maxLanes], outX1[maxLanes], coefficient[maxLanes];

    void load (int lane, const DcBlockerState& in, const DcBlockerState& out, float newCoefficient) noexcept;
    void store (int lane, DcBlockerState& in, DcBlockerState& out) const noexcept;
};

/** The saturators (SaturatorState), with their drive ramps (LinearRamp, stepped on the samples they
    saturate). */
struct alignas (64) SaturatorLanes
{
    float on[maxLanes], active[maxLanes], previousPositive[maxLanes], y1[maxLanes], y2[maxLanes];
    float driveCurrent[maxLanes], driveTarget[maxLanes], driveStep[maxLanes], driveCountdown[maxLanes];

    void load (int lane, const SaturatorState& state, bool isOn, const LinearRamp& drive) noexcept;
    void store (int lane, SaturatorState& state, LinearRamp& drive) const noexcept;
};

/** The sub-oscillators (SubOscillatorState) and what their steps take. */
struct alignas (64) SubOscillatorLanes
{
    double phase[maxLanes], last[maxLanes], feedback[maxLanes];
    double inverseRate[maxLanes], feedbackShare[maxLanes], strain[maxLanes], octave[maxLanes];
    float gain[maxLanes], gainSmoothed[maxLanes], gainSmoothing[maxLanes];

    /** octaveRatio: 0.5 or 0.25 of the oscillator's frequency; feedbackCoefficient k of the feedback's
        one-pole (it takes 1 - k of the difference each sample). */
    void load (int lane, const SubOscillatorState& state, double newInverseRate, double feedbackCoefficient,
               double newStrain, double octaveRatio, float newGain, float newGainSmoothing) noexcept;
    void store (int lane, SubOscillatorState& state) const noexcept;
};

struct alignas (64) Group
{
    // what each voice's own per-sample pass hands over: the envelope, the LFO, the vibrato, the pitch
    // before vibrato, the sweep's ratios, the window ratio, the filter shift, the key gain, the velocity
    // shift and the fold amount
    Rows envelope, lfo, vibrato, vibratoDepth, basePitch, sweepRatio, sustainRatio, warpRatio, filterScale, keyGain;
    Rows velocity, warpAmount;
    // settings per lane for the control stage
    float pitchBend[maxLanes], lfoOn[maxLanes], lfoDepth2[maxLanes], lfoGainDepth[maxLanes], lfoMixDepth[maxLanes];
    float pulseMix[maxLanes];
    float width[maxLanes], envToWidth[maxLanes], depth2ToPitch[maxLanes], envToFilter[maxLanes];
    float liveSamples[maxLanes];   // samples of the chunk each lane still plays
    float envelopeHeld[maxLanes];   // 1: the envelope row holds one value all chunk (renderEnvelopes)
    float rowHeld[heldRows][maxLanes];   // 1: the lane's row holds its first sample's value (HeldRow)
    // per vector of lanes (at its first lane): 1 where every lane in use holds the row, which
    // spreadHeldRows then leaves at its first sample (the rows read where they are used: firstSampleOnly)
    float rowLeftHeld[heldRows][maxLanes];
    // 1: the pitch rows hold their first sample's values all chunk (only row 0 is written)
    float pitchSteady[maxLanes];
    // ... and what the control stage works out from them, per sample; per vector of lanes (at its first
    // lane) 1 where the sines' coefficients, the pulse period and the sub's frequency, or the filters'
    // coefficients, hold all chunk: they are left at their first sample, which their readers take
    float pitchHeld[maxLanes], filterCoefficientsHeld[maxLanes];
    Rows pitchRenorm, warpRenorm, oscFreq;
    Rows windowSineWeight, windowPulseWeight, pitchWeight, windowWeight, keyTrack;

    EnvelopeLanes envelopes;
    VibratoLanes vibratos;
    LfoLanes lfos;

    // the phase-distortion oscillator and its per-sample coefficients
    OscillatorLanes oscillators;
    Rows pitchK, warpK, pulsePeriod, threshold;
    WeightAnchors weights;

    // key level about its anchor (level, its slope and half its second derivative per hertz), the
    // curve's settings, dry copy and the DC blockers
    Anchors keyLevel;
    float keyCorner[maxLanes], keyGainAtCorner[maxLanes], keySlope[maxLanes];
    float dryGain[maxLanes];
    DcBlockerLanes dcBlockers;

    // the filter pair, with 1/Q and Q per sample, and the coefficients per sample
    FilterLanes filterA, filterB;
    Rows r2, q;   // 1/Q for both filters, and Q
    Rows coefficientGA, coefficientHA, coefficientGB, coefficientHB;

    SaturatorLanes saturators;

    SubOscillatorLanes subs;
    DoubleRows subFrequency;

    // the chunk's per-sample rows
    Rows oscillator, gain, amp, noise, noiseGain, signal, dry, sub;
};

/** What every lane of a group shares. */
struct Layout
{
    int lanes = 0;
    CzOscillator::Mode oscillatorMode = CzOscillator::fixedWindow;
    bool oversampled = false;
    bool warps = false;   // some lane's fold amount is above its threshold somewhere in the chunk
    FilterMode filterMode = FilterMode::off;   // the blender's mix path is run by the voices
    int filterTypeA = TptFilter::lowPass, filterTypeB = TptFilter::lowPass;   // TptFilter::Type
    bool noiseBeforeFilters = false, noiseAfterFilters = false;
    bool subRuns = false;   // some lane's sub is not silent
    const float* vibratoTable = nullptr;   // one cycle in 2048 points and a closing point
};

/** The envelopes, samples 0 .. numSamples - 1: the envelope row (held to 0..1), in liveSamples the
    first sample each lane finds its envelope idle at (numSamples when none does), and in envelopeHeld
    whether the row holds one value all chunk. */
void renderEnvelopes (Group&, const Layout&, int numSamples) noexcept;

/** The vibrato oscillators, samples 0 .. numSamples - 1: the vibrato row (0 where a lane's vibrato is
    off). A lane's phase runs through its live samples and the one its envelope ends at; each step that
    follows an odd number of steps takes the call's increment. Runs after renderEnvelopes. */
void renderVibrato (Group&, const Layout&, int numSamples) noexcept;

/** The LFOs read from their tables (sine and triangle), samples 0 .. numSamples - 1, into the lfo row,
    and their phases on by each lane's live samples. Runs after renderEnvelopes and before the voices'
    control pass, which fills in the other lanes' rows. */
void renderLfos (Group&, const Layout&, int numSamples) noexcept;

/** The held rows (HeldRow) filled down to sample numSamples - 1 from their first sample, lane by lane;
    in a vector whose lanes in use all hold it, a row read only by the lanes' stages stays at its first
    sample (rowLeftHeld). Runs after the voices' control pass and before renderControls. */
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
/** Level, noise after the filters, saturation, sub (0 unless layout.subRuns) and dry copy: 0.5 x the
    voice's output in the signal row. */
void renderAfterFilters (Group&, const Layout&, int from, int to) noexcept;

/** Samples 0 .. m - 1 of the signal rows added into each channel from sample chunkStart on, lane by lane
    in lane order, each lane up to its live samples. */
void addToOutput (const Group&, int lanes, const int* live, float* const* channels, int numChannels, int chunkStart,
                  int m) noexcept;

/** The pulse's weights worked out exactly at pulse mix p into a lane's anchors, with their derivatives;
    the window's likewise at a shape. */
void anchorPulseWeights (WeightAnchors&, size_t lane, float p) noexcept;
void anchorWindowWeights (WeightAnchors&, size_t lane, float shape) noexcept;

/** The instruction set in use, e.g. "AVX2" (for the benchmarks' report). */
const char* targetName() noexcept;
}   // namespace voiceLanes
