#include "engine/voice/SynthVoiceMPE.h"

#include "engine/dsp/DspMaths.h"
#include "engine/voice/VelocityRoutes.h"

#include <cmath>
#include <limits>

//==============================================================================
// The lane render. Step numbers refer to the per-sample order in the class note.
namespace
{
inline float flag (bool b) noexcept { return b ? 1.0f : 0.0f; }

/** The LFO's value at sample s of the lane's chunk (its row, held or not). */
inline float lfoAt (const voiceLanes::Group& g, int lane, int s) noexcept
{
    return g.rowHeld[voiceLanes::heldLfo][lane] > 0.0f ? g.lfo[0][lane] : g.lfo[s][lane];
}

}   // namespace

bool SynthVoiceMPE::sharesLanesWith (const SynthVoiceMPE& other) const noexcept
{
    return oscillator.getMode() == other.oscillator.getMode() && oversampling == other.oversampling
           && filterMode == other.filterMode && dwpmSelected == other.dwpmSelected && noiseOn == other.noiseOn
           && noiseAfterFilters == other.noiseAfterFilters;
}

void SynthVoiceMPE::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    // Nothing in the product comes here: the synthesiser renders its voices through renderInLanes with
    // lanes it owns. Kept for the base class: a group of one, with a whole voiceLanes::Group (tens of
    // kilobytes) on the stack.
    jassertfalse;
    SynthVoiceMPE* self[] = { this };
    voiceLanes::Group lanes {};
    renderInLanes (self, 1, outputBuffer, startSample, numSamples, lanes);
}

void SynthVoiceMPE::renderInLanes (SynthVoiceMPE* const* voices, int count, juce::AudioBuffer<float>& outputBuffer,
                                   int startSample, int numSamples, voiceLanes::Group& scratch) noexcept
{
    for (int first = 0; first < count;)
    {
        int lanes = 1;
        while (first + lanes < count && lanes < voiceLanes::maxLanes
               && voices[first]->sharesLanesWith (*voices[first + lanes]))
            ++lanes;
        renderGroup (voices + first, lanes, outputBuffer, startSample, numSamples, scratch);
        first += lanes;
    }
}

/** One group's render call: its voices in lanes, chunk by chunk. */
struct SynthVoiceMPE::GroupRender
{
    GroupRender (SynthVoiceMPE* const* groupVoices, int groupLanes, voiceLanes::Group& lanesOfGroup) noexcept
        : voices (groupVoices), lanes (groupLanes), g (lanesOfGroup), layout (layoutOf (*groupVoices[0], groupLanes))
    {
        for (int l = 0; l < lanes; ++l)
        {
            voices[l]->beginLaneCall (g, l);
            sounding[l] = true;
        }
    }

    /** What every voice of the group shares, from the first one's settings. */
    static voiceLanes::Layout layoutOf (const SynthVoiceMPE& lead, int lanes) noexcept
    {
        voiceLanes::Layout layout;
        layout.lanes = lanes;
        layout.oscillatorMode = (CzOscillator::Mode) lead.oscillator.getMode();
        layout.oversampled = lead.oscillator.isOversampling();
        layout.filterMode = lead.filterMode;
        layout.filterTypeA = lead.filterA.type;
        layout.filterTypeB = lead.filterB.type;
        layout.noiseBeforeFilters = lead.noiseOn && ! lead.noiseAfterFilters;
        layout.noiseAfterFilters = lead.noiseOn && lead.noiseAfterFilters;
        layout.vibratoTable = lead.vibratoTable;
        return layout;
    }

