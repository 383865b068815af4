#include "engine/voice/SynthVoiceMPE.h"

#include "engine/dsp/DspMaths.h"
#include "engine/voice/KeyTrackCurve.h"
#include "engine/voice/VelocityRoutes.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

constexpr int sweepRoute = ParameterRow::pe1, pulseRoute = ParameterRow::pl1, warpRoute = ParameterRow::wr1,
              resonanceRoute = ParameterRow::qafilter1, saturationRoute = ParameterRow::crap;

/** tan (t) for the noise band-pass, a rational approximation good below the Nyquist limit. */
inline double tanApproximation (double t) noexcept
{
    const double t2 = t * t;
    return ((0.13333333333333333 * t2 + 0.3333333333333333) * t2 + 1.0) * t
           / ((0.06666666666666667 * t2 + 0.6666666666666666) * t2 + 1.0);
}

inline float noteToHz (float note) noexcept { return 440.0f * std::exp2 ((note - 69.0f) / 12.0f); }

inline float snapped (float v) noexcept { return std::abs (v) < 1.0e-8f ? 0.0f : v; }

/** The voices' read-only tables: the same for every voice, so made once and shared (40 private
    copies would only crowd the cache). Built on first use, which is a voice's construction. The pitch
    ratios are the engine's one shared table. */
struct VoiceTables
{
    VoiceTables()
    {
        // A square wave smoothed by a slow one-pole: a rounded trapezoid for the vibrato.
        double y = 0.0;
        double peak = 0.0;
        for (int period = 0; period < 3; ++period)
        {
            for (int i = 0; i < 2048; ++i)
            {
                const double s = i < 1024 ? 1.0 : -1.0;
                y += (s - y) * 0.00030679617;
                if (std::abs (y) < 1.0e-15)
                    y = 0.0;
                if (period == 2)
                {
                    vibrato[(size_t) i] = (float) y;
                    peak = std::max (peak, std::abs (y));
                }
            }
        }
        if (peak > 0.0)
            for (int i = 0; i < 2048; ++i)
                vibrato[(size_t) i] = (float) (vibrato[(size_t) i] / peak);
        vibrato[2048] = vibrato[0];

        for (int i = 0; i < 2048; ++i)
            mixSine[(size_t) i] = std::sin (twoPi * (float) i / 2048.0f);
    }

    std::array<float, 2049> vibrato {};
    std::array<float, 2048> mixSine {};
};

const VoiceTables& voiceTables()
{
    static const VoiceTables tables;
    return tables;
}
}   // namespace

//==============================================================================
SynthVoiceMPE::SynthVoiceMPE()
    : pitchTableA (sharedPitchRatioTable()), pitchTableBend (pitchTableA), mixSine (voiceTables().mixSine.data()),
      vibratoTable (voiceTables().vibrato.data())
{
    for (int i = 0; i < 128; ++i)
        keyGainTable[(size_t) i] = 1.0f - (float) i / 127.0f;

    mixDelay.assign (4, 0.0f);   // sized for the rate in prepare
    warpMix.setCurrentAndTarget (0.0f);
    vibratoDepth.setCurrentAndTarget (0.0f);
    mixDelayRamp.setCurrentAndTarget (0.0f);
}

SynthVoiceMPE::~SynthVoiceMPE() = default;

void SynthVoiceMPE::prepare (double newSampleRate, int blockSize, int numChannels)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    const auto fs = sampleRate;

    envelope.setSampleRate ((float) fs);
    envelope.gainStep = 1.0f / (0.02f * (float) fs);

    oscillator.setSampleRate ((float) fs);
    dcCoefficient = 1.0f - 126.0f / (float) fs;
    dcInY = dcInX1 = dcOutY = dcOutX1 = 0.0f;
    lfo.setSampleRate ((float) fs);
    dwpm.prepare ((float) fs, oversampling ? 4 : 1);
    subPhase = subLast = subFeedbackSmoothed = 0.0;
    subInverseRate = 1.0 / std::max (16000.0, fs);
    subFeedbackCoefficient = std::exp (-2.0 * juce::MathConstants<double>::pi * 4500.0 * subInverseRate);
    subGainSmoothing = 10.0f * juce::MathConstants<float>::pi / (float) fs;
    mixSineInverseRate = (float) subInverseRate;
    oscillatorStage.prepare ((float) fs);

    velocityShift.reset (fs, 0.008);
    keyGain.reset (fs, 0.005);
    filterShift.reset (fs, 0.01);
    saturationDrive.reset (fs, 0.01);
    oscGain.reset (fs, 0.05);
    mixDepthRamp.reset (fs, 0.05);
    warpMix.setRampLength (fs, 0.04);
    vibratoDepth.setRampLength (fs, 0.04);
    mixDelayRamp.setRampLength (fs, 0.02);
    glideMs = -1;   // the next push recomputes the glide length for this rate

    const juce::dsp::ProcessSpec spec { fs, (juce::uint32) juce::jmax (1, blockSize),
                                        (juce::uint32) juce::jmax (1, numChannels) };
    filterA.prepare (spec);
    filterB.prepare (spec);
    filterA.stateClamp = filterB.stateClamp = 6.4f;

    vibratoIncrementPerHz = 2048.0f / (float) fs;
    mixDelay.assign ((size_t) std::max (4, roundEven (4.0 * fs) + 2), 0.0f);
    mixWritePosition = mixReadPosition = mixFillCount = 0;
    mixDelayMs = -1.0f;   // likewise the mix delay and its rise time

    for (int i = 0; i < 128; ++i)
        keyGainTable[(size_t) i] = 1.0f - (float) i / 127.0f;
    keyGainKey = keyGainAtKey = -1.0f;   // the next push rebuilds the table from its settings
}

