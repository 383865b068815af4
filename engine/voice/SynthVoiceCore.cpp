/*
 * Turns settings into the coefficients, ramps and envelope steps of one synth voice, and starts,
 * moves and ends its notes. prepare comes first, because buffer sizes and per-sample steps depend
 * on the rate; it also invalidates remembered settings so that the next push recomputes them.
 * noteStarted and noteChangedLegato both run startNote, whose path depends on the gliding flag
 * they set. finishNote frees the voice and clears the stolen flag, which shortens the envelope
 * while it is set. beginCall collects values that hold for a stretch of rendering.
 */
#include "engine/voice/SynthVoiceCore.h"

#include "engine/dsp/DspMaths.h"
#include "engine/voice/KeyTrackCurve.h"
#include "engine/voice/VelocityRoutes.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Makes a nearly decayed state exactly zero, so that a recursive filter doesn't go on computing
// with ever smaller, possibly denormal numbers.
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
        // The first two periods run the filter in from 0, so that its start-up matters less; the
        // third is stored.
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
        // Scales the stored period to a peak of 1, so that the vibrato depth alone sets the swing.
        if (peak > 0.0)
            for (int i = 0; i < 2048; ++i)
                vibrato[(size_t) i] = (float) (vibrato[(size_t) i] / peak);
        // Repeats the first entry at the end, so that interpolating between entries i and i + 1
        // needs no wrap at 2047.
        vibrato[2048] = vibrato[0];

        // One sine period without such an extra entry: an index must be wrapped to 0..2047.
        for (int i = 0; i < 2048; ++i)
            mixSine[(size_t) i] = std::sin (twoPi * (float) i / 2048.0f);
    }

    std::array<float, 2049> vibrato {};
    std::array<float, 2048> mixSine {};
};

const VoiceTables& voiceTables()
{
    // A local static is built once even if threads race for it, and lives until the program ends,
    // so the pointers the voices keep into it stay valid.
    static const VoiceTables tables;
    return tables;
}
}   // namespace

//==============================================================================
SynthVoiceCore::SynthVoiceCore()
    : pitchTableA (sharedPitchRatioTable()), pitchTableBend (pitchTableA), mixSine (voiceTables().mixSine.data()),
      vibratoTable (voiceTables().vibrato.data())
{
    // A plain falling line until setKeyGain shapes it: key 0 gives 1, key 127 gives 0.
    for (int i = 0; i < 128; ++i)
        keyGainTable[(size_t) i] = 1.0f - (float) i / 127.0f;

    mixDelay.assign (4, 0.0f);   // sized for the rate in prepare
    warpMix.setCurrentAndTargetValue (0.0f);
    vibratoDepth.setCurrentAndTargetValue (0.0f);
    mixDelayRamp.setCurrentAndTargetValue (0.0f);
}

SynthVoiceCore::~SynthVoiceCore() = default;