    /** The envelopes, the vibrato and every voice's controls for the chunk's m samples, then the lanes'
        control stage (steps 1 to 22 but the render). */
    forcedinline void runControls (int m) noexcept
    {
        using namespace voiceLanes;
        layout.warps = layout.subRuns = false;
        for (int l = 0; l < maxLanes; ++l)
            if (l >= lanes || ! sounding[l])
            {
                g.envelopes.stage[l] = (int32_t) AdsrEnvelope::Stage::idle;   // nothing to run
                g.lfos.fromTable[l] = 0.0f;
            }
        renderEnvelopes (g, layout, m);
        renderVibrato (g, layout, m);
        renderLfos (g, layout, m);
        for (int l = 0; l < lanes; ++l)
        {
            liveSamples[l] = sounding[l] ? voices[l]->controlChunk (g, l) : 0;
            layout.subRuns = layout.subRuns || (liveSamples[l] > 0 && ! voices[l]->call.subSilent);
        }
        for (int l = 0; l < maxLanes; ++l)
            if (l >= lanes || ! sounding[l])
            {
                g.liveSamples[l] = 0.0f;
                g.pitchSteady[l] = 1.0f;
                for (auto& held : g.rowHeld)
                    held[l] = 0.0f;
            }
        spreadHeldRows (g, layout, m);
        renderControls (g, layout, m);
        for (int l = 0; l < lanes; ++l)
        {
            if (! sounding[l] || liveSamples[l] == 0)
                continue;
            voices[l]->pitchBack (g, l, liveSamples[l]);
            layout.warps = layout.warps || voices[l]->chunkWarps;
        }
    }

    /** The render's stages over samples from .. to - 1 of the chunk (steps 17 to 27). */
    forcedinline void runStages (int from, int to) noexcept
    {
        using namespace voiceLanes;
        const auto eachSounding = [&] (auto&& work) {
            for (int l = 0; l < lanes; ++l)
                if (sounding[l])
                    work (*voices[l], l);
        };
        if (voices[0]->dwpmSelected)
            eachSounding ([&] (SynthVoiceMPE& v, int l) { v.dwpmLane (g, l, from, to); });
        else
            renderOscillator (g, layout, from, to);
        if (voices[0]->noiseOn)
            eachSounding ([&] (SynthVoiceMPE& v, int l) { v.noiseLane (g, l, from, to); });
        renderBeforeFilters (g, layout, from, to);
        if (isBlender (layout.filterMode))
            eachSounding ([&] (SynthVoiceMPE& v, int l) { v.mixPathLane (g, l, from, to); });
        if (layout.filterMode != FilterMode::off)
            renderFilters (g, layout, from, to);
        if (layout.subRuns)
            renderSub (g, layout, from, to);
        renderAfterFilters (g, layout, from, to);
        eachSounding ([&] (SynthVoiceMPE& v, int) { v.callRendered += to - from; });
    }

    /** The chunk's m samples through the stages. A voice whose note ends inside the chunk leaves the
        group there: the stages run up to each end in turn, and the ended voice takes its states back as
        they stood at its last sample. */
    forcedinline void runChunk (int m) noexcept
    {
        for (int from = 0;;)
        {
            int to = m;
            for (int l = 0; l < lanes; ++l)
                if (sounding[l])
                    to = std::min (to, liveSamples[l]);
            if (to > from)
                runStages (from, to);
            if (to >= m)
                return;
            for (int l = 0; l < lanes; ++l)
            {
                if (sounding[l] && liveSamples[l] == to)
                {
                    voices[l]->endLaneCall (g, l);
                    voices[l]->finishNote();
                    sounding[l] = false;
                }
            }
            from = to;
        }
    }

    /** Step 28: the chunk into the output at sample chunkStart, in voice order, as one voice after
        another would have added its samples. */
    forcedinline void addToOutput (juce::AudioBuffer<float>& outputBuffer, int chunkStart, int m) const noexcept
    {
        voiceLanes::addToOutput (g, lanes, liveSamples, outputBuffer.getArrayOfWritePointers(),
                                 outputBuffer.getNumChannels(), chunkStart, m);
    }

    /** The states of the voices still sounding back from their lanes. */
    forcedinline void finish() noexcept
    {
        for (int l = 0; l < lanes; ++l)
            if (sounding[l])
                voices[l]->endLaneCall (g, l);
    }

    SynthVoiceMPE* const* voices;
    const int lanes;
    voiceLanes::Group& g;
    voiceLanes::Layout layout;
    bool sounding[voiceLanes::maxLanes] {};
    int liveSamples[voiceLanes::maxLanes] {};
};

