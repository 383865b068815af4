#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/dsp/TptFilter.h"
#include "engine/modulation/AdsrEnvelope.h"
#include "engine/modulation/LFO.h"
#include "engine/oscillators/CzOscillator.h"
#include "engine/oscillators/DwpmOscillator.h"
#include "engine/oscillators/OscillatorStage.h"
#include "engine/oscillators/PitchRatioTable.h"
#include "engine/voice/FilterMode.h"
#include "engine/voice/SynthesiserVoice.h"
#include "engine/voice/VelocityRoutes.h"
#include "engine/voice/VoiceStates.h"
#include "platform/MtsEsp.h"

#include <array>
#include <cmath>
#include <vector>

/*  One note of the instrument. Per sample, in this order:

        vibrato, glide and MTS-ESP retuning -> pitch (times master tuning and the pitch wheel)
        LFO -> width, pitch control, pulse, pitch sweep, filter shift and gain
        phase-distortion (or DWPM) oscillator -> key-tracking level -> dry copy
        -> gain -> DC blocker -> [noise] -> filter section (seven modes; "CZ PD Blender" blends a
           low-pass and an all-pass by a delayed, tempo-synced sine) -> DC blocker
        -> x envelope, key level, LFO gain -> [noise] -> saturation
        + sine sub-oscillator and dry copy (x envelope) -> 0.5 x into every output channel

    The processor pushes every setting once per block before rendering (the setters, in their calling
    order); the synthesiser starts, moves, stops and renders the voice. Nothing allocates after prepare.
    Audio thread only, except prepare (while no block runs).

    This class is all of the voice but its render: the settings and what is derived from them, the
    note's start, move and stop, and the DSP objects with their states. SynthVoiceMPE renders it,
    several voices at once in SIMD lanes; the tests' ReferenceVoice renders it one sample after another.
    A render calls finishNote where the envelope has ended. */
class SynthVoiceCore : public ginNot::SynthesiserVoice
{
public:
    SynthVoiceCore();
    ~SynthVoiceCore() override;

    void noteStarted() override;
    void noteStopped (bool allowTailOff) override;
    void notePressureChanged() override {}
    void notePitchbendChanged() override {}
    void noteTimbreChanged() override {}
    void noteKeyStateChanged() override {}
    void renderNextBlock (juce::AudioBuffer<double>&, int, int) override {}
    using ginNot::SynthesiserVoice::renderNextBlock;
    void noteChangedLegato() override;

    /** Sizes everything for a sample rate; the only call that allocates. */
    void prepare (double sampleRate, int blockSize, int numChannels);

    /** After prepare and a first push of the settings: whatever follows a setting through a ramp or a
        smoother (the gain, the filter shift, the drive, the mix depth and delay, the sub's gain, the
        shape) stands at its target, so that the first note sounds as any later one. */
    void startSettingsAtTargets() noexcept;

    //==============================================================================
    // Settings, pushed by the processor once per block in this order (plain parameter values).
    void setMixModulation (float fmDepthSemis, float fmEnvDepth, float mixDepth, float mixRatio, float mixDelayMs,
                           float mixDecayMs) noexcept;
    void setEnvelope (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds,
                      float velocitySensitivity, bool monoRetrigger) noexcept;
    void setTone (float oscGain, float filterModeValue, float resonanceValue, float saturationValue,
                  float dryMix) noexcept;
    void setOscillator (float ratioMode, float width, float pitchControl, float sweepStart, float sweepSustain,
                        float sweepTime, bool syncSum) noexcept;
    void setLfoDepths (float waveValue, float pitchDepth, float depth2, float mixDepth, float gainDepth,
                       float shiftDepth) noexcept;
    void setEnvelopeShape (float curveValue, float depth2Target, float envToWidth) noexcept;
    void setOversampling (bool on) noexcept;
    void setBeating (float hz) noexcept;
    void setKeyGain (float keyNumber, float gainAtKey) noexcept;
    void setPulseAndWarp (float pulse, float warpMixTarget, float velocityShift) noexcept;
    void setWarpTiming (float warpBeginValue, float warpTimeMs) noexcept;
    void setFilterShift (float semitones) noexcept;
    void setEnvToFilter (float amount) noexcept;
    void setNoise (bool on, float level, float envelopeValue, float highPassValue, bool afterFilters) noexcept;
    void setGlideTime (float ms) noexcept;
    void setPitchBendRange (float semitones) noexcept;
    void setMasterTuning (float a4Hz) noexcept;
    void setSub (float mix, float strain, float oneOctaveValue) noexcept;
    void setVibrato (float depth, float rateHz, float attackMs) noexcept;
    void setKeyTracking (float cornerHz, float gain, float slope) noexcept;
    void setDwpm (float pitchControl, float width, float pulse, float envDepth, bool selected) noexcept;
    void setLfoSlope (float slopeValue) noexcept;
    void setTuningSource (bool microtuningOn, juce::uint8 scaleRoot, const MTSClient* client) noexcept;