// Allocates the mix delay buffer, so it must not run while the voice is rendering. Push the
// settings again afterwards, as several are stored as steps for the old rate.
void SynthVoiceCore::prepare (double newSampleRate, int blockSize, int numChannels)
{
    // A rate of zero or less becomes 48000, since the lines below divide by it.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    const auto fs = sampleRate;

    envelope.setSampleRate ((float) fs);
    // A full 0 to 1 change takes 20 ms: 960 samples at 48 kHz.
    envelope.gainStep = 1.0f / (0.02f * (float) fs);

    oscillator.setSampleRate ((float) fs);
    // Just below 1, so that the filter removes only the slowest drift: 0.997375 at 48 kHz.
    dcCoefficient = 1.0f - 126.0f / (float) fs;
    dcIn.y = dcIn.x1 = dcOut.y = dcOut.x1 = 0.0f;
    lfo.setSampleRate ((float) fs);
    dwpm.prepare ((float) fs, oversampling ? 4 : 1);
    subState.phase = subState.last = subState.feedback = 0.0;
    subInverseRate = 1.0 / std::max (16000.0, fs);
    // A one-pole coefficient for 4500 Hz: about 0.555 at 48 kHz.
    subFeedbackCoefficient = std::exp (-2.0 * juce::MathConstants<double>::pi * 4500.0 * subInverseRate);
    subGainSmoothing = 10.0f * juce::MathConstants<float>::pi / (float) fs;
    mixSineInverseRate = (float) subInverseRate;
    oscillatorStage.prepare ((float) fs);

    // The second argument is a ramp time in seconds, from 5 ms for the key gain to 50 ms for the
    // oscillator gain and mix depth.
    velocityShift.reset (fs, 0.008);
    keyGain.reset (fs, 0.005);
    filterShift.reset (fs, 0.01);
    saturationDrive.reset (fs, 0.01);
    oscGain.reset (fs, 0.05);
    mixDepthRamp.reset (fs, 0.05);
    warpMix.reset (fs, 0.04);
    vibratoDepth.reset (fs, 0.04);
    mixDelayRamp.reset (fs, 0.02);
    glideMs = -1;   // the next push recomputes the glide length for this rate

    const juce::dsp::ProcessSpec spec { fs, (juce::uint32) juce::jmax (1, blockSize),
                                        (juce::uint32) juce::jmax (1, numChannels) };
    filterA.prepare (spec);
    filterB.prepare (spec);
    filterA.stateClamp = filterB.stateClamp = 6.4f;

    // Table entries to advance per sample for each hertz: at 48 kHz a 5 Hz vibrato moves about
    // 0.213 entries a sample.
    vibratoIncrementPerHz = 2048.0f / (float) fs;
    // Four seconds plus two samples: 192002 at 48 kHz. setMixModulation limits the delay to the
    // size less 2, so the longest is exactly four seconds. The buffer is all zeros now, which is
    // why the fill count can restart at 0.
    mixDelay.assign ((size_t) std::max (4, roundEven (4.0 * fs) + 2), 0.0f);
    mixWritePosition = mixReadPosition = mixFillCount = 0;
    mixDelayMs = -1.0f;   // likewise the mix delay and its rise time

    for (int i = 0; i < 128; ++i)
        keyGainTable[(size_t) i] = 1.0f - (float) i / 127.0f;
    keyGainKey = keyGainAtKey = -1.0f;   // the next push rebuilds the table from its settings
}

// Call after the settings are pushed: it ends the ramps at the targets they have then, so that a
// voice doesn't begin with a sweep from old values.
void SynthVoiceCore::startSettingsAtTargets() noexcept
{
    oscGain.setCurrentAndTargetValue (oscGain.getTargetValue());
    filterShift.setCurrentAndTargetValue (filterShift.getTargetValue());
    saturationDrive.setCurrentAndTargetValue (saturationDrive.getTargetValue());
    mixDepthRamp.setCurrentAndTargetValue (mixDepthRamp.getTargetValue());
    // Takes mixDelayTarget rather than the ramp's own target, because setMixModulation stores the
    // new delay only there.
    mixDelayRamp.setCurrentAndTargetValue (mixDelayTarget);
    subState.gainSmoothed = subGain;
    // Copied out, changed and handed back, so that the other parts of the oscillator's state stay
    // as they are.
    auto state = oscillator.getState();
    state.shapeSmoothed = juce::jlimit (0.0f, 1.0f, width * width);   // the shape without envelope or LFO
    oscillator.setState (state);
}

//==============================================================================
void SynthVoiceCore::setMixModulation (float fmDepthSemis, float newFmEnvDepth, float newMixDepth, float newMixRatio,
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
        // The delay in samples: 500 ms at 48 kHz is 24000. A negative time counts as 0, and the
        // upper limit keeps the delay inside the buffer.
        mixDelayTarget = std::min ((float) mixDelay.size() - 2.0f, std::max (0.0f, mixDelayMs) * 0.001f * fs);
        // Reaches 1 after one delay time, 1/24000 a sample in that example. The 1 ms minimum
        // prevents a division by zero at delay 0.
        mixRiseStep = 1.0f / (std::max (1.0f, mixDelayMs) * 0.001f * fs);
    }
    mixDecayMs = newMixDecayMs;
    mixFallStep = 1.0f / (std::max (1.0f, newMixDecayMs) * 0.001f * fs);
}

