/*
 * Copies the running state of one voice's envelope, LFO, vibrato, oscillator, filters, DC
 * blockers, saturator and sub into one lane of the group's arrays before a render, and back
 * afterwards. Each load also brings the constants the lane stages need, and each store returns
 * just what those stages can change, so a load, the stages and a store have to follow in that
 * order for the same lane and voice. Booleans and counters travel as floats so that they share the
 * vector type of the samples.
 */
#include "engine/voice/VoiceLanes.h"

#include <algorithm>

// Each voice's records into its lane and back (VoiceLanes.h).
namespace voiceLanes
{
namespace
{
    // The stages and the stores test such a flag with "greater than 0", so 1 and 0 are the two
    // values it may take.
    float flag (bool b) noexcept { return b ? 1.0f : 0.0f; }
}

// The stage goes in as an int32 because RenderEnvelopes compares whole vectors of stage codes. The
// steps, targets and the floor are constant over the render, so store leaves them out.
void EnvelopeLanes::load (int lane, const AdsrEnvelope& envelope) noexcept
{
    const auto& state = envelope.getState();
    stage[lane] = (int32_t) state.stage;
    value[lane] = state.value;
    gain[lane] = state.gain;
    smoothedSustain[lane] = state.smoothedSustain;
    const auto steps = envelope.getSteps();
    attackStep[lane] = steps.attackStep;
    decayCoef[lane] = steps.decayCoef;
    decayOffset[lane] = steps.decayOffset;
    releaseCoef[lane] = steps.releaseCoef;
    releaseOffset[lane] = steps.releaseOffset;
    sustain[lane] = steps.sustain;
    sustainStep[lane] = steps.sustainStep;
    gainTarget[lane] = steps.gainTarget;
    gainStep[lane] = steps.gainStep;
    floor[lane] = steps.floor;
}

void EnvelopeLanes::store (int lane, AdsrEnvelope& envelope) const noexcept
{
    envelope.setState ({ (AdsrEnvelope::Stage) stage[lane], value[lane], gain[lane], smoothedSustain[lane] });
}

void LfoLanes::load (int lane, const LFO& lfo, bool readsTable) noexcept
{
    phase[lane] = lfo.getPhase();
    increment[lane] = lfo.getPhaseIncrement();
    fromTable[lane] = flag (readsTable);
    // One point more than tableSize is copied, since interpolation in the last segment reads the
    // point after it. Without readsTable the lane's table keeps its earlier content, and fromTable
    // says not to use it.
    if (readsTable)
        std::copy (lfo.getTable(), lfo.getTable() + LFO::tableSize + 1, table[lane]);
}

void LfoLanes::store (int lane, LFO& lfo) const noexcept
{
    // An LFO that didn't read its table has not been advanced by the lanes, so its own phase
    // stands.
    if (fromTable[lane] > 0.0f)
        lfo.setTablePhase (phase[lane]);
}

void VibratoLanes::load (int lane, const VibratoState& state, float newCallIncrement, bool isOn) noexcept
{
    phase[lane] = state.phase;
    increment[lane] = state.increment;
    stepsOdd[lane] = flag (state.stepsOdd);
    callIncrement[lane] = newCallIncrement;
    on[lane] = flag (isOn);
}

void VibratoLanes::store (int lane, VibratoState& state) const noexcept
{
    state = { phase[lane], increment[lane], stepsOdd[lane] > 0.0f };
}

void OscillatorLanes::load (int lane, const CzOscillator& oscillator) noexcept
{
    const auto state = oscillator.getState();
    pitchX[lane] = state.pitchSine.x;
    pitchY[lane] = state.pitchSine.y;
    // Counters go through float and come back by a cast to int; whole numbers up to 16777216
    // survive that exactly.
    pitchCount[lane] = (float) state.pitchSine.counter;
    warpX[lane] = state.warpSine.x;
    warpY[lane] = state.warpSine.y;
    warpCount[lane] = (float) state.warpSine.counter;
    pulsePhase[lane] = state.pulsePhase;
    held[lane] = state.held;
    lp1State[lane] = state.lowpass1;
    lp2State[lane] = state.lowpass2;
    shapeSmoothed[lane] = state.shapeSmoothed;

    const auto lowpass1 = oscillator.getOutputLowpass1(), lowpass2 = oscillator.getOutputLowpass2();
    lp1Gain[lane] = lowpass1.inputWeight;
    lp1Coef[lane] = lowpass1.keepWeight;
    lp2Gain[lane] = lowpass2.inputWeight;
    lp2Coef[lane] = lowpass2.keepWeight;
    const auto shapeSmoother = oscillator.getShapeSmoother();
    shapeGain[lane] = shapeSmoother.inputWeight;
    shapeCoef[lane] = shapeSmoother.keepWeight;
    syncSum[lane] = flag (oscillator.getSyncSum());
    beatingHz[lane] = oscillator.getBeatingHz();
    rateTimesFactor[lane] = oscillator.getRateTimesFactor();
    // The highest frequency rotatorCoefficients lets a sine take, as a quarter of the rotator's
    // rate.
    quarterRate[lane] = (float) (0.25 * oscillator.getPitchRotator().getRate());
    radiansPerHz[lane] = oscillator.getPitchRotator().getRadiansPerHz();
}

void OscillatorLanes::store (int lane, CzOscillator& oscillator, bool stepsRan) const noexcept
{
    // Starts from the oscillator's present state, so that whatever is not overwritten below stays
    // as it was. The shape smoother is stored in every case, because controlsPass advances it and
    // not the oscillator steps.
    auto state = oscillator.getState();
    state.shapeSmoothed = shapeSmoothed[lane];
    if (stepsRan)
    {
        // a step has run since any restart: no sync is pending
        state.pitchSine = { pitchX[lane], pitchY[lane], 0.0f, (int) pitchCount[lane] };
        state.warpSine = { warpX[lane], warpY[lane], 0.0f, (int) warpCount[lane] };
        state.pulsePhase = pulsePhase[lane];
        state.held = held[lane];
        state.lowpass1 = lp1State[lane];
        state.lowpass2 = lp2State[lane];
    }
    oscillator.setState (state);
}

void FilterLanes::load (int lane, const TptFilter& filter) noexcept
{
    const auto& state = filter.getState();
    ic1[lane] = state.ic1;
    ic2[lane] = state.ic2;
    smoothedCutoff[lane] = state.smoothedCutoff;
    stateClamp[lane] = filter.stateClamp;
    smoothing[lane] = filter.getCutoffSmoothing();
    limit[lane] = filter.getUpperLimitHz();
    piOverRate[lane] = filter.getPiOverRate();
    const auto c = filter.getCoefficients();
    // The filter's last exact coefficients become the lane's first anchor, with their cutoff as
    // the point. The next chunk can so go on from them without working them out again.
    setAnchor ((size_t) lane, c.cutoff, c.g, c.h, c.q, c.r2);
}

void FilterLanes::store (int lane, TptFilter& filter) const noexcept
{
    filter.setState ({ ic1[lane], ic2[lane], smoothedCutoff[lane] });
    // The anchor's point and value go back as cutoff and g, the same pairing that load takes, so
    // the coefficients stay consistent with each other even if the smoothed cutoff has moved on a
    // little.
    filter.setCoefficients ({ g.at[lane], q[lane], g.value[lane], h[lane], r2[lane] });
}

void DcBlockerLanes::load (int lane, const DcBlockerState& in, const DcBlockerState& out, float newCoefficient) noexcept
{
    // Both blockers of a voice, the one before the filters and the one after, share one
    // coefficient but have states of their own.
    inY[lane] = in.y;
    inX1[lane] = in.x1;
    outY[lane] = out.y;
    outX1[lane] = out.x1;
    coefficient[lane] = newCoefficient;
}

void DcBlockerLanes::store (int lane, DcBlockerState& in, DcBlockerState& out) const noexcept
{
    in = { inY[lane], inX1[lane] };
    out = { outY[lane], outX1[lane] };
}

void SaturatorLanes::load (int lane, const SaturatorState& state, bool isOn, const LinearRamp& drive) noexcept
{
    on[lane] = flag (isOn);
    active[lane] = flag (state.active);
    previousPositive[lane] = flag (state.previousPositive);
    y1[lane] = state.y1;
    y2[lane] = state.y2;
    driveCurrent[lane] = drive.current;
    driveTarget[lane] = drive.target;
    driveStep[lane] = drive.step;
    driveCountdown[lane] = (float) drive.countdown;
}

void SaturatorLanes::store (int lane, SaturatorState& state, LinearRamp& drive) const noexcept
{
    state = { active[lane] > 0.0f, previousPositive[lane] > 0.0f, y1[lane], y2[lane] };
    // Just the ramp's position and remaining steps move during a render; its target and step are
    // inputs and stay untouched in the voice.
    drive.current = driveCurrent[lane];
    drive.countdown = (int) driveCountdown[lane];
}

void SubOscillatorLanes::load (int lane, const SubOscillatorState& state, double newInverseRate,
                               double feedbackCoefficient, double newStrain, double octaveRatio, float newGain,
                               float newGainSmoothing) noexcept
{
    phase[lane] = state.phase;
    last[lane] = state.last;
    feedback[lane] = state.feedback;
    gainSmoothed[lane] = state.gainSmoothed;
    inverseRate[lane] = newInverseRate;
    // Stored as the share of the new value: a feedback coefficient of 0.75 gives 0.25, the part of
    // the distance the feedback covers per sample.
    feedbackShare[lane] = 1.0 - feedbackCoefficient;
    strain[lane] = newStrain;
    octave[lane] = octaveRatio;
    gain[lane] = newGain;
    gainSmoothing[lane] = newGainSmoothing;
}

void SubOscillatorLanes::store (int lane, SubOscillatorState& state) const noexcept
{
    state = { phase[lane], last[lane], feedback[lane], gainSmoothed[lane] };
}
}   // namespace voiceLanes