void SynthVoiceMPE::renderGroup (SynthVoiceMPE* const* voices, int lanes, juce::AudioBuffer<float>& outputBuffer,
                                 int startSample, int numSamples, voiceLanes::Group& g) noexcept
{
    GroupRender group (voices, lanes, g);
    const int end = startSample + numSamples;
    for (int chunkStart = startSample; chunkStart < end; chunkStart += voiceLanes::chunkSamples)
    {
        const int m = std::min (voiceLanes::chunkSamples, end - chunkStart);
        group.runControls (m);
        group.runChunk (m);
        group.addToOutput (outputBuffer, chunkStart, m);
    }
    group.finish();
}

void SynthVoiceMPE::beginLaneCall (voiceLanes::Group& g, int lane) noexcept
{
    call = beginCall();
    callRendered = 0;

    lastControlRatio = std::numeric_limits<float>::quiet_NaN();   // the ratio control is set again

    writeLaneSettings (g, lane);
    g.envelopes.load (lane, envelope);
    g.vibratos.load (lane, vibratoState, call.vibratoIncrement, vibratoDepthSetting > 0.0001f);
    g.lfos.load (lane, lfo, lfoOn && ! LFO::isSlewed (lfo.getWaveState()));
    g.oscillators.load (lane, oscillator);
    g.weights.pitchWeight.load ((size_t) lane, pitchWeightNear);
    g.weights.windowWeight.load ((size_t) lane, windowWeightNear);
    g.weights.windowSineWeight.load ((size_t) lane, windowSineWeightNear);
    g.weights.windowPulseWeight.load ((size_t) lane, windowPulseWeightNear);
    g.keyLevel.load ((size_t) lane, keyTrackNear);
    g.dcBlockers.load (lane, dcIn, dcOut, dcCoefficient);
    g.filterA.load (lane, filterA);
    g.filterB.load (lane, filterB);
    g.saturators.load (lane, saturatorState, saturationOn, saturationDrive);
    g.subs.load (lane, subState, subInverseRate, subFeedbackCoefficient, (double) subFeedback,
                 subOneOctave ? 0.5 : 0.25, subGain, subGainSmoothing);
}

void SynthVoiceMPE::writeLaneSettings (voiceLanes::Group& g, int lane) const noexcept
{
    const bool envelopeShapesWidth = envToWidth < -0.001f || envToWidth > 0.001f;
    g.pitchBend[lane] = pitchBendRatio;
    g.lfoOn[lane] = flag (lfoOn);
    g.lfoDepth2[lane] = lfoDepth2;
    g.lfoGainDepth[lane] = lfoGainDepth;
    g.lfoMixDepth[lane] = lfoMixDepth;
    g.pulseMix[lane] = pulseMix;
    g.width[lane] = width;
    g.envToWidth[lane] = envelopeShapesWidth ? envToWidth : 0.0f;
    g.depth2ToPitch[lane] = flag (depth2ToPitch);
    g.envToFilter[lane] = envToFilter;
    g.keyCorner[lane] = keyTrackCorner;
    g.keyGainAtCorner[lane] = keyTrackGain;
    g.keySlope[lane] = keyTrackSlope;
    g.dryGain[lane] = dryGain;
}

void SynthVoiceMPE::endLaneCall (voiceLanes::Group& g, int lane) noexcept
{
    g.envelopes.store (lane, envelope);
    g.vibratos.store (lane, vibratoState);
    g.lfos.store (lane, lfo);
    g.oscillators.store (lane, oscillator, ! dwpmSelected && callRendered > 0);
    if (callRendered > 0)
        oscillator.applyBaseFrequency (lastControlPitch, lastControlSweepRatio);   // as its last sample left it
    pitchWeightNear = g.weights.pitchWeight.near ((size_t) lane);
    windowWeightNear = g.weights.windowWeight.near ((size_t) lane);
    windowSineWeightNear = g.weights.windowSineWeight.near ((size_t) lane);
    windowPulseWeightNear = g.weights.windowPulseWeight.near ((size_t) lane);
    keyTrackNear = g.keyLevel.near ((size_t) lane);
    g.dcBlockers.store (lane, dcIn, dcOut);
    if (usesFilterPair (filterMode))   // the blender runs the voice's own filters
    {
        g.filterA.store (lane, filterA);
        g.filterB.store (lane, filterB);
    }
    g.saturators.store (lane, saturatorState, saturationDrive);
    g.subs.store (lane, subState);
}