// Runs on new settings and at note start and stop, so that a change of the stolen flag takes
// effect. With a sustain of 0 and 5 ms for both decay and release, a stolen voice fades out from
// either stage.
void SynthVoiceCore::applyEnvelopeTimes() noexcept
{
    // A stolen voice keeps its 5 ms fade whatever the block's settings say.
    if (stolen)
        envelope.setParameters (attackTime, 0.005f, 0.0f, 0.005f);
    else
        envelope.setParameters (attackTime, decayTime, sustainLevel, releaseTime);
}

void SynthVoiceCore::setEnvelope (float attackSeconds, float decaySeconds, float newSustain, float releaseSeconds,
                                  float newVelocitySensitivity, bool newMonoRetrigger) noexcept
{
    attackTime = attackSeconds;
    decayTime = decaySeconds;
    // A sustain below a thousandth counts as silence.
    sustainLevel = newSustain < 0.001f ? 0.0f : newSustain;
    releaseTime = releaseSeconds;
    velocitySensitivity = newVelocitySensitivity;
    monoRetrigger = newMonoRetrigger;
    applyEnvelopeTimes();
}

void SynthVoiceCore::setFilterMode (FilterMode mode) noexcept
{
    filterMode = mode;
    // band-pass pairs, a low-pass pair an octave apart, or the blender's low-pass and all-pass
    filterA.type = mode == FilterMode::lowPassOctave || isBlender (mode) ? TptFilter::lowPass : TptFilter::bandPass;
    filterB.type = mode == FilterMode::lowPassOctave ? TptFilter::lowPass
                   : isBlender (mode)                ? TptFilter::allPass
                                                     : TptFilter::bandPass;
}

void SynthVoiceCore::setTone (float newOscGain, float filterModeValue, float resonanceValue, float saturationValue,
                              float dryMix) noexcept
{
    oscGain.setTargetValue (newOscGain);
    // The value moves in quarter steps, which floats hold exactly, so truncation picks the right
    // mode: 1.25 gives 5, lowPassOctave.
    setFilterMode ((FilterMode) juce::jlimit (0, 6, (int) (filterModeValue * 4.0f)));
    // From about 0.707 at value 0 to about 7.07 at value 1, rising faster toward the top.
    resonance = (6.0f * resonanceValue * resonanceValue + 3.0f * resonanceValue + 1.0f)
                / juce::MathConstants<float>::sqrt2;
    saturationOn = saturationValue > 0.0f;
    saturationDrive.setTargetValue (saturationValue + 1.9f);
    dryGain = dryMix * dryMix;
}

void SynthVoiceCore::setOscillator (float ratioMode, float newWidth, float newPitchControl, float sweepStart,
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
    // The coefficient fits the oscillator's rate at this moment, so a rate change needs another
    // call.
    oscillator.setSweepRate (pulseTimeCoefficient (sweepTime, oscillator.getSampleRate()));
    oscillator.setSyncSum (syncSum);
}

void SynthVoiceCore::setLfoDepths (float waveValue, float pitchDepth, float depth2, float newMixDepth, float gainDepth,
                                   float shiftDepth) noexcept
{
    lfoOn = lfo.setWaveform ((int) (waveValue * 4.0f));
    // Without a waveform the depths go to 0, so no earlier modulation amount stays in force. They
    // come back with the next call that selects one.
    if (! lfoOn)
    {
        lfoPitchDepth = lfoDepth2 = lfoMixDepth = lfoGainDepth = lfoShiftDepth = 0.0f;
        return;
    }
    // The cube gives fine control at small depths: 0.5 becomes 0.025 out of a maximum of 0.2.
    lfoPitchDepth = 0.2f * pitchDepth * pitchDepth * pitchDepth;
    lfoDepth2 = depth2 * depth2;
    lfoMixDepth = newMixDepth * newMixDepth;
    lfoGainDepth = gainDepth * gainDepth;
    lfoShiftDepth = 36.0f * shiftDepth;
}