    /** 14-bit wheel value; 8192 gives a ratio of exactly 1. */
    void setPitchWheel (int value) noexcept;
    void setLfoFrequency (float hz) noexcept { lfo.setFrequency (hz); }
    /** The random LFO shape draws from generator (which must outlive the voice). */
    void useRandomGenerator (Rand15& generator) noexcept { lfo.useRandomGenerator (generator); }
    float getLfoFrequency() const noexcept { return lfo.getFrequency(); }

    /** Set by the processor: mono play (voice count 1) and the sustain pedal. */
    bool mono = false;
    bool sustained = false;

    float getPitchBendRatio() const noexcept { return pitchBendRatio; }

    /** Output level of a note at frequency f through the key-tracking curve (0.25 .. 1). */
    static float keyTrackLevel (float f, float corner, float gain, float slope) noexcept;

protected:
    enum class BlipState
    {
        rising,
        falling,
        silent
    };

    static float noteToHz (float note) noexcept { return 440.0f * std::exp2 ((note - 69.0f) / 12.0f); }

    /** What no sample of a render call can change, read once at its start: a ramp not running now
        doesn't start before the next setter call. */
    struct CallSettings
    {
        bool retuning = false;   // a tuning master is connected and the microtuner is on
        int mtsChannel = 0;
        float vibratoIncrement = 0.0f;
        bool velocityRamping = false, oscGainRamping = false, keyGainRamping = false;
        float steadyOscGain = 0.0f, steadyKeyGain = 0.0f;
        bool warpFixed = false;
        float fixedWarp = 0.0f;
        bool subSilent = true;   // switched off and faded to 0: the smoother's fixed point
    };
    /** Starts a render call (either render): the noise high-pass for the present rate, and the
        call's settings. */
    CallSettings beginCall() noexcept;

    void startNote();
    void applyEnvelopeTimes() noexcept;
    void setFilterMode (FilterMode mode) noexcept;
    /** The filters' cutoffs and Q from the centre frequencies A and B (each one step of its smoother). */
    void setFilterCutoffs (float lfoValue, float cutoffA, float cutoffB, float ratio) noexcept;
    /** The "CZ PD Blender" path, on the voice's own filters. */
    float mixPath (float x, float e, float lfoValue, float f, float oscFreq) noexcept;
    float nextNoiseSample (float oscFreq) noexcept;
    /** tan (t) for the noise band-pass, a rational approximation good below the Nyquist limit. */
    static double tanApproximation (double t) noexcept
    {
        const double t2 = t * t;
        return ((0.13333333333333333 * t2 + 0.3333333333333333) * t2 + 1.0) * t
               / ((0.06666666666666667 * t2 + 0.6666666666666666) * t2 + 1.0);
    }
    void clearMixDelay() noexcept;
    float lfoFactor (float depth, float lfoValue) const noexcept
    {
        return lfoOn ? (0.5f * lfoValue + 0.5f) * depth + 1.0f - depth : 1.0f;
    }
    /** The velocity shift's share of a parameter row (VelocityRoutes.h) at the present sample. */
    float velocityShiftOf (int row) const noexcept;
    /** The note's end: the voice is free, and its state values too small to hear are 0. */
    void finishNote() noexcept;
    void quietStatesToZero() noexcept;

    //==============================================================================
    AdsrEnvelope envelope;
    TptFilter filterA, filterB;
    const float* pitchTableA;   // pitch ratios for the filter shift and the mix FM
    const float* pitchTableBend;   // ... and for the pitch wheel (one shared, read-only table)
    OscillatorStage oscillatorStage;
    DwpmOscillator dwpm;
    CzOscillator oscillator;
    const float* mixSine;   // 2048 points of one sine cycle
    std::vector<float> mixDelay;
    int mixWritePosition = 0, mixReadPosition = 0, mixFillCount = 0;
    LFO lfo { 44100.0f };
    bool lfoOn = false;
    const float* vibratoTable;   // 2049 points: one cycle and a closing point
    VibratoState vibratoState;
    SubOscillatorState subState;
    double subInverseRate = 1.0 / 48000.0, subFeedbackCoefficient = 0.0;
    float subGainSmoothing = 0.0f, mixSineInverseRate = 1.0f / 48000.0f;
    float lastSweepStart = 0.5f, lastSweepSustain = 0.5f;
    DcBlockerState dcIn, dcOut;   // before and after the filters
    float dcCoefficient = 1.0f - 126.0f / 48000.0f;
    std::array<float, 128> keyGainTable {};
    float keyGainKey = -1.0f, keyGainAtKey = -1.0f;   // the settings keyGainTable was built from
    float vibratoIncrementPerHz = 2048.0f / 48000.0f;