void SynthVoiceMPE::applyRatioControl (float ratioArgument) noexcept
{
    if (ratioArgument != lastControlRatio)
    {
        lastControlRatio = ratioArgument;
        oscillator.setRatioControl (ratioArgument);
        // Must follow setRatioControl, since it works from the value set there. Comparing with the
        // last argument saves both calls while the control rests.
        oscillator.updateWarpRatio();
    }
}

void SynthVoiceMPE::applySweepArguments (float velocityShiftValue, float lfoValue) noexcept
{
    const float m2 = velocityRouteAmount (ParameterRow::pe1) * velocityShiftValue;
    const float sweepStartArgument = sweepStartValue + m2;
    const float sweepSustainArgument = sweepSustainValue * lfoFactor (lfoPitchDepth, lfoValue) + m2;
    if (sweepStartArgument != lastSweepStart || sweepSustainArgument != lastSweepSustain)
    {
        lastSweepStart = sweepStartArgument;
        lastSweepSustain = sweepSustainArgument;
        oscillator.setSweepRange (sweepStartArgument, sweepSustainArgument);
    }
}

forcedinline SynthVoiceMPE::ChunkPlan SynthVoiceMPE::planChunk (LaneChunk& chunk) noexcept
{
    ChunkPlan plan;
    plan.vibratoOn = vibratoDepthSetting > 0.0001f;
    // what can move per sample only under the LFO or the velocity ramp
    plan.ratioMoves = depth2ToPitch && lfoOn;
    plan.sweepArgumentsMove = call.velocityRamping || (lfoOn && lfoPitchDepth != 0.0f);
    if (! plan.ratioMoves)
        applyRatioControl (pitchControl);
    if (! plan.sweepArgumentsMove)
        applySweepArguments (velocityShift.getCurrentValue(), 0.0f);
    // a vibrato depth ramp at rest (or off) stays as it is all chunk
    if (! vibratoDepth.isSmoothing())
        vibratoDepth.setCurrentAndTargetValue (vibratoDepthSetting);
    plan.vibratoRamping = vibratoDepth.isSmoothing();

    // No vibrato, glide, retuning, sweep or moving ratio: the pitch rows keep their first values.
    plan.pitchSteady = ! plan.vibratoOn && ! gliding && ! call.retuning && ! oscillator.isSweepRunning()
                       && ! plan.ratioMoves && ! plan.sweepArgumentsMove;
    auto& g = chunk.g;
    const int lane = chunk.lane;
    g.pitchSteady[lane] = flag (plan.pitchSteady);
    if (plan.pitchSteady)
    {
        g.basePitch[0][lane] = masterRatio * frequency;
        g.vibratoDepth[0][lane] = 0.0f;   // and the vibrato row is 0 (it is off)
        g.warpRatio[0][lane] = oscillator.getWarpRatio();
        g.sustainRatio[0][lane] = oscillator.getSweepSustainRatio();
        g.sweepRatio[0][lane] = oscillator.getSweepSustainRatio();   // the sweep has ended
    }
    return plan;
}

forcedinline void SynthVoiceMPE::velocityRows (LaneChunk& chunk) noexcept
{
    // 5. the velocity ramp, whose value the warp, sweep, Q, pulse and drive read
    chunk.velocityRamps = call.velocityRamping;
    if (call.velocityRamping)
        for (int s = 0; s < chunk.live; ++s)
        {
            velocityShift.getNextValue();
            chunk.g.velocity[s][chunk.lane] = chunk.velocity[(size_t) s] = velocityShift.getCurrentValue();
        }
    else
    {
        chunk.steadyVelocity = velocityShift.getCurrentValue();
        chunk.hold (chunk.g.velocity, voiceLanes::heldVelocity, velocityShift.getCurrentValue());
    }
}