void SynthVoiceCore::setEnvelopeShape (float curveValue, float depth2Target, float newEnvToWidth) noexcept
{
    envelope.setCurve (curveValue);
    depth2ToPitch = depth2Target >= 0.5f;
    envToWidth = newEnvToWidth;
}

void SynthVoiceCore::setOversampling (bool on) noexcept
{
    if (on == oversampling)
        return;
    // prepare reads this flag too, so the factor of 4 or 1 survives a later rate change.
    oversampling = on;
    oscillator.setOversampling (on);
    dwpm.prepare ((float) sampleRate, on ? 4 : 1);
}

void SynthVoiceCore::setBeating (float hz) noexcept { oscillator.setBeatingHz (hz); }

void SynthVoiceCore::setKeyGain (float keyNumber, float gainAtKey) noexcept
{
    if (keyNumber == keyGainKey && gainAtKey == keyGainAtKey)
        return;   // the table already holds these values
    keyGainKey = keyNumber;
    keyGainAtKey = gainAtKey;
    const float k = keyNumber;
    const int kneeKey = (int) k;
    for (int i = 0; i < 128; ++i)
    {
        // Falls from 1 toward the knee key but not below gainAtKey, then stays there. With k = 60
        // and gainAtKey = 0.5, key 15 gives 0.75 and keys from 30 up give 0.5. Dividing by k can't
        // meet zero: i < kneeKey holds only when k is at least 1.
        const float g = i < kneeKey ? std::max (1.0f - (float) i / k, gainAtKey) : gainAtKey;
        // The falling line of the default table still applies: key 30 in that example ends at
        // 0.764 x 0.5, about 0.382.
        keyGainTable[(size_t) i] = (1.0f - (float) i / 127.0f) * g;
    }
}

void SynthVoiceCore::setPulseAndWarp (float pulse, float warpMixTarget, float newVelocityShift) noexcept
{
    pulseMix = pulse * pulse;
    warpMix.setTargetUnlessClose (warpMixTarget);
    velocityShiftAmount = newVelocityShift;
}

void SynthVoiceCore::setWarpTiming (float warpBeginValue, float warpTimeMs) noexcept
{
    // startNote builds the ramp from these two, so they must be set before the note they are meant
    // for.
    warpBegin = warpBeginValue;
    warpTime = warpTimeMs / 1000.0f;
}

void SynthVoiceCore::setFilterShift (float semitones) noexcept
{
    if (semitones == filterShiftSemis)
        return;
    filterShiftSemis = semitones;
    // Semitones to a frequency ratio: 12 gives 2, -12 gives 0.5. The early return above spares the
    // exponential when nothing changed.
    filterShift.setTargetValue (std::exp2 (semitones / 12.0f));
}

void SynthVoiceCore::setEnvToFilter (float amount) noexcept { envToFilter = amount; }

void SynthVoiceCore::setNoise (bool on, float level, float envelopeValue, float highPassValue,
                               bool afterFilters) noexcept
{
    noiseOn = on;
    noiseLevel = level;
    // 312.5 Hz at value 0 up to 15000 Hz at 1: the curve of noiseHighPassText times 1.25.
    noiseHighPassHz = (highPassValue * highPassValue * highPassValue * 11750.0f + 250.0f) * 1.25f;
    noiseAfterFilters = afterFilters;

    const float samplesPerMs = 0.001f * (float) sampleRate;
    // One value carries both directions, split as in noiseEnvelopeText with a half width of 0.005.
    // Up to 0.495 the noise rises from 0: 0.25 gives 1020 ms, or 48960 samples at 48 kHz.
    if (envelopeValue <= 0.495f)
    {
        noiseEnvelopeMode = NoiseEnvelope::attack;
        noiseAttackStep = 1.0f / std::max (1.0f, (std::floor (envelopeValue * 4000.0f) + 20.0f) * samplesPerMs);
        noiseStartLevel = 0.0f;
    }
    else if (envelopeValue >= 0.505f)
    {
        // From 0.505 up the noise starts full and decays. At least one sample is used, so the step
        // can't exceed 1.
        noiseEnvelopeMode = NoiseEnvelope::decay;
        noiseDecayStep = 1.0f
                         / std::max (1.0f, (std::floor ((envelopeValue - 0.495f) * 4000.0f) - 20.0f) * samplesPerMs);
        noiseStartLevel = 1.0f;
    }
    else
    {
        // In the narrow middle zone the noise has no envelope and starts at full level.
        noiseEnvelopeMode = NoiseEnvelope::none;
        noiseStartLevel = 1.0f;
    }
}

