#include "support/ReferenceVoice.h"

#include "engine/dsp/DspMaths.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

/** How strongly the note's velocity shift reaches each modulation destination. */
struct VelocityRoute
{
    int destination;
    float amount;
};

constexpr VelocityRoute velocityRoutes[] = { { 2, 1.0f / 720.0f }, { 3, 0.0f },  { 7, 0.6f },  { 9, 0.5f },
                                             { 15, 0.0f },         { 24, 3.5f }, { 26, 1.0f }, { 34, 0.5f } };

constexpr float velocityRouteAmount (int destination)
{
    for (const auto& route : velocityRoutes)
        if (route.destination == destination)
            return route.amount;
    return 0.0f;
}

constexpr int sweepRoute = 2, pulseRoute = 7, warpRoute = 9, resonanceRoute = 24, saturationRoute = 26;

/** Polynomial for sin (2 pi t), |t| <= 0.5. Evaluated in pairs (Estrin) rather than nested: it sits
    in the sub-oscillator's feedback loop, whose latency bounds the voice's speed. */
inline double sineOfTurns (double t) noexcept
{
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
    copies would only crowd the cache). Built on first use, which is a voice's construction. */
struct VoiceTables
{
    VoiceTables()
    {
        buildPitchRatioTable (pitchRatios.data());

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

    std::array<float, pitchRatioTableSize> pitchRatios {};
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
ReferenceVoice::ReferenceVoice()
    : pitchTableA (voiceTables().pitchRatios.data()), pitchTableBend (pitchTableA),
      mixSine (voiceTables().mixSine.data()), vibratoTable (voiceTables().vibrato.data())
{
    for (int i = 0; i < 128; ++i)
        keyGainTable[(size_t) i] = 1.0f - (float) i / 127.0f;

    mixDelay.assign (4, 0.0f);   // sized for the rate in prepare
    warpMix.setCurrentAndTarget (0.0f);
    vibratoDepth.setCurrentAndTarget (0.0f);
    mixDelayRamp.setCurrentAndTarget (0.0f);
}

ReferenceVoice::~ReferenceVoice() = default;

void ReferenceVoice::prepare (double newSampleRate, int blockSize, int numChannels)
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
void ReferenceVoice::setMixModulation (float fmDepthSemis, float newFmEnvDepth, float newMixDepth, float newMixRatio,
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

void ReferenceVoice::applyEnvelopeTimes() noexcept
{
    // A stolen voice keeps its 5 ms fade whatever the block's settings say.
    if (stolen)
        envelope.setParameters (attackTime, 0.005f, 0.0f, 0.005f);
    else
        envelope.setParameters (attackTime, decayTime, sustainLevel, releaseTime);
}

void ReferenceVoice::setEnvelope (float attackSeconds, float decaySeconds, float newSustain, float releaseSeconds,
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

void ReferenceVoice::setFilterMode (int mode) noexcept
{
    filterMode = mode;
    const int typeA = mode == 5 || mode == 6 ? TptFilter::lowPass : TptFilter::bandPass;
    const int typeB = mode == 5 ? TptFilter::lowPass : mode == 6 ? TptFilter::allPass : TptFilter::bandPass;
    filterA.type = typeA;
    filterB.type = typeB;
}

void ReferenceVoice::setTone (float newOscGain, float filterModeValue, float resonanceValue, float saturationValue,
                              float dryMix) noexcept
{
    oscGain.setTargetValue (newOscGain);
    const int mode = juce::jlimit (0, 6, (int) (filterModeValue * 4.0f));
    if (mode != filterMode)
        setFilterMode (mode);
    resonance = (6.0f * resonanceValue * resonanceValue + 3.0f * resonanceValue + 1.0f)
                / juce::MathConstants<float>::sqrt2;
    saturationOn = saturationValue > 0.0f;
    saturationDrive.setTargetValue (saturationValue + 1.9f);
    dryGain = dryMix * dryMix;
}

void ReferenceVoice::setOscillator (float ratioMode, float newWidth, float newPitchControl, float sweepStart,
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

void ReferenceVoice::setLfoDepths (float waveValue, float pitchDepth, float depth2, float newMixDepth, float gainDepth,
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

void ReferenceVoice::setEnvelopeShape (float curveValue, float depth2Target, float newEnvToWidth) noexcept
{
    envelope.setCurve (curveValue);
    depth2ToPitch = depth2Target >= 0.5f;
    envToWidth = newEnvToWidth;
}

void ReferenceVoice::setOversampling (bool on) noexcept
{
    if (on == oversampling)
        return;
    oversampling = on;
    oscillator.setOversampling (on);
    dwpm.prepare ((float) sampleRate, on ? 4 : 1);
}

void ReferenceVoice::setBeating (float hz) noexcept { oscillator.setBeatingHz (hz); }

void ReferenceVoice::setKeyGain (float keyNumber, float gainAtKey) noexcept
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

void ReferenceVoice::setPulseAndWarp (float pulse, float warpMixTarget, float newVelocityShift) noexcept
{
    pulseMix = pulse * pulse;
    warpMix.setTarget (warpMixTarget);
    velocityShiftAmount = newVelocityShift;
}

void ReferenceVoice::setWarpTiming (float warpBeginValue, float warpTimeMs) noexcept
{
    warpBegin = warpBeginValue;
    warpTime = warpTimeMs / 1000.0f;
}

void ReferenceVoice::setFilterShift (float semitones) noexcept
{
    if (semitones == filterShiftSemis)
        return;
    filterShiftSemis = semitones;
    filterShift.setTargetValue (std::exp2 (semitones / 12.0f));
}

void ReferenceVoice::setEnvToFilter (float amount) noexcept { envToFilter = amount; }

void ReferenceVoice::setNoise (bool on, float level, float envelopeValue, float highPassValue,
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

void ReferenceVoice::setGlideTime (float ms) noexcept
{
    const int rounded = roundEven (ms);
    if (rounded == glideMs)
        return;
    glideMs = rounded;
    glideNote.reset ((int) std::floor (glideMs * 0.001 * sampleRate));
}

void ReferenceVoice::setPitchBendRange (float semitones) noexcept { pitchBendRange = semitones; }

void ReferenceVoice::setMasterTuning (float a4Hz) noexcept { masterRatio = a4Hz / 440.0f; }

void ReferenceVoice::setSub (float mix, float strain, float oneOctaveValue) noexcept
{
    subGain = mix * mix;
    subFeedback = strain > 0.0f ? 0.995f : 0.1f;
    subOneOctave = oneOctaveValue >= 0.5f;
}

void ReferenceVoice::setVibrato (float depth, float rateHz, float attackMs) noexcept
{
    vibratoDepthSetting = depth * depth;
    vibratoRateSetting = rateHz;
    vibratoAttack = (attackMs + 1.0f) * 0.001f;
}

void ReferenceVoice::setKeyTracking (float cornerHz, float gain, float slope) noexcept
{
    keyTrackCorner = cornerHz;
    keyTrackGain = gain;
    keyTrackSlope = slope;
}

void ReferenceVoice::setDwpm (float newPitchControl, float newWidth, float pulse, float envDepth,
                              bool selected) noexcept
{
    dwpmHarmonics = newPitchControl * 8.0f;
    dwpmWidth = newWidth;
    dwpmMix = pulse * 0.45f;
    dwpmEnvDepth = envDepth;
    dwpmSelected = selected;
}

void ReferenceVoice::setLfoSlope (float slopeValue) noexcept
{
    if (lfo.getFrequency() > 0.0f)
        lfo.slewLimiter.setSlope (slopeValue * 0.186f + 0.01f, lfo.getFrequency());
}

void ReferenceVoice::setTuningSource (bool newMicrotuningOn, juce::uint8 scaleRoot, const MTSClient* client) noexcept
{
    microtuningOn = newMicrotuningOn;
    scaleRootByte = scaleRoot;
    mtsClient = client;
}

void ReferenceVoice::setPitchWheel (int value) noexcept
{
    pitchBendRatio = value == 8192 ? 1.0f
                                   : lookupPitchRatio (pitchTableBend,
                                                       ((float) value * 1.2208e-4f - 1.0000204f) * pitchBendRange);
}

float ReferenceVoice::keyTrackLevel (float f, float corner, float gain, float slope) noexcept
{
    if (f <= 12.0f)
        return 1.0f;
    const float c = std::max (32.0f, corner);
    const float k = 1.0f - gain;
    const float m = std::min (3.0f * k, 6.0f * k * slope);
    float level;
    if (f <= c)
    {
        const float t = (f - 12.0f) / (c - 12.0f);
        level = ((2.0f * k - m) * t + (m - 3.0f * k)) * t * t + 1.0f;
    }
    else
    {
        level = gain * std::pow (10.0f, -0.5f * m * std::log2 (f / c));
    }
    return 0.25f + 0.75f * level;
}

float ReferenceVoice::velocityShiftOf (int destination) const noexcept
{
    return velocityRouteAmount (destination) * velocityShift.getCurrentValue();
}

//==============================================================================
void ReferenceVoice::noteStarted()
{
    gliding = false;   // a started voice never glides: only a move does
    applyEnvelopeTimes();
    startNote();
}

void ReferenceVoice::noteChangedLegato()
{
    gliding = mono;
    startNote();
}

void ReferenceVoice::noteStopped (bool allowTailOff)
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

void ReferenceVoice::clearMixDelay() noexcept
{
    // Only what was written since the last clear: a full clear of four seconds per note is too dear.
    const int n = (int) mixDelay.size();
    for (int k = 1; k <= mixFillCount; ++k)
        mixDelay[(size_t) ((mixWritePosition + k) % n)] = 0.0f;
    mixFillCount = 0;
}

void ReferenceVoice::startNote()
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
void ReferenceVoice::setFilterCutoffs (float lfoValue, float cutoffA, float cutoffB, float ratio) noexcept
{
    const float q = 2.0f * resonance + velocityShiftOf (resonanceRoute);
    const float shift = (filterShiftSemis > 0.0f ? -1.0f : 1.0f) * lfoValue * lfoShiftDepth;
    const float s = shift == 0.0f ? 1.0f : lookupPitchRatio (pitchTableA, shift);
    const float m = filterShift.getNextValue() * s * ratio;
    filterA.setCutoff (cutoffA * m, filterMode == 6 ? q * 0.5f : q);
    filterB.setCutoff (cutoffB * m, q);
}

float ReferenceVoice::nextNoiseSample (float oscFreq) noexcept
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

float ReferenceVoice::mixPath (float x, float e, float lfoValue, float f, float oscFreq) noexcept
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

// Inlined into the render loop: the sub sits on every sample's path while it sounds.
forcedinline float ReferenceVoice::nextSubSample (float oscFreq, float sustainRatio) noexcept
{
    subGainSmoothed += (subGain - subGainSmoothed) * subGainSmoothing;
    if (subGain == 0.0f && subGainSmoothed < 1.0e-7f)
    {
        // Switched off and faded below -140 dB: the sub can't be heard, so it isn't run.
        subGainSmoothed = 0.0f;
        return 0.0f;
    }
    const double fsub = (double) oscFreq / (double) sustainRatio * (subOneOctave ? 0.5 : 0.25);
    subPhase = wrapTurns (subPhase + fsub * subInverseRate);
    const double a = std::max (0.0, 1.0 - fsub * (1.0 / 1800.0));
    subFeedbackSmoothed += ((double) subFeedback * a * subLast - subFeedbackSmoothed) * (1.0 - subFeedbackCoefficient);
    // a multiplication, not a division: this sits in the feedback loop
    const double theta = wrapTurns (subFeedbackSmoothed * (1.0 / juce::MathConstants<double>::twoPi) + subPhase);
    subLast = juce::jlimit (0.1, 1.0, a) * sineOfTurns (theta);
    return (float) subLast;
}

void ReferenceVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const int end = startSample + numSamples;
    const int numChannels = outputBuffer.getNumChannels();
    auto* const* channels = outputBuffer.getArrayOfWritePointers();
    const double noiseHighPass =
        1.0
        / (1.0 + OscillatorStage::twoPi * juce::jlimit (20.0f, 20000.0f, noiseHighPassHz) / oscillatorStage.stageRate);
    oscillatorStage.highPassCoef = noiseHighPass;
    oscillatorStage.highPassGain = 1.0 - noiseHighPass;

    // Without a tuning master every ratio is 1: ask the library only while one is connected.
    const bool retuning = microtuningOn && MTS_HasMaster (mtsClient);
    const int mtsChannel = getCurrentlyPlayingNote().midiChannel - 1;
    const float newVibratoIncrement = juce::jlimit (0.1f, 500.0f, vibratoRateSetting) * vibratoIncrementPerHz;

    // Settings and ramps that no sample of this call can change, read once: a ramp not running now
    // doesn't start before the next setter call.
    const bool envelopeShapesWidth = envToWidth < -0.001f || envToWidth > 0.001f;
    const auto noiseEnvelope = noiseEnvelopeMode;
    const bool velocityRamping = velocityShift.isSmoothing();
    const bool oscGainRamping = oscGain.isSmoothing(), keyGainRamping = keyGain.isSmoothing();
    const float steadyOscGain = oscGain.getTargetValue(), steadyKeyGain = keyGain.getTargetValue();
    // No LFO, envelope on the width, glide, retuning, vibrato or velocity ramp: the pitch and the
    // oscillator's controls stay as they are through this call.
    const bool controlsFixed = ! lfoOn && ! envelopeShapesWidth && ! gliding && ! retuning && ! velocityRamping
                               && ! (vibratoDepthSetting > 0.0001f);
    const bool warpFixed = ! velocityRamping && ! warpMix.isRamping();
    const float fixedWarp = std::min (1.0f, warpMix.target + velocityShiftOf (warpRoute));
    // A sub switched off and faded to 0 stays there (the smoother's fixed point): not run at all.
    const bool subSilent = subGain == 0.0f && subGainSmoothed == 0.0f;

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
        const int vibratoIndex = (int) vibratoPhase;
        const float vibratoValue = vibratoTable[(size_t) vibratoIndex]
                                   + (vibratoTable[(size_t) vibratoIndex + 1] - vibratoTable[(size_t) vibratoIndex])
                                         * (vibratoPhase - (float) vibratoIndex);
        vibratoPhase += vibratoIncrement;
        if (vibratoPhase >= 2048.0f)
            vibratoPhase -= 2048.0f;
        if (vibratoStepsOdd)
            vibratoIncrement = newVibratoIncrement;
        vibratoStepsOdd = ! vibratoStepsOdd;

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
        if (! vibratoDepth.isRamping())
            vibratoDepth.setCurrentAndTarget (vibratoDepthSetting);
        float vib = 0.0f;
        if (vibratoDepthSetting > 0.0001f)
        {
            float d = vibratoDepth.target;
            if (vibratoDepth.isRamping())
            {
                const float r = vibratoDepth.getNextValue();
                d = r * r;
            }
            vib = vibratoValue * f0 * 0.1f * d;
        }
        const float f = (f0 + vib) * pitchBendRatio;

        // 7. warp (a settled ramp and a steady velocity shift give the amount set at the first sample)
        const float w = warpFixed ? fixedWarp : std::min (1.0f, warpMix.getNextValue() + velocityShiftOf (warpRoute));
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
            const float pulse = juce::jlimit (0.0f, 1.0f, (pulseMix + velocityShiftOf (pulseRoute)) * fMix);
            const float ratioArgument = depth2ToPitch ? pitchControl * fDepth2 : pitchControl;
            const float widthArgument = depth2ToPitch ? shapedWidth : fDepth2 * shapedWidth;
            const float m2 = velocityShiftOf (sweepRoute);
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

        if (oscFreq != lastKeyTrackFrequency)
        {
            lastKeyTrackFrequency = oscFreq;
            lastKeyTrackLevel = keyTrackLevel (oscFreq, keyTrackCorner, keyTrackGain, keyTrackSlope);
        }
        o *= lastKeyTrackLevel;

        // 18.-21. dry copy, gain, DC blocker, noise before the filters
        const float dry = o * dryGain;
        float x = o * (oscGainRamping ? oscGain.getNextValue() : steadyOscGain);
        dcInY = dcCoefficient * dcInY + x - dcInX1;
        dcInX1 = x;
        x = dcInY;

        const float amp = lfoFactor (lfoGainDepth, lfoValue) * e
                          * (keyGainRamping ? keyGain.getNextValue() : steadyKeyGain);
        if (noiseOn && ! noiseAfterFilters)
            x += nextNoiseSample (oscFreq) * amp * noiseGain;

        // 22. filter section
        if (filterMode != 0)
        {
            if (filterMode == 6)
            {
                x = mixPath (x, e, lfoValue, f, oscFreq);
            }
            else
            {
                float c, a, b;
                switch (filterMode)
                {
                    case 1:
                        c = (e * envToFilter + 1.0f) * oscFreq;
                        a = 0.74915355f * c;
                        b = 2.0f * c;
                        break;
                    case 2:
                        c = (2.0f * e * envToFilter + 1.0f) * oscFreq;
                        a = 0.6674199f * c;
                        b = 1.3348398f * c;
                        break;
                    case 3:
                        c = (4.0f * e * e * envToFilter + 1.0f) * oscFreq;
                        a = 0.74915355f * c;
                        b = 1.4983071f * c;
                        break;
                    case 4:
                        c = (2.0f * e * envToFilter + 1.0f) * oscFreq;
                        a = 0.5f * c;
                        b = 2.0f * c;
                        break;
                    default:
                        c = (2.0f * e * envToFilter + 1.0f) * oscFreq;
                        a = c;
                        b = 2.0f * c;
                        break;
                }
                setFilterCutoffs (lfoValue, a, b, 1.0f);
                x = (filterA.processSample (x) + filterB.processSample (x)) * 1.14f;
            }
            dcOutY = dcCoefficient * dcOutY + x - dcOutX1;
            dcOutX1 = x;
            x = dcOutY;
        }

        // 23.-24. level, noise after the filters
        x *= amp;
        if (noiseOn && noiseAfterFilters)
            x += nextNoiseSample (oscFreq) * amp * noiseGain;

        // 25. saturation, switched only where the signal falls through zero
        if (x <= 0.0f && previousPositive)
            saturatorActive = saturationOn;
        previousPositive = x > 0.0f;
        if (saturatorActive)
        {
            float y = (saturationDrive.getNextValue() + velocityShiftOf (saturationRoute)) * x;
            if (y < -1.0f)
                y = -0.855f;
            else if (y > 1.0f)
                y = 0.855f;
            else
            {
                const float y2 = y * y;
                y = y - 0.145f * y2 * y2 * y2 * y;
            }
            x = y - 0.5f * saturatorY2;
            saturatorY2 = saturatorY1;
            saturatorY1 = y;
        }

        // 26.-28. sub-oscillator, dry copy, output
        const float sub = subSilent ? 0.0f : nextSubSample (oscFreq, sustainRatio);
        x += (sub * subGainSmoothed + dry) * amp;

        rendered[(size_t) chunkFill] = 0.5f * x;
        if (++chunkFill == (int) rendered.size())
            addChunk();
    }
    addChunk();
}

void ReferenceVoice::finishNote() noexcept
{
    gliding = false;
    clearCurrentNote();
    stolen = false;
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