forcedinline void SynthVoiceMPE::pitchRows (LaneChunk& chunk, const ChunkPlan& plan) noexcept
{
    // 2., 4. and 6. retuning, glide and the vibrato's depth: the pitch before vibrato
    auto& g = chunk.g;
    const int lane = chunk.lane;
    if (call.retuning || gliding)
        for (int s = 0; s < chunk.live; ++s)
        {
            const double mtsRatio = call.retuning ? MTS_RetuningAsRatio (mtsClient, mtsNote & 127, call.mtsChannel)
                                                  : 1.0;
            if (gliding)
                frequency = noteToHz (glideNote.getNextValue());
            g.basePitch[s][lane] = call.retuning ? (float) (masterRatio * frequency * mtsRatio)
                                                 : masterRatio * frequency;
        }
    else
        chunk.hold (g.basePitch, voiceLanes::heldBasePitch, masterRatio * frequency);

    if (plan.vibratoRamping)
        for (int s = 0; s < chunk.live; ++s)
        {
            if (! vibratoDepth.isSmoothing())
                vibratoDepth.setCurrentAndTargetValue (vibratoDepthSetting);
            float depth = 0.0f;
            if (plan.vibratoOn)
            {
                depth = vibratoDepth.target;
                if (vibratoDepth.isSmoothing())
                {
                    const float r = vibratoDepth.getNextValue();
                    depth = r * r;
                }
            }
            g.vibratoDepth[s][lane] = depth;
        }
    else
        chunk.hold (g.vibratoDepth, voiceLanes::heldVibratoDepth, plan.vibratoOn ? vibratoDepth.target : 0.0f);
}

forcedinline void SynthVoiceMPE::warpRows (LaneChunk& chunk) noexcept
{
    // 7. warp: the fold amount
    chunkWarps = false;
    if (call.warpFixed)
    {
        if (dwpmSelected)   // the only reader
            std::fill_n (chunkWarp.begin(), chunk.live, call.fixedWarp);
        chunk.hold (chunk.g.warpAmount, voiceLanes::heldWarpAmount, 2.0f * call.fixedWarp);
        chunkWarps = 2.0f * call.fixedWarp > 0.0005f;
        return;
    }
    for (int s = 0; s < chunk.live; ++s)
    {
        const float w = std::min (1.0f, warpMix.getNextValue()
                                            + velocityRouteAmount (ParameterRow::wr1) * chunk.velocityAt (s));
        chunkWarp[(size_t) s] = w;
        chunk.g.warpAmount[s][chunk.lane] = 2.0f * w;
        chunkWarps = chunkWarps || 2.0f * w > 0.0005f;
    }
}

forcedinline void SynthVoiceMPE::noiseEnvelopeRows (LaneChunk& chunk) noexcept
{
    // 8. noise envelope (it runs on while the noise is off)
    for (int s = 0; s < chunk.live && noiseEnvelopeMode != NoiseEnvelope::none; ++s)
    {
        if (noiseEnvelopeMode == NoiseEnvelope::attack)
            noiseEnvelopeLevel = std::min (1.0f, noiseEnvelopeLevel + noiseAttackStep);
        else
            noiseEnvelopeLevel = std::max (0.0f, noiseEnvelopeLevel - noiseDecayStep);
        if (noiseOn)
            chunk.g.noiseGain[s][chunk.lane] = 2.0f * noiseEnvelopeLevel * noiseEnvelopeLevel * noiseLevel;
    }
    if (noiseOn && noiseEnvelopeMode == NoiseEnvelope::none)
        chunk.hold (chunk.g.noiseGain, voiceLanes::heldNoiseGain, noiseLevel);
}

forcedinline void SynthVoiceMPE::lfoRows (LaneChunk& chunk) noexcept
{
    // 9.-11. the LFO: a table shape is read by the lanes (renderLfos), the others here
    auto& g = chunk.g;
    const int lane = chunk.lane, live = chunk.live;
    if (g.lfos.fromTable[lane] > 0.0f)
        return;
    if (lfoOn)
        for (int s = 0; s < live; ++s)
            g.lfo[s][lane] = lfo.getNextSlewedSample();
    else
        chunk.hold (g.lfo, voiceLanes::heldLfo, 0.0f);
}