void SynthVoiceCore::setGlideTime (float ms) noexcept
{
    const int rounded = roundEven (ms);
    if (rounded == glideMs)
        return;
    glideMs = rounded;
    // The glide length in samples: 100 ms at 48 kHz is 4800. It is set again only when the rounded
    // time changes, or after prepare has put -1 in glideMs.
    glideNote.reset ((int) std::floor (glideMs * 0.001 * sampleRate));
}

void SynthVoiceCore::setPitchBendRange (float semitones) noexcept { pitchBendRange = semitones; }

void SynthVoiceCore::setMasterTuning (float a4Hz) noexcept { masterRatio = a4Hz / 440.0f; }

void SynthVoiceCore::setSub (float mix, float strain, float oneOctaveValue) noexcept
{
    subGain = mix * mix;
    // Here strain acts as a switch: any amount above 0 selects the strong feedback.
    subFeedback = strain > 0.0f ? 0.995f : 0.1f;
    subOneOctave = oneOctaveValue >= 0.5f;
}

void SynthVoiceCore::setVibrato (float depth, float rateHz, float attackMs) noexcept
{
    vibratoDepthSetting = depth * depth;
    vibratoRateSetting = rateHz;
    // The added millisecond keeps the attack above zero even for a setting of 0.
    vibratoAttack = (attackMs + 1.0f) * 0.001f;
}

void SynthVoiceCore::setKeyTracking (float cornerHz, float gain, float slope) noexcept
{
    // The level is kept for the last frequency it was worked out for: new settings must work it out
    // again, or a held note would keep the old level for as long as its pitch stays put.
    if (cornerHz != keyTrackCorner || gain != keyTrackGain || slope != keyTrackSlope)
        keyTrackNear.at = -1.0f;
    keyTrackCorner = cornerHz;
    keyTrackGain = gain;
    keyTrackSlope = slope;
}

void SynthVoiceCore::setDwpm (float newPitchControl, float newWidth, float pulse, float envDepth,
                              bool selected) noexcept
{
    dwpmHarmonics = newPitchControl * 8.0f;
    dwpmWidth = newWidth;
    dwpmMix = pulse * 0.45f;
    dwpmEnvDepth = envDepth;
    dwpmSelected = selected;
}

void SynthVoiceCore::setLfoSlope (float slopeValue) noexcept
{
    // The slope is set relative to the LFO's frequency, so that frequency must be set first; at 0
    // the old slope stays.
    if (lfo.getFrequency() > 0.0f)
        lfo.slewLimiter.setSlope (slopeValue * 0.186f + 0.01f, lfo.getFrequency());
}

void SynthVoiceCore::setTuningSource (bool newMicrotuningOn, juce::uint8 scaleRoot, const MTSClient* client) noexcept
{
    microtuningOn = newMicrotuningOn;
    scaleRootByte = scaleRoot;
    // The pointer is kept and used in beginCall, so the client must outlive its use here.
    mtsClient = client;
}

