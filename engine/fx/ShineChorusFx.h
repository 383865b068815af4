#pragma once

#include "engine/dsp/OctavePitchShifter.h"
#include "engine/dsp/PowerOfTwoRingBuffer.h"
#include "engine/modulation/LFO.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <limits>
#include <memory>

/** equalPowerPan's weights: a x a-weight + b x b-weight. */
struct PanWeights
{
    float a = 1.0f, b = 0.0f;
};

/*  The delay, chorus and reverb effect, third unit of the master chain ("FX3").

    The block's mono sum is split by a one-pole low-pass. The high band (and, as "shimmer" grows,
    an octave-up copy of the low band) is driven through tanh into a ping-pong pair of delay
    lines fed back crosswise; two random-walk LFOs modulate their lengths (the right line runs
    1.1001 times the left). The delay outputs go through a 50 Hz high-pass into a stereo reverb,
    and the output pans from the plain delays (shimmer 0) to the reverb alone (shimmer 1).

    process, processSample and reset run on the audio thread and never allocate; prepare (which
    recreates the delay lines and LFOs) runs with no block in flight.
*/
class ShineChorusFx
{
public:
    /** Ready to run at 44.1 kHz. */
    ShineChorusFx();

    void prepare (float newSampleRate);
    /** The walks draw from generator (which must outlive the effect), now and after every prepare:
        the instance's own sequence rather than the process-wide one. */
    void useRandomGenerator (Rand15& generator) noexcept;
    /** Processes a two-channel block in place: its mono sum in, a stereo pair out. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;
    void processSample (float in, float& left, float& right) noexcept;
    /** Silences every line, filter and the reverb, so the effect starts from nothing. */
    void reset() noexcept;

    /** Sets the block's inputs from the plain values of "mix", "mod", "delay", "regen", "shimmer"
        and "fxsync" and the beat length in seconds: the delay is "delay" x 0.19 + 0.01 s, or while
        synced the note value that "delay" selects. */
    void setControls (float mixValue, float modValue, float delayValue, float regenValue, float shimmerValue,
                      bool syncOn, double secondsPerBeat) noexcept;

private:
    std::unique_ptr<PowerOfTwoRingBuffer> delayA, delayB;
    std::unique_ptr<LFO> modA, modB;
    Rand15* randomGenerator = nullptr;   // null: the process-wide generator
    juce::Reverb reverb;
    juce::dsp::IIR::Filter<float> highPassA, highPassB;
    OctavePitchShifter pitchShifter;

    double sampleRate = 44100.0;
    float twoPiOverSampleRate = 6.28319f / 44100.0f;
    float lastA = 0.0f, lastB = 0.0f;
    float lowBand = 0.0f;
    float panShimmer = -1.0f;   // the shimmer that pan was worked out for
    PanWeights pan;
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> delayTime;   // samples

    // Inputs, set every block.
    float mix = 0.0f;
    float modDepth = 0.03f;
    float feedback = 0.3f;
    float splitFrequency = 233.0f;
    float shimmer = 0.0f;
    bool synced = false;
    double delaySeconds = 0.1;
    // The "mod" and "shimmer" values the walks' rates and the split were last worked out for.
    float lastModValue = std::numeric_limits<float>::quiet_NaN();
    float lastShimmerValue = std::numeric_limits<float>::quiet_NaN();
};

/** Prepares an octave shifter for sampleRate as the shimmer plays it: its heads read an octave up
    and restart about ten times a second. */
void prepareShimmerShifter (OctavePitchShifter& shifter, float sampleRate) noexcept;

/** a at t = 0 to b at t = 1 with equal power between (a fast sine of the quarter-turn angles). */
float equalPowerPan (float a, float b, float t) noexcept;
PanWeights equalPowerPanWeights (float t) noexcept;