forcedinline void SynthVoiceMPE::ratioAndSweepRows (LaneChunk& chunk, const ChunkPlan& plan) noexcept
{
    // 13.-16. what the window ratio and the sweep take (the sweep's position moves every sample)
    auto& g = chunk.g;
    const int lane = chunk.lane;
    if (! plan.ratioMoves)
        chunk.hold (g.warpRatio, voiceLanes::heldWarpRatio, oscillator.getWarpRatio());
    if (! plan.sweepArgumentsMove)
        chunk.hold (g.sustainRatio, voiceLanes::heldSustainRatio, oscillator.getSweepSustainRatio());
    if (plan.ratioMoves || plan.sweepArgumentsMove || oscillator.isSweepRunning())
    {
        for (int s = 0; s < chunk.live; ++s)
        {
            if (plan.ratioMoves)
            {
                applyRatioControl (pitchControl * lfoFactor (lfoDepth2, lfoAt (g, lane, s)));
                g.warpRatio[s][lane] = oscillator.getWarpRatio();
            }
            if (plan.sweepArgumentsMove)
            {
                applySweepArguments (chunk.velocityAt (s), lfoAt (g, lane, s));
                g.sustainRatio[s][lane] = oscillator.getSweepSustainRatio();
            }
            g.sweepRatio[s][lane] = oscillator.stepSweep();
        }
    }
    else if (chunk.live > 0)
    {
        chunk.hold (g.sweepRatio, voiceLanes::heldSweepRatio, oscillator.stepSweep());   // ended: the sustain ratio
    }
}

forcedinline void SynthVoiceMPE::gainRows (LaneChunk& chunk) noexcept
{
    // 19. and 20. the oscillator's gain and the key gain
    auto& g = chunk.g;
    const int lane = chunk.lane;
    if (call.oscGainRamping)
        for (int s = 0; s < chunk.live; ++s)
            g.gain[s][lane] = oscGain.getNextValue();
    else
        chunk.hold (g.gain, voiceLanes::heldGain, call.steadyOscGain);
    if (call.keyGainRamping)
        for (int s = 0; s < chunk.live; ++s)
            g.keyGain[s][lane] = keyGain.getNextValue();
    else
        chunk.hold (g.keyGain, voiceLanes::heldKeyGain, call.steadyKeyGain);
}

forcedinline void SynthVoiceMPE::filterRows (LaneChunk& chunk) noexcept
{
    // 22. the filter shift (its ramp and the LFO's share) and Q (with the velocity's share)
    auto& g = chunk.g;
    const int lane = chunk.lane;
    if (! filterShift.isSmoothing() && ! (lfoOn && lfoShiftDepth != 0.0f))
        chunk.hold (g.filterScale, voiceLanes::heldFilterScale, filterShift.getTargetValue());
    else
        for (int s = 0; s < chunk.live; ++s)
        {
            const float shift = (filterShiftSemis > 0.0f ? -1.0f : 1.0f) * lfoAt (g, lane, s) * lfoShiftDepth;
            const float shiftRatio = shift == 0.0f ? 1.0f : lookupPitchRatio (pitchTableA, shift);
            g.filterScale[s][lane] = filterShift.getNextValue() * shiftRatio;
        }

    const auto reciprocalQ = [this] (float q) {
        if (q != lastFilterQ)
        {
            lastFilterQ = q;
            lastReciprocalQ = TptFilter::reciprocalQ (q);
        }
        return lastReciprocalQ;
    };
    if (call.velocityRamping)
        for (int s = 0; s < chunk.live; ++s)
        {
            const float q = 2.0f * resonance + velocityRouteAmount (ParameterRow::qafilter1) * chunk.velocityAt (s);
            g.q[s][lane] = q;
            g.r2[s][lane] = reciprocalQ (q);
        }
    else
    {
        const float q = 2.0f * resonance + velocityShiftOf (ParameterRow::qafilter1);
        chunk.hold (g.q, voiceLanes::heldQ, q);
        chunk.hold (g.r2, voiceLanes::heldR2, reciprocalQ (q));
    }
}

