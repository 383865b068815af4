#include "support/ReferenceVoice.h"

#include "engine/dsp/DspMaths.h"
#include "engine/voice/KeyTrackCurve.h"
#include "engine/voice/VelocityRoutes.h"

#include <cmath>

namespace
{
/** Polynomial for sin (2 pi t), |t| <= 0.5. Evaluated in pairs (Estrin) rather than nested: it sits
    in the sub-oscillator's feedback loop, whose latency bounds the voice's speed. */
inline double sineOfTurns (double t) noexcept
{
    // The terms run up to t^9. For t = 0.25 the result is about 1.000004, but for t = 0.5 it is
    // about 0.007 instead of 0, and beyond that the error grows quickly, so callers wrap the phase
    // first.
    const double u = t * t;
    const double u2 = u * u;
    const double low = 6.283185307179586 - 41.3417024638529 * u;
    const double mid = 81.60524927607574 - 76.7058865226681 * u;
    return t * (low + u2 * (mid + u2 * 42.05869088802769));
}

/** Keeps a phase in -0.5 .. 0.5 turns: t - int (t + 0.5 - (t < 0 ? 1 : 0)). Within one turn of the
    range (all the sub-oscillator's feedback loop ever sees) without the slow round trip through an
    integer. */
inline double wrapTurns (double t) noexcept
{
    if (t >= 0.5 && t < 1.5)
        return t - 1.0;
    if (t <= -0.5 && t > -1.5)
        return t + 1.0;
    if (t > -0.5 && t < 0.5)
        return t;
    return t - (double) (int) (t + 0.5 - (t < 0.0 ? 1.0 : 0.0));   // a step of more than a turn
}
}   // namespace

// Inlined into the render loop: the sub sits on every sample's path while it sounds.
forcedinline float ReferenceVoice::nextSubSample (float oscFreq, float sustainRatio) noexcept
{
    subState.gainSmoothed += (subGain - subState.gainSmoothed) * subGainSmoothing;
    if (subGain == 0.0f && subState.gainSmoothed < 1.0e-7f)
    {
        // Switched off and faded below -140 dB: the sub can't be heard, so it isn't run.
        subState.gainSmoothed = 0.0f;
        return 0.0f;
    }
    const double fsub = (double) oscFreq / (double) sustainRatio * (subOneOctave ? 0.5 : 0.25);
    subState.phase = wrapTurns (subState.phase + fsub * subInverseRate);
    const double a = std::max (0.0, 1.0 - fsub * (1.0 / 1800.0));
    subState.feedback += ((double) subFeedback * a * subState.last - subState.feedback)
                         * (1.0 - subFeedbackCoefficient);
    // a multiplication, not a division: this sits in the feedback loop
    const double theta = wrapTurns (subState.feedback * (1.0 / juce::MathConstants<double>::twoPi) + subState.phase);
    subState.last = juce::jlimit (0.1, 1.0, a) * sineOfTurns (theta);
    return (float) subState.last;
}

void ReferenceVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const int end = startSample + numSamples;
    const int numChannels = outputBuffer.getNumChannels();
    auto* const* channels = outputBuffer.getArrayOfWritePointers();
    const auto call = beginCall();
    const bool retuning = call.retuning;
    const int mtsChannel = call.mtsChannel;
    const float newVibratoIncrement = call.vibratoIncrement;

    // More that no sample of this call can change.
    const bool envelopeShapesWidth = envToWidth < -0.001f || envToWidth > 0.001f;
    const auto noiseEnvelope = noiseEnvelopeMode;
    const bool velocityRamping = call.velocityRamping;
    const bool oscGainRamping = call.oscGainRamping, keyGainRamping = call.keyGainRamping;
    const float steadyOscGain = call.steadyOscGain, steadyKeyGain = call.steadyKeyGain;
    // No LFO, envelope on the width, glide, retuning, vibrato or velocity ramp: the pitch and the
    // oscillator's controls stay as they are through this call.
    const bool controlsFixed = ! lfoOn && ! envelopeShapesWidth && ! gliding && ! retuning && ! velocityRamping
                               && ! (vibratoDepthSetting > 0.0001f);
    const bool warpFixed = call.warpFixed;
    const float fixedWarp = call.fixedWarp;
    const bool subSilent = call.subSilent;   // not run at all

    // The samples gather in a buffer of the voice's own and reach the output a chunk at a time: a store
    // into the output could alias any of the voice's members and would force them all to be reloaded.
    int chunkStart = startSample, chunkFill = 0;
    bool oscillatorArgumentsKnown = false;   // the settings may have changed since the last call
    std::array<float, 4> lastOscillatorArguments {};
    const auto addChunk = [&] {
        for (int ch = numChannels; --ch >= 0;)
            juce::FloatVectorOperations::add (channels[ch] + chunkStart, rendered.data(), chunkFill);
        chunkStart += chunkFill;
        chunkFill = 0;
    };

    for (int i = startSample; i < end; ++i)
    {
        // 1. vibrato oscillator
        const int vibratoIndex = (int) vibratoState.phase;
        const float vibratoValue = vibratoTable[(size_t) vibratoIndex]
                                   + (vibratoTable[(size_t) vibratoIndex + 1] - vibratoTable[(size_t) vibratoIndex])
                                         * (vibratoState.phase - (float) vibratoIndex);
        vibratoState.phase += vibratoState.increment;
        if (vibratoState.phase >= 2048.0f)
            vibratoState.phase -= 2048.0f;
        if (vibratoState.stepsOdd)
            vibratoState.increment = newVibratoIncrement;
        vibratoState.stepsOdd = ! vibratoState.stepsOdd;

        // 2. retuning
        const double mtsRatio = retuning ? MTS_RetuningAsRatio (mtsClient, mtsNote & 127, mtsChannel) : 1.0;

        // 3. the note has ended
        if (envelope.isIdle())
        {
            addChunk();
            finishNote();
            return;
        }

        // 4.-6. pitch
        if (velocityRamping)
            velocityShift.getNextValue();
        if (gliding)
            frequency = noteToHz (glideNote.getNextValue());

        const float f0 = retuning ? (float) (masterRatio * frequency * mtsRatio) : masterRatio * frequency;
        if (! vibratoDepth.isSmoothing())
            vibratoDepth.setCurrentAndTargetValue (vibratoDepthSetting);
        float vib = 0.0f;
        if (vibratoDepthSetting > 0.0001f)
        {
            float d = vibratoDepth.target;
            if (vibratoDepth.isSmoothing())
            {
                const float r = vibratoDepth.getNextValue();
                d = r * r;
            }
            vib = vibratoValue * f0 * 0.1f * d;
        }
        const float f = (f0 + vib) * pitchBendRatio;

        // 7. warp (a settled ramp and a steady velocity shift give the amount set at the first sample)
        const float w = warpFixed ? fixedWarp
                                  : std::min (1.0f, warpMix.getNextValue() + velocityShiftOf (ParameterRow::wr1));
        oscillator.setWarpAmount (2.0f * w);

        // 8. noise envelope
        float noiseGain = noiseLevel;
        if (noiseEnvelope == NoiseEnvelope::attack)
        {
            noiseEnvelopeLevel = std::min (1.0f, noiseEnvelopeLevel + noiseAttackStep);
            noiseGain = 2.0f * noiseEnvelopeLevel * noiseEnvelopeLevel * noiseLevel;
        }
        else if (noiseEnvelope == NoiseEnvelope::decay)
        {
            noiseEnvelopeLevel = std::max (0.0f, noiseEnvelopeLevel - noiseDecayStep);
            noiseGain = 2.0f * noiseEnvelopeLevel * noiseEnvelopeLevel * noiseLevel;
        }

        // 9.-12. envelope and LFO
        const float e = juce::jlimit (0.0f, 1.0f, envelope.getNextSample());
        float shapedWidth = width;
        if (envelopeShapesWidth)
            shapedWidth += e * envToWidth;
        const float lfoValue = lfoOn ? lfo.getNextSlewedSample() : 0.0f;
        const float fDepth2 = lfoFactor (lfoDepth2, lfoValue);
        const float fMix = lfoFactor (lfoMixDepth, lfoValue);

        // 13.-16. oscillator controls. With fixed controls every sample of this call passes the same
        // arguments, and once the oscillator has settled on them there is nothing to set or compare.
        if (! (controlsFixed && oscillatorArgumentsKnown && oscillator.isSettled()))
        {
            const float pulse = juce::jlimit (0.0f, 1.0f, (pulseMix + velocityShiftOf (ParameterRow::pl1)) * fMix);
            const float ratioArgument = depth2ToPitch ? pitchControl * fDepth2 : pitchControl;
            const float widthArgument = depth2ToPitch ? shapedWidth : fDepth2 * shapedWidth;
            const float m2 = velocityShiftOf (ParameterRow::pe1);
            const float sweepStartArgument = sweepStartValue + m2;
            const float sweepSustainArgument = sweepSustainValue * lfoFactor (lfoPitchDepth, lfoValue) + m2;
            const bool sweepMoved = sweepStartArgument != lastSweepStart || sweepSustainArgument != lastSweepSustain;

            // Settled controls: the same arguments into a settled oscillator would change nothing.
            if (f != lastOscillatorArguments[0] || pulse != lastOscillatorArguments[3] || sweepMoved
                || ! oscillatorArgumentsKnown || ! oscillator.isSettled() || ratioArgument != lastOscillatorArguments[1]
                || widthArgument != lastOscillatorArguments[2])
            {
                oscillator.setRatioControl (ratioArgument);
                oscillator.setShape (widthArgument, pulse, true);
                if (sweepMoved)
                {
                    lastSweepStart = sweepStartArgument;
                    lastSweepSustain = sweepSustainArgument;
                    oscillator.setSweepRange (sweepStartArgument, sweepSustainArgument);
                }
                oscillator.setBaseFrequency (f);
                lastOscillatorArguments = { f, ratioArgument, widthArgument, pulse };
                oscillatorArgumentsKnown = true;
            }
        }
        const float sustainRatio = oscillator.getSweepSustainRatio();
        const float oscFreq = oscillator.getFrequency();

        // 17. oscillator output
        float o;
        if (dwpmSelected)
        {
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
            o = dwpm.next (mixAmount, roundEven (h * dwpmHarmonics), wd * dwpmWidth, oscFreq * 0.5f);
            if (w > 0.001f)
                o = warpFold (o, 2.0f * w);
        }
        else
        {
            o = oscillator.getNextSample();
        }

        if (oscFreq != keyTrackNear.at)
            keyTrackNear = keyTrackCurveLevelNear (oscFreq, keyTrackCorner, keyTrackGain, keyTrackSlope);
        o *= keyTrackNear.value;

        // 18.-21. dry copy, gain, DC blocker, noise before the filters
        const float dry = o * dryGain;
        float x = o * (oscGainRamping ? oscGain.getNextValue() : steadyOscGain);
        dcIn.y = dcCoefficient * dcIn.y + x - dcIn.x1;
        dcIn.x1 = x;
        x = dcIn.y;

        const float amp = lfoFactor (lfoGainDepth, lfoValue) * e
                          * (keyGainRamping ? keyGain.getNextValue() : steadyKeyGain);
        if (noiseOn && ! noiseAfterFilters)
            x += nextNoiseSample (oscFreq) * amp * noiseGain;

        // 22. filter section
        if (filterMode != FilterMode::off)
        {
            if (isBlender (filterMode))
            {
                x = mixPath (x, e, lfoValue, f, oscFreq);
            }
            else
            {
                const auto tuning = filterPairTuning (filterMode);
                const float c = filterPairCentre (tuning, e, envToFilter, oscFreq);
                setFilterCutoffs (lfoValue, tuning.ratioA * c, tuning.ratioB * c, 1.0f);
                x = (filterA.processSample (x) + filterB.processSample (x)) * 1.14f;
            }
            dcOut.y = dcCoefficient * dcOut.y + x - dcOut.x1;
            dcOut.x1 = x;
            x = dcOut.y;
        }

        // 23.-24. level, noise after the filters
        x *= amp;
        if (noiseOn && noiseAfterFilters)
            x += nextNoiseSample (oscFreq) * amp * noiseGain;

        // 25. saturation, switched only where the signal falls through zero
        if (x <= 0.0f && saturatorState.previousPositive)
            saturatorState.active = saturationOn;
        saturatorState.previousPositive = x > 0.0f;
        if (saturatorState.active)
        {
            float y = (saturationDrive.getNextValue() + velocityShiftOf (ParameterRow::crap)) * x;
            if (y < -1.0f)
                y = -0.855f;
            else if (y > 1.0f)
                y = 0.855f;
            else
            {
                const float y2 = y * y;
                y = y - 0.145f * y2 * y2 * y2 * y;
            }
            x = y - 0.5f * saturatorState.y2;
            saturatorState.y2 = saturatorState.y1;
            saturatorState.y1 = y;
        }

        // 26.-28. sub-oscillator, dry copy, output
        const float sub = subSilent ? 0.0f : nextSubSample (oscFreq, sustainRatio);
        x += (sub * subState.gainSmoothed + dry) * amp;

        rendered[(size_t) chunkFill] = 0.5f * x;
        if (++chunkFill == (int) rendered.size())
            addChunk();
    }
    addChunk();
}