//==============================================================================
void SynthVoiceMPE::setMixModulation (float fmDepthSemis, float newFmEnvDepth, float newMixDepth, float newMixRatio,
                                      float newMixDelayMs, float newMixDecayMs) noexcept
{
    fmDepth = fmDepthSemis;
    fmEnvDepth = newFmEnvDepth;
    mixDepth = newMixDepth;
    mixDepthRamp.setTargetValue (newMixDepth);
    mixRatio = newMixRatio;

    const auto fs = (float) sampleRate;
    if (newMixDelayMs != mixDelayMs)
    {
        mixDelayMs = newMixDelayMs;
        mixDelayTarget = std::min ((float) mixDelay.size() - 2.0f, std::max (0.0f, mixDelayMs) * 0.001f * fs);
        mixRiseStep = 1.0f / (std::max (1.0f, mixDelayMs) * 0.001f * fs);
    }
    mixDecayMs = newMixDecayMs;
    mixFallStep = 1.0f / (std::max (1.0f, newMixDecayMs) * 0.001f * fs);
}

void SynthVoiceMPE::applyEnvelopeTimes() noexcept
{
    // A stolen voice keeps its 5 ms fade whatever the block's settings say.
    if (stolen)
        envelope.setParameters (attackTime, 0.005f, 0.0f, 0.005f);
    else
        envelope.setParameters (attackTime, decayTime, sustainLevel, releaseTime);
}

void SynthVoiceMPE::setEnvelope (float attackSeconds, float decaySeconds, float newSustain, float releaseSeconds,
                                 float newVelocitySensitivity, bool newMonoRetrigger) noexcept
{
    attackTime = attackSeconds;
    decayTime = decaySeconds;
    sustainLevel = newSustain < 0.001f ? 0.0f : newSustain;
    releaseTime = releaseSeconds;
    velocitySensitivity = newVelocitySensitivity;
    monoRetrigger = newMonoRetrigger;
    applyEnvelopeTimes();
}

void SynthVoiceMPE::setFilterMode (FilterMode mode) noexcept
{
    filterMode = mode;
    // band-pass pairs, a low-pass pair an octave apart, or the blender's low-pass and all-pass
    filterA.type = mode == FilterMode::lowPassOctave || isBlender (mode) ? TptFilter::lowPass : TptFilter::bandPass;
    filterB.type = mode == FilterMode::lowPassOctave ? TptFilter::lowPass
                   : isBlender (mode)                ? TptFilter::allPass
                                                     : TptFilter::bandPass;
}

void SynthVoiceMPE::setTone (float newOscGain, float filterModeValue, float resonanceValue, float saturationValue,
                             float dryMix) noexcept
{
    oscGain.setTargetValue (newOscGain);
    setFilterMode ((FilterMode) juce::jlimit (0, 6, (int) (filterModeValue * 4.0f)));
    resonance = (6.0f * resonanceValue * resonanceValue + 3.0f * resonanceValue + 1.0f)
                / juce::MathConstants<float>::sqrt2;
    saturationOn = saturationValue > 0.0f;
    saturationDrive.setTargetValue (saturationValue + 1.9f);
    dryGain = dryMix * dryMix;
}

void SynthVoiceMPE::setOscillator (float ratioMode, float newWidth, float newPitchControl, float sweepStart,
                                   float sweepSustain, float sweepTime, bool syncSum) noexcept
{
    oscillator.setMode ((int) (ratioMode + 0.5f));
    width = newWidth;
    pitchControl = newPitchControl;
    sweepStartValue = sweepStart;
    sweepSustainValue = sweepSustain;
    oscillator.setSweepRange (sweepStart, sweepSustain);
    lastSweepStart = sweepStart;
    lastSweepSustain = sweepSustain;
    oscillator.setSweepRate (pulseTimeCoefficient (sweepTime, oscillator.getSampleRate()));
    oscillator.setSyncSum (syncSum);
}

void SynthVoiceMPE::setLfoDepths (float waveValue, float pitchDepth, float depth2, float newMixDepth, float gainDepth,
                                  float shiftDepth) noexcept
{
    lfoOn = lfo.setWaveform ((int) (waveValue * 4.0f));
    if (! lfoOn)
    {
        lfoPitchDepth = lfoDepth2 = lfoMixDepth = lfoGainDepth = lfoShiftDepth = 0.0f;
        return;
    }
    lfoPitchDepth = 0.2f * pitchDepth * pitchDepth * pitchDepth;
    lfoDepth2 = depth2 * depth2;
    lfoMixDepth = newMixDepth * newMixDepth;
    lfoGainDepth = gainDepth * gainDepth;
    lfoShiftDepth = 36.0f * shiftDepth;
}