    LinearRamp glideNote, velocityShift, keyGain;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> filterShift { 1.0f };
    LinearRamp oscGain { 0.5f }, mixDepthRamp;
    LinearRamp saturationDrive { 1.9f };   // stepped on the samples it saturates
    LinearRamp warpMix, vibratoDepth, mixDelayRamp;

    // note state
    double sampleRate = 48000.0;
    float frequency = 440.0f;
    float noteNumber = 60.0f;
    float noteGain = 1.0f;
    bool gliding = false;
    float pitchBendRatio = 1.0f;
    int mtsNote = 60;
    const MTSClient* mtsClient = nullptr;

    // settings
    float fmDepth = 12.0f, fmEnvDepth = 0.0f, mixDepth = 0.0f, mixRatio = 1.0f, mixDelayMs = -1.0f,
          mixDecayMs = 4000.0f;
    float mixDelayTarget = 0.0f, mixRiseStep = 1.0f, mixFallStep = 1.0f;
    float attackTime = 0.01f, decayTime = 0.5f, sustainLevel = 0.5f, releaseTime = 0.1f;
    float velocitySensitivity = 0.0f;
    bool monoRetrigger = false;
    FilterMode filterMode = FilterMode::off;
    float resonance = 1.0f;
    bool saturationOn = false;
    float dryGain = 0.0f;
    float width = 0.304f, pitchControl = 0.5f, sweepStartValue = 0.5f, sweepSustainValue = 0.5f;
    float lfoPitchDepth = 0.0f, lfoDepth2 = 0.0f, lfoMixDepth = 0.0f, lfoGainDepth = 0.0f, lfoShiftDepth = 0.0f;
    bool depth2ToPitch = false;
    float envToWidth = 0.0f;
    bool oversampling = false;
    float pulseMix = 0.0f, velocityShiftAmount = 0.0f;
    float warpBegin = 0.0f, warpTime = 0.01f;
    float filterShiftSemis = 0.0f, envToFilter = 0.0f;
    bool noiseOn = false, noiseAfterFilters = true;
    float noiseLevel = 0.001f, noiseHighPassHz = 250.0f;
    enum class NoiseEnvelope
    {
        none,
        attack,
        decay
    } noiseEnvelopeMode = NoiseEnvelope::none;
    float noiseAttackStep = 1.0f, noiseDecayStep = 1.0f, noiseStartLevel = 1.0f, noiseEnvelopeLevel = 1.0f;
    int glideMs = -1;
    float pitchBendRange = 5.0f;
    float masterRatio = 1.0f;
    float subGain = 0.0f, subFeedback = 0.1f;
    bool subOneOctave = true;
    float vibratoDepthSetting = 0.0f, vibratoRateSetting = 20.0f, vibratoAttack = 0.001f;
    float keyTrackCorner = 200.0f, keyTrackGain = 0.9f, keyTrackSlope = 0.25f;
    // the key level as last worked out, at a frequency (none yet; new key-tracking settings clear it)
    QuadraticNear keyTrackNear { -1.0f, 1.0f, 0.0f, 0.0f };
    float dwpmHarmonics = 4.0f, dwpmWidth = 0.304f, dwpmMix = 0.0f, dwpmEnvDepth = 0.0f;
    bool dwpmSelected = false;
    bool microtuningOn = false;
    juce::uint8 scaleRootByte = 0;

    // per-note states of the mix path and the saturator
    BlipState blipState = BlipState::rising;
    float blipLevel = 0.0f, onset = 0.0f;
    bool onsetDone = false;
    float mixSinePhase = 0.0f;
    int mixDelayWhole = 0;
    float mixDelayFraction = 0.0f;
    SaturatorState saturatorState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoiceCore)
};

//==============================================================================
// Per sample, from either render: defined here so that the renders inline them.
inline float SynthVoiceCore::velocityShiftOf (int row) const noexcept
{
    return velocityRouteAmount (row) * velocityShift.getCurrentValue();
}

inline void SynthVoiceCore::setFilterCutoffs (float lfoValue, float cutoffA, float cutoffB, float ratio) noexcept
{
    const float q = 2.0f * resonance + velocityShiftOf (ParameterRow::qafilter1);
    const float shift = (filterShiftSemis > 0.0f ? -1.0f : 1.0f) * lfoValue * lfoShiftDepth;
    const float s = shift == 0.0f ? 1.0f : lookupPitchRatio (pitchTableA, shift);
    const float m = filterShift.getNextValue() * s * ratio;
    filterA.setCutoff (cutoffA * m, isBlender (filterMode) ? q * 0.5f : q);
    filterB.setCutoff (cutoffB * m, q);
}

inline float SynthVoiceCore::nextNoiseSample (float oscFreq) noexcept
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

inline float SynthVoiceCore::mixPath (float x, float e, float lfoValue, float f, float oscFreq) noexcept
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
    if (! mixDelayRamp.isSmoothing())
        mixDelayRamp.setTargetUnlessClose (mixDelayTarget);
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