SynthVoiceCore::CallSettings SynthVoiceCore::beginCall() noexcept
{
    // A one-pole coefficient for the noise high-pass, with the corner held to 20..20000 Hz. At
    // 2148 Hz and a stage rate of 48000 it is about 0.78, which leaves 0.22 for the gain.
    const double noiseHighPass =
        1.0
        / (1.0 + OscillatorStage::twoPi * juce::jlimit (20.0f, 20000.0f, noiseHighPassHz) / oscillatorStage.stageRate);
    oscillatorStage.highPassCoef = noiseHighPass;
    oscillatorStage.highPassGain = 1.0 - noiseHighPass;

    CallSettings call;
    // Without a tuning master every ratio is 1: ask the library only while one is connected.
    call.retuning = microtuningOn && MTS_HasMaster (mtsClient);
    // JUCE numbers MIDI channels from 1, the tuning library from 0.
    call.mtsChannel = getCurrentlyPlayingNote().midiChannel - 1;
    call.vibratoIncrement = juce::jlimit (0.1f, 500.0f, vibratoRateSetting) * vibratoIncrementPerHz;
    call.velocityRamping = velocityShift.isSmoothing();
    call.oscGainRamping = oscGain.isSmoothing();
    call.keyGainRamping = keyGain.isSmoothing();
    call.steadyOscGain = oscGain.getTargetValue();
    call.steadyKeyGain = keyGain.getTargetValue();
    // fixedWarp below is a sum of two ramped values, so it can stand in for the whole call only
    // when neither is still moving.
    call.warpFixed = ! call.velocityRamping && ! warpMix.isSmoothing();
    call.fixedWarp = std::min (1.0f, warpMix.target + velocityShiftOf (ParameterRow::wr1));
    // Both must be zero: after the sub is turned off, the smoothed gain still has to fade out.
    call.subSilent = subGain == 0.0f && subState.gainSmoothed == 0.0f;
    return call;
}

void SynthVoiceCore::setPitchWheel (int value) noexcept
{
    // The centre is treated apart because the scaling misses zero there by about 0.00006, which
    // would leave an unbent note slightly off pitch. The ends, 0 and 16383, give almost exactly -1
    // and 1 times the range.
    pitchBendRatio = value == 8192 ? 1.0f
                                   : lookupPitchRatio (pitchTableBend,
                                                       ((float) value * 1.2208e-4f - 1.0000204f) * pitchBendRange);
}

float SynthVoiceCore::keyTrackLevel (float f, float corner, float gain, float slope) noexcept
{
    return keyTrackCurveLevel (f, corner, gain, slope);
}

//==============================================================================
void SynthVoiceCore::noteStarted()
{
    gliding = false;   // a started voice never glides: only a move does
    // Comes before startNote, so that its envelope.noteOn already runs with the times that fit
    // this note.
    applyEnvelopeTimes();
    startNote();
}

void SynthVoiceCore::noteChangedLegato()
{
    // Only a mono voice slides to the new note; otherwise startNote begins it afresh, with
    // envelope and phases restarted.
    gliding = mono;
    startNote();
}