void SynthVoiceMPE::setEnvelopeShape (float curveValue, float depth2Target, float newEnvToWidth) noexcept
{
    envelope.setCurve (curveValue);
    depth2ToPitch = depth2Target >= 0.5f;
    envToWidth = newEnvToWidth;
}

void SynthVoiceMPE::setOversampling (bool on) noexcept
{
    if (on == oversampling)
        return;
    oversampling = on;
    oscillator.setOversampling (on);
    dwpm.prepare ((float) sampleRate, on ? 4 : 1);
}

void SynthVoiceMPE::setBeating (float hz) noexcept { oscillator.setBeatingHz (hz); }

void SynthVoiceMPE::setKeyGain (float keyNumber, float gainAtKey) noexcept
{
    if (keyNumber == keyGainKey && gainAtKey == keyGainAtKey)
        return;   // the table already holds these values
    keyGainKey = keyNumber;
    keyGainAtKey = gainAtKey;
    const float k = keyNumber;
    const int kneeKey = (int) k;
    for (int i = 0; i < 128; ++i)
    {
        const float g = i < kneeKey ? std::max (1.0f - (float) i / k, gainAtKey) : gainAtKey;
        keyGainTable[(size_t) i] = (1.0f - (float) i / 127.0f) * g;
    }
}

void SynthVoiceMPE::setPulseAndWarp (float pulse, float warpMixTarget, float newVelocityShift) noexcept
{
    pulseMix = pulse * pulse;
    warpMix.setTarget (warpMixTarget);
    velocityShiftAmount = newVelocityShift;
}

void SynthVoiceMPE::setWarpTiming (float warpBeginValue, float warpTimeMs) noexcept
{
    warpBegin = warpBeginValue;
    warpTime = warpTimeMs / 1000.0f;
}

void SynthVoiceMPE::setFilterShift (float semitones) noexcept
{
    if (semitones == filterShiftSemis)
        return;
    filterShiftSemis = semitones;
    filterShift.setTargetValue (std::exp2 (semitones / 12.0f));
}

void SynthVoiceMPE::setEnvToFilter (float amount) noexcept { envToFilter = amount; }

void SynthVoiceMPE::setNoise (bool on, float level, float envelopeValue, float highPassValue,
                              bool afterFilters) noexcept
{
    noiseOn = on;
    noiseLevel = level;
    noiseHighPassHz = (highPassValue * highPassValue * highPassValue * 11750.0f + 250.0f) * 1.25f;
    noiseAfterFilters = afterFilters;

    const float samplesPerMs = 0.001f * (float) sampleRate;
    if (envelopeValue <= 0.495f)
    {
        noiseEnvelopeMode = NoiseEnvelope::attack;
        noiseAttackStep = 1.0f / std::max (1.0f, (std::floor (envelopeValue * 4000.0f) + 20.0f) * samplesPerMs);
        noiseStartLevel = 0.0f;
    }
    else if (envelopeValue >= 0.505f)
    {
        noiseEnvelopeMode = NoiseEnvelope::decay;
        noiseDecayStep = 1.0f
                         / std::max (1.0f, (std::floor ((envelopeValue - 0.495f) * 4000.0f) - 20.0f) * samplesPerMs);
        noiseStartLevel = 1.0f;
    }
    else
    {
        noiseEnvelopeMode = NoiseEnvelope::none;
        noiseStartLevel = 1.0f;
    }
}

void SynthVoiceMPE::setGlideTime (float ms) noexcept
{
    const int rounded = roundEven (ms);
    if (rounded == glideMs)
        return;
    glideMs = rounded;
    glideNote.reset ((int) std::floor (glideMs * 0.001 * sampleRate));
}

void SynthVoiceMPE::setPitchBendRange (float semitones) noexcept { pitchBendRange = semitones; }

void SynthVoiceMPE::setMasterTuning (float a4Hz) noexcept { masterRatio = a4Hz / 440.0f; }

void SynthVoiceMPE::setSub (float mix, float strain, float oneOctaveValue) noexcept
{
    subGain = mix * mix;
    subFeedback = strain > 0.0f ? 0.995f : 0.1f;
    subOneOctave = oneOctaveValue >= 0.5f;
}

void SynthVoiceMPE::setVibrato (float depth, float rateHz, float attackMs) noexcept
{
    vibratoDepthSetting = depth * depth;
    vibratoRateSetting = rateHz;
    vibratoAttack = (attackMs + 1.0f) * 0.001f;
}

void SynthVoiceMPE::setKeyTracking (float cornerHz, float gain, float slope) noexcept
{
    // The level is kept for the last frequency it was worked out for: new settings must work it out
    // again, or a held note would keep the old level for as long as its pitch stays put.
    if (cornerHz != keyTrackCorner || gain != keyTrackGain || slope != keyTrackSlope)
        keyTrackAnchor.frequency = -1.0f;
    keyTrackCorner = cornerHz;
    keyTrackGain = gain;
    keyTrackSlope = slope;
}