int SynthVoiceMPE::controlChunk (voiceLanes::Group& g, int lane) noexcept
{
    // Per sample, as the one-voice loop runs them: the LFO, the ramps, the sweep and the gains, into the
    // group's rows; the lanes' stages do the rest (the envelope and vibrato before this, the pitch after).
    // The note plays up to the first sample its envelope is idle at (from the lanes' envelope stage):
    // each control runs through those samples in turn, with the same steps in the same order per state
    // as the one-voice loop; a settled one writes its first sample and holds it.
    LaneChunk chunk { g, lane, (int) g.liveSamples[lane] };
    for (auto& held : g.rowHeld)
        held[lane] = 0.0f;
    const auto plan = planChunk (chunk);
    velocityRows (chunk);
    if (! plan.pitchSteady)
        pitchRows (chunk, plan);
    warpRows (chunk);
    noiseEnvelopeRows (chunk);
    lfoRows (chunk);
    if (! plan.pitchSteady)
        ratioAndSweepRows (chunk, plan);
    gainRows (chunk);
    if (usesFilterPair (filterMode))
        filterRows (chunk);
    return chunk.live;
}

void SynthVoiceMPE::pitchBack (const voiceLanes::Group& g, int lane, int live) noexcept
{
    // the last sample's pitch and sweep ratio (the oscillator takes them at the call's end), and the
    // mix path's pitch per sample
    const int lastIndex = live - 1;
    const bool pitchSteady = g.pitchSteady[lane] > 0.0f;
    const int pitchRow = pitchSteady ? 0 : lastIndex;
    lastControlSweepRatio = g.sweepRatio[pitchRow][lane];
    const float f0 = g.basePitch[pitchRow][lane];
    lastControlPitch = (f0 + g.vibrato[pitchRow][lane] * f0 * 0.1f * g.vibratoDepth[pitchRow][lane]) * pitchBendRatio;
    if (isBlender (filterMode))
        for (int s = 0; s < live; ++s)
        {
            const int r = pitchSteady ? 0 : s;
            const float b = g.basePitch[r][lane];
            chunkPitch[(size_t) s] = (b + g.vibrato[r][lane] * b * 0.1f * g.vibratoDepth[r][lane]) * pitchBendRatio;
        }
}

void SynthVoiceMPE::dwpmLane (voiceLanes::Group& g, int lane, int from, int to) noexcept
{
    for (int s = from; s < to; ++s)
    {
        const float e = g.envelope[s][lane];
        const float lfoValue = lfoAt (g, lane, s);
        const float fDepth2 = lfoFactor (lfoDepth2, lfoValue);
        const float fMix = lfoFactor (lfoMixDepth, lfoValue);
        const float h = depth2ToPitch ? fDepth2 : 1.0f;
        const float wd = depth2ToPitch ? 1.0f : fDepth2;
        float y;
        if (dwpmEnvDepth > 0.001f)
            y = e * dwpmEnvDepth * fMix;
        else if (dwpmEnvDepth < -0.001f)
            y = (e * dwpmEnvDepth + 1.0f) * fMix;
        else
            y = 1.0f - fMix;
        const float mixAmount = juce::jlimit (0.0f, 1.0f, (1.0f - dwpmMix) * y + dwpmMix);
        const float oscFreq = g.oscFreq[s][lane];
        float o = dwpm.next (mixAmount, roundEven (h * dwpmHarmonics), wd * dwpmWidth, oscFreq * 0.5f);
        const float w = chunkWarp[(size_t) s];
        if (w > 0.001f)
            o = warpFold (o, 2.0f * w);
        g.oscillator[s][lane] = o;
    }
}

void SynthVoiceMPE::noiseLane (voiceLanes::Group& g, int lane, int from, int to) noexcept
{
    for (int s = from; s < to; ++s)
        g.noise[s][lane] = nextNoiseSample (g.oscFreq[s][lane]);
}

void SynthVoiceMPE::mixPathLane (voiceLanes::Group& g, int lane, int from, int to) noexcept
{
    // The mix path's cutoff follows the filter's own output every sample: it runs here, per sample,
    // on the voice's own filters.
    for (int s = from; s < to; ++s)
    {
        g.signal[s][lane] = mixPath (g.signal[s][lane], g.envelope[s][lane], lfoAt (g, lane, s), chunkPitch[(size_t) s],
                                     g.oscFreq[s][lane]);
    }
}