void SynthVoiceCore::noteStopped (bool allowTailOff)
{
    applyEnvelopeTimes();
    // Tested before sustained, so that a held pedal can't keep a stolen voice from fading out.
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

void SynthVoiceCore::clearMixDelay() noexcept
{
    // Only what was written since the last clear: a full clear of four seconds per note is too dear.
    const int n = (int) mixDelay.size();
    // The used slots lie just after the write position, so this relies on writing that steps
    // downward through the buffer. With position 10 and a count of 3 it clears slots 11, 12 and
    // 13.
    for (int k = 1; k <= mixFillCount; ++k)
        mixDelay[(size_t) ((mixWritePosition + k) % n)] = 0.0f;
    mixFillCount = 0;
}

// Expects gliding to be decided already. The pitch values up to mtsNote are set on both paths; a
// glide then leaves early and keeps phases, noise, warp and vibrato running, while a fresh note
// restarts them.
void SynthVoiceCore::startNote()
{
    const auto note = getCurrentlyPlayingNote();
    if (! note.isValid())
        return;

    const int n = note.initialNote;
    noteNumber = (float) n;
    frequency = noteToHz ((float) n);
    // Keys above 60 get quieter in proportion: key 120 plays at half gain.
    noteGain = n > 60 ? 60.0f / (float) n : 1.0f;
    mtsNote = (n + scaleRootByte) & 0xff;

    const float v = (float) note.noteOnVelocity.as14BitInt() / 16383.0f;
    // Sensitivity blends between full level and the played velocity: 0 ignores the velocity, 1
    // uses it alone.
    const float x = velocitySensitivity * v + 1.0f - velocitySensitivity;
    // The square root lifts soft notes: x = 0.25 gives 64 + 4 = 68. The lowest index is 4, and the
    // cap holds x = 1, which would give 132, at 127.
    const int velocityIndex = std::min (127, (int) (std::sqrt (x) * 128.0f + 0.5f) + 4);

    if (gliding)
    {
        glideNote.setTargetValue ((float) n);
        // A moved note normally keeps its envelope. In the release stage it must restart, or the
        // new note would die away with the old one.
        if ((mono && monoRetrigger) || envelope.getStage() == AdsrEnvelope::Stage::release)
        {
            envelope.noteOn (velocityIndex);
            lfo.restart();
        }
        return;
    }

    glideNote.setCurrentAndTargetValue ((float) n);
    keyGain.setTargetValue (keyGainTable[(size_t) n]);
    // Squared, so half velocity brings a quarter of the shift.
    velocityShift.setTargetValue (v * v * velocityShiftAmount);
    envelope.noteOn (velocityIndex);
    lfo.restart();
    oscillator.resetPhases();
    // Needs the frequency set above for this note.
    dwpm.reset (0.0f, frequency);
    noiseEnvelopeLevel = noiseStartLevel;
    mixSinePhase = 0.0f;
    clearMixDelay();
    blipState = BlipState::rising;
    blipLevel = 0.0f;
    onset = 0.0f;
    onsetDone = false;

    // At least one sample, because the step below divides by it. Half a second at 48 kHz is 24000
    // samples.
    const int warpSamples = std::max (1, (int) std::floor (warpTime * sampleRate));
    // Builds the ramp by hand, from the begin value to the target at this moment; a move from 1 to
    // 0 over 24000 samples steps by -1/24000.
    warpMix.current = warpBegin;
    warpMix.rampSamples = warpMix.countdown = warpSamples;
    warpMix.step = (warpMix.target - warpBegin) / (float) warpSamples;

    // The vibrato depth rises from 0 over the attack on every note, not only when its setting changed.
    const int vibratoSamples = std::max (1, (int) std::floor (vibratoAttack * sampleRate));
    vibratoDepth.current = 0.0f;
    // setVibrato only stores the depth, so a change reaches this ramp here.
    vibratoDepth.target = vibratoDepthSetting;
    vibratoDepth.rampSamples = vibratoDepth.countdown = vibratoSamples;
    vibratoDepth.step = vibratoDepthSetting / (float) vibratoSamples;
}

void SynthVoiceCore::finishNote() noexcept
{
    gliding = false;
    clearCurrentNote();
    // Cleared so that the next applyEnvelopeTimes gives the user's times again instead of the 5 ms
    // fade.
    stolen = false;
    quietStatesToZero();
}

// Clears only what has practically died away. Larger filter, sub and DC blocker values stay, so an
// abrupt end doesn't force them to zero.
void SynthVoiceCore::quietStatesToZero() noexcept
{
    filterA.snapToZero();
    filterB.snapToZero();
    if (std::abs (subState.phase) <= 1.0e-8)
        subState.phase = 0.0;
    if (std::abs (subState.last) <= 1.0e-8)
        subState.last = 0.0;
    if (std::abs (subState.feedback) <= 1.0e-8)
        subState.feedback = 0.0;
    dcIn.y = snapped (dcIn.y);
    dcOut.y = snapped (dcOut.y);
    saturatorState.y1 = snapped (saturatorState.y1);
    saturatorState.y2 = snapped (saturatorState.y2);
}