void SynthVoiceMPE::setDwpm (float newPitchControl, float newWidth, float pulse, float envDepth, bool selected) noexcept
{
    dwpmHarmonics = newPitchControl * 8.0f;
    dwpmWidth = newWidth;
    dwpmMix = pulse * 0.45f;
    dwpmEnvDepth = envDepth;
    dwpmSelected = selected;
}

void SynthVoiceMPE::setLfoSlope (float slopeValue) noexcept
{
    if (lfo.getFrequency() > 0.0f)
        lfo.slewLimiter.setSlope (slopeValue * 0.186f + 0.01f, lfo.getFrequency());
}

void SynthVoiceMPE::setTuningSource (bool newMicrotuningOn, juce::uint8 scaleRoot, const MTSClient* client) noexcept
{
    microtuningOn = newMicrotuningOn;
    scaleRootByte = scaleRoot;
    mtsClient = client;
}

void SynthVoiceMPE::setPitchWheel (int value) noexcept
{
    pitchBendRatio = value == 8192 ? 1.0f
                                   : lookupPitchRatio (pitchTableBend,
                                                       ((float) value * 1.2208e-4f - 1.0000204f) * pitchBendRange);
}

float SynthVoiceMPE::keyTrackLevel (float f, float corner, float gain, float slope) noexcept
{
    return keyTrackCurveLevel (f, corner, gain, slope);
}

float SynthVoiceMPE::velocityShiftOf (int destination) const noexcept
{
    return velocityRouteAmount (destination) * velocityShift.getCurrentValue();
}

//==============================================================================
void SynthVoiceMPE::noteStarted()
{
    gliding = false;   // a started voice never glides: only a move does
    applyEnvelopeTimes();
    startNote();
}

void SynthVoiceMPE::noteChangedLegato()
{
    gliding = mono;
    startNote();
}

void SynthVoiceMPE::noteStopped (bool allowTailOff)
{
    applyEnvelopeTimes();
    if (stolen && allowTailOff)
    {
        envelope.noteOff();
        return;
    }
    if (sustained)
        return;
    envelope.noteOff();
    if (! allowTailOff)
    {
        // Silent at once, and the next note starts from silence rather than from this note's level.
        envelope.reset();
        finishNote();
    }
}

void SynthVoiceMPE::clearMixDelay() noexcept
{
    // Only what was written since the last clear: a full clear of four seconds per note is too dear.
    const int n = (int) mixDelay.size();
    for (int k = 1; k <= mixFillCount; ++k)
        mixDelay[(size_t) ((mixWritePosition + k) % n)] = 0.0f;
    mixFillCount = 0;
}

void SynthVoiceMPE::startNote()
{
    const auto note = getCurrentlyPlayingNote();
    if (! note.isValid())
        return;

    const int n = note.initialNote;
    noteNumber = (float) n;
    frequency = noteToHz ((float) n);
    noteGain = n > 60 ? 60.0f / (float) n : 1.0f;
    mtsNote = (n + scaleRootByte) & 0xff;

    const float v = (float) note.noteOnVelocity.as14BitInt() / 16383.0f;
    const float x = velocitySensitivity * v + 1.0f - velocitySensitivity;
    const int velocityIndex = std::min (127, (int) (std::sqrt (x) * 128.0f + 0.5f) + 4);

    if (gliding)
    {
        glideNote.setTargetValue ((float) n);
        if ((mono && monoRetrigger) || envelope.getStage() == AdsrEnvelope::Stage::release)
        {
            envelope.noteOn (velocityIndex);
            lfo.restart();
        }
        return;
    }

    glideNote.setCurrentAndTargetValue ((float) n);
    keyGain.setTargetValue (keyGainTable[(size_t) n]);
    velocityShift.setTargetValue (v * v * velocityShiftAmount);
    envelope.noteOn (velocityIndex);
    lfo.restart();
    oscillator.resetPhases();
    dwpm.reset (0.0f, frequency);
    noiseEnvelopeLevel = noiseStartLevel;
    mixSinePhase = 0.0f;
    clearMixDelay();
    blipState = BlipState::rising;
    blipLevel = 0.0f;
    onset = 0.0f;
    onsetDone = false;

    const int warpSamples = std::max (1, (int) std::floor (warpTime * sampleRate));
    warpMix.current = warpBegin;
    warpMix.rampSamples = warpMix.countdown = warpSamples;
    warpMix.step = (warpMix.target - warpBegin) / (float) warpSamples;

    // The vibrato depth rises from 0 over the attack on every note, not only when its setting changed.
    const int vibratoSamples = std::max (1, (int) std::floor (vibratoAttack * sampleRate));
    vibratoDepth.current = 0.0f;
    vibratoDepth.target = vibratoDepthSetting;
    vibratoDepth.rampSamples = vibratoDepth.countdown = vibratoSamples;
    vibratoDepth.step = vibratoDepthSetting / (float) vibratoSamples;
}

