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

void SynthVoiceMPE::renderGroup (SynthVoiceMPE* const* voices, int lanes, juce::AudioBuffer<float>& outputBuffer,
                                 int startSample, int numSamples, voiceLanes::Group& g) noexcept
{
    using namespace voiceLanes;
    const auto& lead = *voices[0];
    Layout layout;
    layout.lanes = lanes;
    layout.oscillatorMode = lead.oscillator.getMode();
    layout.oversampled = lead.oscillator.isOversampling();
    layout.filterMode = lead.filterMode;
    layout.filterTypeA = lead.filterA.type;
    layout.filterTypeB = lead.filterB.type;
    layout.noiseBeforeFilters = lead.noiseOn && ! lead.noiseAfterFilters;
    layout.noiseAfterFilters = lead.noiseOn && lead.noiseAfterFilters;
    layout.vibratoTable = lead.vibratoTable;

    const int end = startSample + numSamples;
    const int numChannels = outputBuffer.getNumChannels();
    auto* const* channels = outputBuffer.getArrayOfWritePointers();

    bool sounding[maxLanes] {};
    int liveSamples[maxLanes] {};
    for (int l = 0; l < lanes; ++l)
    {
        voices[l]->beginLaneCall (g, l);
        sounding[l] = true;
    }

    const auto runStages = [&] (int from, int to) {
        if (lead.dwpmSelected)
        {
            for (int l = 0; l < lanes; ++l)
                if (sounding[l])
                    voices[l]->dwpmLane (g, l, from, to);
        }
        else
        {
            renderOscillator (g, layout, from, to);
        }
        if (lead.noiseOn)
            for (int l = 0; l < lanes; ++l)
                if (sounding[l])
                    voices[l]->noiseLane (g, l, from, to);
        renderBeforeFilters (g, layout, from, to);
        if (isBlender (layout.filterMode))
            for (int l = 0; l < lanes; ++l)
                if (sounding[l])
                    voices[l]->mixPathLane (g, l, from, to);
        if (layout.filterMode != FilterMode::off)
            renderFilters (g, layout, from, to);
        if (layout.subRuns)
            renderSub (g, layout, from, to);
        else
            for (int s = from; s < to; ++s)
                std::fill (g.sub[s], g.sub[s] + maxLanes, 0.0f);
        renderAfterFilters (g, layout, from, to);
        for (int l = 0; l < lanes; ++l)
            if (sounding[l])
                voices[l]->callRendered += to - from;
    };

    for (int chunkStart = startSample; chunkStart < end; chunkStart += chunkSamples)
    {
        const int m = std::min (chunkSamples, end - chunkStart);
        layout.warps = layout.subRuns = false;
        for (int l = 0; l < maxLanes; ++l)
            if (l >= lanes || ! sounding[l])
                g.envelopes.stage[l] = (int32_t) AdsrEnvelope::Stage::idle;   // nothing to run
        renderEnvelopes (g, layout, m);
        // a step's increment becomes the call's from the first sample an even number of samples before its end
        renderVibrato (g, layout, m);
        for (int l = 0; l < lanes; ++l)
        {
            if (! sounding[l])
            {
                liveSamples[l] = 0;
                continue;
            }
            liveSamples[l] = voices[l]->controlChunk (g, l);
            layout.subRuns = layout.subRuns || (liveSamples[l] > 0 && ! voices[l]->callSubSilent);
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
            auto& v = *voices[l];
            v.pitchBack (g, l, liveSamples[l]);
            layout.warps = layout.warps || v.chunkWarps;
        }

        // A voice whose note ends inside the chunk leaves the group there: the stages run up to each
        // end in turn, and the ended voice takes its states back as they stood at its last sample.
        for (int from = 0;;)
        {
            int to = m;
            for (int l = 0; l < lanes; ++l)
                if (sounding[l])
                    to = std::min (to, liveSamples[l]);
            if (to > from)
                runStages (from, to);
            if (to >= m)
                break;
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

        // into the output in voice order, as one voice after another would have added its samples
        bool allLive = true;
        for (int l = 0; l < lanes; ++l)
            allLive = allLive && liveSamples[l] == m;
        for (int ch = numChannels; --ch >= 0;)
        {
            float* out = channels[ch] + chunkStart;
            for (int s = 0; s < m; ++s)
            {
                float sum = out[s];
                const float* row = g.signal[s];
                if (allLive)
                    for (int l = 0; l < lanes; ++l)
                        sum += row[l];
                else
                    for (int l = 0; l < lanes; ++l)
                        if (s < liveSamples[l])
                            sum += row[l];
                out[s] = sum;
            }
        }
    }

    for (int l = 0; l < lanes; ++l)
        if (sounding[l])
            voices[l]->endLaneCall (g, l);
}

void SynthVoiceMPE::beginLaneCall (voiceLanes::Group& g, int lane) noexcept
{
    const double noiseHighPass =
        1.0
        / (1.0 + OscillatorStage::twoPi * juce::jlimit (20.0f, 20000.0f, noiseHighPassHz) / oscillatorStage.stageRate);
    oscillatorStage.highPassCoef = noiseHighPass;
    oscillatorStage.highPassGain = 1.0 - noiseHighPass;

    // Without a tuning master every ratio is 1: ask the library only while one is connected.
    callRetuning = microtuningOn && MTS_HasMaster (mtsClient);
    callMtsChannel = getCurrentlyPlayingNote().midiChannel - 1;
    callVibratoIncrement = juce::jlimit (0.1f, 500.0f, vibratoRateSetting) * vibratoIncrementPerHz;

    // Settings and ramps that no sample of this call can change, read once: a ramp not running now
    // doesn't start before the next setter call.
    callVelocityRamping = velocityShift.isSmoothing();
    callOscGainRamping = oscGain.isSmoothing();
    callKeyGainRamping = keyGain.isSmoothing();
    callSteadyOscGain = oscGain.getTargetValue();
    callSteadyKeyGain = keyGain.getTargetValue();
    callWarpFixed = ! callVelocityRamping && ! warpMix.isSmoothing();
    callFixedWarp = std::min (1.0f, warpMix.target + velocityShiftOf (ParameterRow::wr1));
    // A sub switched off and faded to 0 stays there (the smoother's fixed point).
    callSubSilent = subGain == 0.0f && subState.gainSmoothed == 0.0f;
    callRendered = 0;

    lastControlRatio = std::numeric_limits<float>::quiet_NaN();   // the ratio control is set again

    writeLaneSettings (g, lane);
    g.envelopes.load (lane, envelope);
    g.vibratos.load (lane, vibratoState, callVibratoIncrement, vibratoDepthSetting > 0.0001f);
    g.oscillators.load (lane, oscillator);
    g.pulseWeights.pitchWeight.load ((size_t) lane, pitchWeightNear);
    g.pulseWeights.windowWeight.load ((size_t) lane, windowWeightNear);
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
    g.oscillators.store (lane, oscillator, ! dwpmSelected && callRendered > 0);
    if (callRendered > 0)
        oscillator.applyBaseFrequency (lastControlPitch, lastControlSweepRatio);   // as its last sample left it
    pitchWeightNear = g.pulseWeights.pitchWeight.near ((size_t) lane);
    windowWeightNear = g.pulseWeights.windowWeight.near ((size_t) lane);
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

int SynthVoiceMPE::controlChunk (voiceLanes::Group& g, int lane) noexcept
{
    // Per sample, as the one-voice loop runs them: the LFO, the ramps, the sweep and the gains, into the
    // group's rows; the lanes' stages do the rest (the envelope and vibrato before this, the pitch after).
    const bool filterPair = usesFilterPair (filterMode);
    const bool vibratoOn = vibratoDepthSetting > 0.0001f;
    // what can move per sample only under the LFO or the velocity ramp
    const bool ratioMoves = depth2ToPitch && lfoOn;
    const bool sweepArgumentsMove = callVelocityRamping || (lfoOn && lfoPitchDepth != 0.0f);
    if (! ratioMoves)
        applyRatioControl (pitchControl);
    if (! sweepArgumentsMove)
        applySweepArguments (velocityShift.getCurrentValue(), 0.0f);
    // the filter shift and Q, where neither the LFO nor a ramp moves them
    const bool filterScaleSteady = ! filterShift.isSmoothing() && ! (lfoOn && lfoShiftDepth != 0.0f);
    const float steadyFilterScale = filterShift.getTargetValue();
    const float steadyQ = 2.0f * resonance + velocityShiftOf (ParameterRow::qafilter1);
    if (filterPair && ! callVelocityRamping && steadyQ != lastFilterQ)
    {
        lastFilterQ = steadyQ;
        lastReciprocalQ = TptFilter::reciprocalQ (steadyQ);
    }
    const float steadyWarpRatio = oscillator.getWarpRatio();
    const float steadySustainRatio = oscillator.getSweepSustainRatio();
    const float steadyBasePitch = masterRatio * frequency;
    // a vibrato depth ramp at rest (or off) stays as it is all chunk
    if (! vibratoDepth.isSmoothing())
        vibratoDepth.setCurrentAndTargetValue (vibratoDepthSetting);
    const bool vibratoRamping = vibratoDepth.isSmoothing();
    const float steadyVibratoDepth = vibratoOn ? vibratoDepth.target : 0.0f;
    // No vibrato, glide, retuning, sweep or moving ratio: the pitch rows keep their first values.
    const bool pitchSteady = ! vibratoOn && ! gliding && ! callRetuning && ! oscillator.isSweepRunning() && ! ratioMoves
                             && ! sweepArgumentsMove;
    g.pitchSteady[lane] = flag (pitchSteady);
    if (pitchSteady)
    {
        g.basePitch[0][lane] = masterRatio * frequency;
        g.vibratoDepth[0][lane] = 0.0f;   // and the vibrato row is 0 (it is off)
        g.warpRatio[0][lane] = steadyWarpRatio;
        g.sustainRatio[0][lane] = steadySustainRatio;
        g.sweepRatio[0][lane] = steadySustainRatio;   // the sweep has ended
    }

    // The note plays up to the first sample its envelope is idle at (from the lanes' envelope stage).
    // Each control below runs through those samples in turn, with the same steps in the same order per
    // state as the one-voice loop; a settled one writes its first sample and holds it (the lanes'
    // spreadHeldRows fills the rest of its row).
    const int live = (int) g.liveSamples[lane];
    for (auto& held : g.rowHeld)
        held[lane] = 0.0f;
    const auto hold = [&] (voiceLanes::Rows& rows, voiceLanes::HeldRow kind, float value) {
        rows[0][lane] = value;
        g.rowHeld[kind][lane] = 1.0f;
    };

    // 5. the velocity ramp, whose value the warp, sweep, Q, pulse and drive read
    std::array<float, voiceLanes::chunkSamples> velocity;
    if (callVelocityRamping)
        for (int s = 0; s < live; ++s)
        {
            velocityShift.getNextValue();
            g.velocity[s][lane] = velocity[(size_t) s] = velocityShift.getCurrentValue();
        }
    else
    {
        velocity.fill (velocityShift.getCurrentValue());
        hold (g.velocity, voiceLanes::heldVelocity, velocityShift.getCurrentValue());
    }

    // 2., 4. and 6. retuning, glide and the vibrato's depth: the pitch before vibrato
    if (! pitchSteady)
    {
        if (callRetuning || gliding)
            for (int s = 0; s < live; ++s)
            {
                const double mtsRatio = callRetuning ? MTS_RetuningAsRatio (mtsClient, mtsNote & 127, callMtsChannel)
                                                     : 1.0;
                if (gliding)
                    frequency = noteToHz (glideNote.getNextValue());
                g.basePitch[s][lane] = callRetuning ? (float) (masterRatio * frequency * mtsRatio)
                                                    : masterRatio * frequency;
            }
        else
            hold (g.basePitch, voiceLanes::heldBasePitch, steadyBasePitch);

        if (vibratoRamping)
            for (int s = 0; s < live; ++s)
            {
                if (! vibratoDepth.isSmoothing())
                    vibratoDepth.setCurrentAndTargetValue (vibratoDepthSetting);
                float depth = 0.0f;
                if (vibratoOn)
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
            hold (g.vibratoDepth, voiceLanes::heldVibratoDepth, steadyVibratoDepth);
    }

    // 7. warp: the fold amount
    chunkWarps = false;
    if (callWarpFixed)
    {
        std::fill_n (chunkWarp.begin(), live, callFixedWarp);
        hold (g.warpAmount, voiceLanes::heldWarpAmount, 2.0f * callFixedWarp);
        chunkWarps = 2.0f * callFixedWarp > 0.0005f;
    }
    else
    {
        for (int s = 0; s < live; ++s)
        {
            const float w = std::min (1.0f, warpMix.getNextValue()
                                                + velocityRouteAmount (ParameterRow::wr1) * velocity[(size_t) s]);
            chunkWarp[(size_t) s] = w;
            g.warpAmount[s][lane] = 2.0f * w;
            chunkWarps = chunkWarps || 2.0f * w > 0.0005f;
        }
    }

    // 8. noise envelope (it runs on while the noise is off)
    for (int s = 0; s < live && noiseEnvelopeMode != NoiseEnvelope::none; ++s)
    {
        if (noiseEnvelopeMode == NoiseEnvelope::attack)
            noiseEnvelopeLevel = std::min (1.0f, noiseEnvelopeLevel + noiseAttackStep);
        else
            noiseEnvelopeLevel = std::max (0.0f, noiseEnvelopeLevel - noiseDecayStep);
        if (noiseOn)
            g.noiseGain[s][lane] = 2.0f * noiseEnvelopeLevel * noiseEnvelopeLevel * noiseLevel;
    }
    if (noiseOn && noiseEnvelopeMode == NoiseEnvelope::none)
        hold (g.noiseGain, voiceLanes::heldNoiseGain, noiseLevel);

    // 9.-11. the LFO (a table shape read for the whole chunk at once)
    if (lfoOn && ! LFO::isSlewed (lfo.getWaveState()))
    {
        voiceLanes::readLfoTable (lfo.getTable(), lfo.getPhase(), lfo.getPhaseIncrement(), chunkLfo.data(), live);
        lfo.skipTableReads ((uint32_t) live);
        for (int s = 0; s < live; ++s)
            g.lfo[s][lane] = chunkLfo[(size_t) s];
    }
    else if (lfoOn)
    {
        for (int s = 0; s < live; ++s)
            g.lfo[s][lane] = chunkLfo[(size_t) s] = lfo.getNextSlewedSample();
    }
    else
    {
        hold (g.lfo, voiceLanes::heldLfo, 0.0f);
        std::fill_n (chunkLfo.begin(), live, 0.0f);
    }

    // 13.-16. what the window ratio and the sweep take (the sweep's position moves every sample)
    if (! pitchSteady)
    {
        if (! ratioMoves)
            hold (g.warpRatio, voiceLanes::heldWarpRatio, steadyWarpRatio);
        if (! sweepArgumentsMove)
            hold (g.sustainRatio, voiceLanes::heldSustainRatio, steadySustainRatio);
        if (ratioMoves || sweepArgumentsMove || oscillator.isSweepRunning())
            for (int s = 0; s < live; ++s)
            {
                if (ratioMoves)
                {
                    applyRatioControl (pitchControl * lfoFactor (lfoDepth2, chunkLfo[(size_t) s]));
                    g.warpRatio[s][lane] = oscillator.getWarpRatio();
                }
                if (sweepArgumentsMove)
                {
                    applySweepArguments (velocity[(size_t) s], chunkLfo[(size_t) s]);
                    g.sustainRatio[s][lane] = oscillator.getSweepSustainRatio();
                }
                g.sweepRatio[s][lane] = oscillator.stepSweep();
            }
        else if (live > 0)
            hold (g.sweepRatio, voiceLanes::heldSweepRatio,
                  oscillator.stepSweep());   // ended: the sustain ratio from here on
    }

    // 19.-22. the gains, the filter shift and Q
    if (callOscGainRamping)
        for (int s = 0; s < live; ++s)
            g.gain[s][lane] = oscGain.getNextValue();
    else
        hold (g.gain, voiceLanes::heldGain, callSteadyOscGain);
    if (callKeyGainRamping)
        for (int s = 0; s < live; ++s)
            g.keyGain[s][lane] = keyGain.getNextValue();
    else
        hold (g.keyGain, voiceLanes::heldKeyGain, callSteadyKeyGain);
    if (filterPair)
    {
        if (filterScaleSteady)
            hold (g.filterScale, voiceLanes::heldFilterScale, steadyFilterScale);
        else
            for (int s = 0; s < live; ++s)
            {
                const float shift = (filterShiftSemis > 0.0f ? -1.0f : 1.0f) * chunkLfo[(size_t) s] * lfoShiftDepth;
                const float shiftRatio = shift == 0.0f ? 1.0f : lookupPitchRatio (pitchTableA, shift);
                g.filterScale[s][lane] = filterShift.getNextValue() * shiftRatio;
            }
        if (callVelocityRamping)
            for (int s = 0; s < live; ++s)
            {
                const float q = 2.0f * resonance + velocityRouteAmount (ParameterRow::qafilter1) * velocity[(size_t) s];
                if (q != lastFilterQ)
                {
                    lastFilterQ = q;
                    lastReciprocalQ = TptFilter::reciprocalQ (q);
                }
                chunkQ[(size_t) s] = q;
                g.q[s][lane] = q;
                g.r2A[s][lane] = g.r2B[s][lane] = lastReciprocalQ;
            }
        else
        {
            std::fill_n (chunkQ.begin(), live, steadyQ);
            hold (g.q, voiceLanes::heldQ, steadyQ);
            hold (g.r2A, voiceLanes::heldR2A, lastReciprocalQ);
            hold (g.r2B, voiceLanes::heldR2B, lastReciprocalQ);
        }
    }
    return live;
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
        const float lfoValue = chunkLfo[(size_t) s];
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
        g.signal[s][lane] = mixPath (g.signal[s][lane], g.envelope[s][lane], chunkLfo[(size_t) s],
                                     chunkPitch[(size_t) s], g.oscFreq[s][lane]);
    }
}