//==============================================================================
void SynthVoiceMPE::setFilterCutoffs (float lfoValue, float cutoffA, float cutoffB, float ratio) noexcept
{
    const float q = 2.0f * resonance + velocityShiftOf (resonanceRoute);
    const float shift = (filterShiftSemis > 0.0f ? -1.0f : 1.0f) * lfoValue * lfoShiftDepth;
    const float s = shift == 0.0f ? 1.0f : lookupPitchRatio (pitchTableA, shift);
    const float m = filterShift.getNextValue() * s * ratio;
    filterA.setCutoff (cutoffA * m, isBlender (filterMode) ? q * 0.5f : q);
    filterB.setCutoff (cutoffB * m, q);
}

float SynthVoiceMPE::nextNoiseSample (float oscFreq) noexcept
{
    auto& st = oscillatorStage;
    const double p = st.pinkNoise.getNextSample();

    // band-pass around the pitch
    const double fc = juce::jlimit (20.0, st.limit, (double) oscFreq);
    const double g = tanApproximation (fc * st.piOverRate);
    const double r = 1.0 / juce::jlimit (0.1, 80.0, st.q);
    const double h = 1.0 / (1.0 + r * g + g * g);
    const double hp = h * (p - (r + g) * st.s1 - st.s2);
    const double bp = g * hp + st.s1;
    st.s1 = bp + g * hp;
    st.s2 = 2.0 * g * bp + st.s2;

    // two one-pole high-pass stages
    const double d = bp - st.u1;
    st.u1 = st.highPassCoef * st.u1 + st.highPassGain * bp;
    const double noise = d - st.u2;
    st.u2 = st.highPassCoef * st.u2 + st.highPassGain * d;
    return (float) noise;
}

float SynthVoiceMPE::mixPath (float x, float e, float lfoValue, float f, float oscFreq) noexcept
{
    const float l = filterA.processSample (x);
    const float fmRatio = lookupPitchRatio (pitchTableA, (e * fmEnvDepth * 36.0f + fmDepth) * l * noteGain);

    // mix sine
    const float position = mixSinePhase * 2048.0f;
    const int i0 = (int) position;
    const float frac = position - (float) i0;
    const float a = mixSine[(size_t) (i0 & 2047)], b = mixSine[(size_t) ((i0 + 1) & 2047)];
    const float s = a + (b - a) * frac;
    mixSinePhase += f * mixRatio * mixSineInverseRate;
    if (mixSinePhase >= 1.0f)
        mixSinePhase -= std::floor (mixSinePhase);   // a pitch above the rate steps more than a cycle
    const float m1 = (s + 1.0f) * std::abs (mixDepthRamp.getNextValue());
    const float sign = mixDepth >= 0.0f ? 1.0f : -1.0f;

    // blip
    float blipGain = 1.0f;
    if (mixDecayMs < 4000.0f)
    {
        switch (blipState)
        {
            case BlipState::rising:
                blipLevel += mixRiseStep;
                if (blipLevel >= 1.0f)
                {
                    blipLevel = 1.0f;
                    blipState = BlipState::falling;
                }
                blipGain = 1.0f;
                break;
            case BlipState::falling:
                blipLevel -= mixFallStep;
                blipGain = blipLevel * blipLevel * blipLevel;
                if (blipLevel < 0.001f)
                    blipState = BlipState::silent;
                break;
            case BlipState::silent: blipGain = 0.0f; break;
        }
    }

    // onset
    float onsetGain = 1.0f;
    if (! onsetDone)
    {
        onset += mixRiseStep;
        float o = std::min (onset, 1.0f);
        o *= o;
        o *= o;
        o *= o;
        o *= o;   // onset^16
        onsetGain = std::tanh (4.0f * o);
        if (onset >= 1.0f)
            onsetDone = true;
    }

    // delay write
    const int size = (int) mixDelay.size();
    mixDelay[(size_t) mixWritePosition] = onsetGain * m1 * blipGain;
    mixWritePosition = (mixWritePosition - 1 + size) % size;
    mixFillCount = std::min (mixFillCount + 1, size);

    const float c = (2.0f * e * e * envToFilter + 1.0f) * oscFreq;
    setFilterCutoffs (lfoValue, 2.0f * c, c, fmRatio);
    const float allPassed = filterB.processSample (l);

    // delay read
    if (! mixDelayRamp.isRamping())
        mixDelayRamp.setTarget (mixDelayTarget);
    const float d = mixDelayRamp.getNextValue();
    if (d >= 0.0f)
    {
        const float limited = std::min ((float) (size - 2), d);
        mixDelayWhole = (int) std::floor (limited);
        mixDelayFraction = limited - (float) mixDelayWhole;
    }
    int r0 = mixReadPosition + mixDelayWhole, r1 = r0 + 1;
    if (r1 >= size)
    {
        r0 %= size;
        r1 %= size;
    }
    const float md = mixDelay[(size_t) r0] + (mixDelay[(size_t) r1] - mixDelay[(size_t) r0]) * mixDelayFraction;
    mixReadPosition = (mixReadPosition - 1 + size) % size;

    return (1.0f - md) * allPassed - sign * md * l;
}

//==============================================================================
// The lane render. Step numbers refer to the per-sample order in the class note.
namespace
{
inline float flag (bool b) noexcept { return b ? 1.0f : 0.0f; }

/** A filter's coefficients as the lanes' anchor, with g's derivatives at its cutoff. */
void loadFilterAnchor (voiceLanes::FilterAnchor& anchor, int lane, const TptFilter& filter) noexcept
{
    const auto c = filter.getCoefficients();
    const float p = filter.getPiOverRate();
    const float slope = p * (1.0f + c.g * c.g);
    anchor.g.at[lane] = c.cutoff;
    anchor.g.value[lane] = c.g;
    anchor.g.slope[lane] = slope;
    anchor.g.curve[lane] = p * c.g * slope;
    anchor.h[lane] = c.h;
    anchor.q[lane] = c.q;
    anchor.r2[lane] = c.r2;
}

void storeFilterAnchor (const voiceLanes::FilterAnchor& anchor, int lane, TptFilter& filter) noexcept
{
    filter.setCoefficients (
        { anchor.g.at[lane], anchor.q[lane], anchor.g.value[lane], anchor.h[lane], anchor.r2[lane] });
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
                g.envStage[l] = 4.0f;   // idle: nothing to run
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

void SynthVoiceMPE::finishNote() noexcept
{
    gliding = false;
    clearCurrentNote();
    stolen = false;
    quietStatesToZero();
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
    const bool envelopeShapesWidth = envToWidth < -0.001f || envToWidth > 0.001f;
    callVelocityRamping = velocityShift.isSmoothing();
    callOscGainRamping = oscGain.isSmoothing();
    callKeyGainRamping = keyGain.isSmoothing();
    callSteadyOscGain = oscGain.getTargetValue();
    callSteadyKeyGain = keyGain.getTargetValue();
    callWarpFixed = ! callVelocityRamping && ! warpMix.isRamping();
    callFixedWarp = std::min (1.0f, warpMix.target + velocityShiftOf (warpRoute));
    // A sub switched off and faded to 0 stays there (the smoother's fixed point).
    callSubSilent = subGain == 0.0f && subGainSmoothed == 0.0f;
    callRendered = 0;

    g.envStage[lane] = (float) (int) envelope.state;
    g.envValue[lane] = envelope.value;
    g.envGain[lane] = envelope.gain;
    g.envGainTarget[lane] = envelope.gainTarget;
    g.envGainStep[lane] = envelope.gainStep;
    g.envSmoothedSustain[lane] = envelope.smoothedSustain;
    g.envSustain[lane] = envelope.sustain;
    g.envSustainStep[lane] = envelope.sustainStep;
    g.envAttackStep[lane] = envelope.attackStep;
    g.envDecayCoef[lane] = envelope.decayCoef;
    g.envDecayOffset[lane] = envelope.decayOffset;
    g.envReleaseCoef[lane] = envelope.releaseCoef;
    g.envReleaseOffset[lane] = envelope.releaseOffset;
    g.envFloor[lane] = envelope.floor;

    g.vibratoPhase[lane] = vibratoPhase;
    g.vibratoIncrement[lane] = vibratoIncrement;
    g.vibratoStepsOdd[lane] = flag (vibratoStepsOdd);
    g.vibratoCallIncrement[lane] = callVibratoIncrement;
    g.vibratoOn[lane] = flag (vibratoDepthSetting > 0.0001f);

    g.pitchBend[lane] = pitchBendRatio;
    g.lfoOn[lane] = flag (lfoOn);
    g.lfoDepth2[lane] = lfoDepth2;
    g.lfoGainDepth[lane] = lfoGainDepth;
    g.lfoMixDepth[lane] = lfoMixDepth;
    g.pulseMix[lane] = pulseMix;
    g.width[lane] = width;
    g.envToWidth[lane] = envelopeShapesWidth ? envToWidth : 0.0f;
    g.depth2ToPitch[lane] = flag (depth2ToPitch);
    g.shapeCoef[lane] = oscillator.shapeCoef;
    g.shapeGain[lane] = oscillator.shapeGain;
    g.shapeSmoothed[lane] = oscillator.shapeSmoothed;
    g.syncSum[lane] = flag (oscillator.syncSum);
    g.beatingHz[lane] = oscillator.beatingHz;
    g.rateTimesFactor[lane] = oscillator.rateTimesFactor;
    g.quarterRate[lane] = (float) (0.25 * oscillator.pitchRotator.rate);
    g.radiansPerHz[lane] = oscillator.pitchRotator.radiansPerHz;
    g.subOctave[lane] = subOneOctave ? 0.5 : 0.25;
    g.envToFilter[lane] = envToFilter;
    g.cutoffSmoothing[lane] = filterA.getCutoffSmoothing();
    g.cutoffLimit[lane] = filterA.getUpperLimitHz();
    g.smoothedCutoffA[lane] = filterA.getState().smoothedCutoff;
    g.smoothedCutoffB[lane] = filterB.getState().smoothedCutoff;
    g.piOverRate[lane] = filterA.getPiOverRate();
    loadFilterAnchor (g.filterA, lane, filterA);
    loadFilterAnchor (g.filterB, lane, filterB);
    g.keyLevel.at[lane] = keyTrackAnchor.frequency;
    g.keyLevel.value[lane] = keyTrackAnchor.near.level;
    g.keyLevel.slope[lane] = keyTrackAnchor.near.slope;
    g.keyLevel.curve[lane] = keyTrackAnchor.near.curve;
    auto& pulseWeights = g.pulseWeights;
    pulseWeights.pitchWeight.at[lane] = pulseAnchor.pulse;
    pulseWeights.pitchWeight.value[lane] = pulseAnchor.pitchValue;
    pulseWeights.pitchWeight.slope[lane] = pulseAnchor.pitchSlope;
    pulseWeights.pitchWeight.curve[lane] = pulseAnchor.pitchCurve;
    pulseWeights.windowValue[lane] = pulseAnchor.windowValue;
    pulseWeights.windowSlope[lane] = pulseAnchor.windowSlope;
    pulseWeights.windowCurve[lane] = pulseAnchor.windowCurve;
    g.keyCorner[lane] = keyTrackCorner;
    g.keyGainAtCorner[lane] = keyTrackGain;
    g.keySlope[lane] = keyTrackSlope;
    lastControlRatio = std::numeric_limits<float>::quiet_NaN();   // the ratio control is set again

    auto& pitch = oscillator.pitchRotator;
    auto& warp = oscillator.warpRotator;
    g.pitchX[lane] = pitch.x;
    g.pitchY[lane] = pitch.y;
    g.pitchCount[lane] = (float) pitch.counter;
    g.warpX[lane] = warp.x;
    g.warpY[lane] = warp.y;
    g.warpCount[lane] = (float) warp.counter;
    g.pulsePhase[lane] = oscillator.pulsePhase;
    g.held[lane] = oscillator.held;
    g.lp1State[lane] = oscillator.lp1State;
    g.lp2State[lane] = oscillator.lp2State;
    g.lp1Gain[lane] = oscillator.lp1Gain;
    g.lp1Coef[lane] = oscillator.lp1Coef;
    g.lp2Gain[lane] = oscillator.lp2Gain;
    g.lp2Coef[lane] = oscillator.lp2Coef;

    g.dryGain[lane] = dryGain;
    g.dcCoefficient[lane] = dcCoefficient;
    g.dcInY[lane] = dcInY;
    g.dcInX1[lane] = dcInX1;
    g.dcOutY[lane] = dcOutY;
    g.dcOutX1[lane] = dcOutX1;

    g.ic1A[lane] = filterA.getState().ic1;
    g.ic2A[lane] = filterA.getState().ic2;
    g.ic1B[lane] = filterB.getState().ic1;
    g.ic2B[lane] = filterB.getState().ic2;
    g.clampA[lane] = filterA.stateClamp;
    g.clampB[lane] = filterB.stateClamp;

    g.saturationOn[lane] = flag (saturationOn);
    g.saturatorActive[lane] = flag (saturatorActive);
    g.previousPositive[lane] = flag (previousPositive);
    g.saturatorY1[lane] = saturatorY1;
    g.saturatorY2[lane] = saturatorY2;
    g.driveCurrent[lane] = saturationDrive.current;
    g.driveTarget[lane] = saturationDrive.target;
    g.driveStep[lane] = saturationDrive.step;
    g.driveCountdown[lane] = (float) saturationDrive.countdown;

    g.subPhase[lane] = subPhase;
    g.subLast[lane] = subLast;
    g.subFeedbackSmoothed[lane] = subFeedbackSmoothed;
    g.subInverseRate[lane] = subInverseRate;
    g.subFeedbackShare[lane] = 1.0 - subFeedbackCoefficient;
    g.subFeedback[lane] = (double) subFeedback;
    g.subGain[lane] = subGain;
    g.subGainSmoothed[lane] = subGainSmoothed;
    g.subGainSmoothing[lane] = subGainSmoothing;
}

void SynthVoiceMPE::endLaneCall (voiceLanes::Group& g, int lane) noexcept
{
    if (! dwpmSelected && callRendered > 0)
    {
        auto& pitch = oscillator.pitchRotator;
        auto& warp = oscillator.warpRotator;
        pitch.x = g.pitchX[lane];
        pitch.y = g.pitchY[lane];
        pitch.counter = (int) g.pitchCount[lane];
        pitch.lastSync = 0.0f;   // a step has run since any restart
        warp.x = g.warpX[lane];
        warp.y = g.warpY[lane];
        warp.counter = (int) g.warpCount[lane];
        warp.lastSync = 0.0f;
        oscillator.pulsePhase = g.pulsePhase[lane];
        oscillator.held = g.held[lane];
        oscillator.lp1State = g.lp1State[lane];
        oscillator.lp2State = g.lp2State[lane];
    }

    envelope.state = (AdsrEnvelope::Stage) (int) g.envStage[lane];
    envelope.value = g.envValue[lane];
    envelope.gain = g.envGain[lane];
    envelope.smoothedSustain = g.envSmoothedSustain[lane];
    vibratoPhase = g.vibratoPhase[lane];
    vibratoIncrement = g.vibratoIncrement[lane];
    vibratoStepsOdd = g.vibratoStepsOdd[lane] > 0.0f;

    if (callRendered > 0)
    {
        // the oscillator's controls as its last sample left them
        oscillator.shapeSmoothed = g.shapeSmoothed[lane];
        oscillator.applyBaseFrequency (lastControlPitch, lastControlSweepRatio);
    }

    dcInY = g.dcInY[lane];
    dcInX1 = g.dcInX1[lane];
    dcOutY = g.dcOutY[lane];
    dcOutX1 = g.dcOutX1[lane];
    if (usesFilterPair (filterMode))   // the blender runs the voice's own filters
    {
        const bool stepped = callRendered > 0;
        filterA.setState (
            { g.ic1A[lane], g.ic2A[lane], stepped ? g.smoothedCutoffA[lane] : filterA.getState().smoothedCutoff });
        filterB.setState (
            { g.ic1B[lane], g.ic2B[lane], stepped ? g.smoothedCutoffB[lane] : filterB.getState().smoothedCutoff });
        storeFilterAnchor (g.filterA, lane, filterA);
        storeFilterAnchor (g.filterB, lane, filterB);
    }
    keyTrackAnchor = { g.keyLevel.at[lane],
                       { g.keyLevel.value[lane], g.keyLevel.slope[lane], g.keyLevel.curve[lane] } };
    const auto& pulseWeights = g.pulseWeights;
    pulseAnchor = { pulseWeights.pitchWeight.at[lane],    pulseWeights.pitchWeight.value[lane],
                    pulseWeights.pitchWeight.slope[lane], pulseWeights.pitchWeight.curve[lane],
                    pulseWeights.windowValue[lane],       pulseWeights.windowSlope[lane],
                    pulseWeights.windowCurve[lane] };

    saturatorActive = g.saturatorActive[lane] > 0.0f;
    previousPositive = g.previousPositive[lane] > 0.0f;
    saturatorY1 = g.saturatorY1[lane];
    saturatorY2 = g.saturatorY2[lane];
    saturationDrive.current = g.driveCurrent[lane];
    saturationDrive.countdown = (int) g.driveCountdown[lane];

    subPhase = g.subPhase[lane];
    subLast = g.subLast[lane];
    subFeedbackSmoothed = g.subFeedbackSmoothed[lane];
    subGainSmoothed = g.subGainSmoothed[lane];
}

void SynthVoiceMPE::quietStatesToZero() noexcept
{
    filterA.snapToZero();
    filterB.snapToZero();
    if (std::abs (subPhase) <= 1.0e-8)
        subPhase = 0.0;
    if (std::abs (subLast) <= 1.0e-8)
        subLast = 0.0;
    if (std::abs (subFeedbackSmoothed) <= 1.0e-8)
        subFeedbackSmoothed = 0.0;
    dcInY = snapped (dcInY);
    dcOutY = snapped (dcOutY);
    saturatorY1 = snapped (saturatorY1);
    saturatorY2 = snapped (saturatorY2);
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
    const float m2 = velocityRouteAmount (sweepRoute) * velocityShiftValue;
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
    const float steadyQ = 2.0f * resonance + velocityShiftOf (resonanceRoute);
    if (filterPair && ! callVelocityRamping && steadyQ != lastFilterQ)
    {
        lastFilterQ = steadyQ;
        lastReciprocalQ = TptFilter::reciprocalQ (steadyQ);
    }
    const float steadyWarpRatio = oscillator.getWarpRatio();
    const float steadySustainRatio = oscillator.getSweepSustainRatio();
    const float steadyBasePitch = masterRatio * frequency;
    // a vibrato depth ramp at rest (or off) stays as it is all chunk
    if (! vibratoDepth.isRamping())
        vibratoDepth.setCurrentAndTarget (vibratoDepthSetting);
    const bool vibratoRamping = vibratoDepth.isRamping();
    const float steadyVibratoDepth = vibratoOn ? vibratoDepth.target : 0.0f;
    // No vibrato, glide, retuning, sweep or moving ratio: the pitch rows keep their first values.
    const bool pitchSteady = ! vibratoOn && ! gliding && ! callRetuning && oscillator.sweepPosition > 1.0f
                             && ! ratioMoves && ! sweepArgumentsMove;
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
                if (! vibratoDepth.isRamping())
                    vibratoDepth.setCurrentAndTarget (vibratoDepthSetting);
                float depth = 0.0f;
                if (vibratoOn)
                {
                    depth = vibratoDepth.target;
                    if (vibratoDepth.isRamping())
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
            const float w = std::min (1.0f,
                                      warpMix.getNextValue() + velocityRouteAmount (warpRoute) * velocity[(size_t) s]);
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
        if (ratioMoves || sweepArgumentsMove || ! (oscillator.sweepPosition > 1.0f))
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
                const float q = 2.0f * resonance + velocityRouteAmount (resonanceRoute) * velocity[(size_t) s];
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
