/*
 * Turns the input into a mono signal, splits it at a movable frequency, pitch-shifts the low part
 * and drives two modulated delay lines that feed each other, then blends their output with a small
 * reverb and the input. The constructor already calls prepare, which builds the delay lines and
 * random walks and allocates, so it must not overlap with processing. setControls turns knob
 * values into the settings processSample reads, and reset empties the audio memory but leaves
 * those settings alone.
 */
#include "engine/fx/ShineChorusFx.h"
#include "engine/dsp/DspMaths.h"
#include "engine/params/MusicalValues.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int randomShape = 4;   // position of "random" in the LFO shape list
constexpr float halfPi = juce::MathConstants<float>::halfPi;
}

// At t = 0 all weight is on a, at 1 all on b, and at 0.5 both are about 0.707, so the summed power
// stays about level across the range.
PanWeights equalPowerPanWeights (float t) noexcept { return { fastSine ((1.0f - t) * halfPi), fastSine (t * halfPi) }; }

float equalPowerPan (float a, float b, float t) noexcept
{
    const auto w = equalPowerPanWeights (t);
    return a * w.a + b * w.b;
}

void prepareShimmerShifter (OctavePitchShifter& shifter, float sampleRate) noexcept
{
    shifter.prepare (sampleRate);
    // Twelve single-precision semitones make 2.0000012: each head's delay shrinks by a hair over
    // one sample per sample, so the heads read an octave up.
    const float octave = std::pow (std::pow (2.0f, 1.0f / 12.0f), 12.0f);
    shifter.glide = (1.0 - (double) octave) / (double) shifter.rate;
    shifter.resetDelay = 0.143475;
    // An advance of 2 pi * 9.6977 per second, spread over the samples: about 0.00127 each at 48000
    // Hz.
    shifter.step = 6.28318530717958647692f / shifter.rate * 9.6977f;
}

ShineChorusFx::ShineChorusFx()
{
    // Each filter gets a second-order coefficient object of its own, whose values prepare later
    // overwrites in place.
    auto highPass = juce::dsp::IIR::Coefficients<float>::makeHighPass (44100.0, 50.0f, 0.7f);
    highPassA.coefficients = highPass;
    highPassB.coefficients = new juce::dsp::IIR::Coefficients<float> (*highPass);
    prepare (44100.0f);
}

// Only the address is kept, so the generator must outlive this object. prepare calls this again
// because it replaces both walks.
void ShineChorusFx::useRandomGenerator (Rand15& generator) noexcept
{
    randomGenerator = &generator;
    modA->useRandomGenerator (generator);
    modB->useRandomGenerator (generator);
}

void ShineChorusFx::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    delayA = std::make_unique<PowerOfTwoRingBuffer> (1400.0, (int) (2.0 * newSampleRate));
    delayB = std::make_unique<PowerOfTwoRingBuffer> (1400.0, (int) (2.0 * newSampleRate));

    // The walks keep the rates of the LFO's constructor: setSampleRate is deliberately not called.
    modA = std::make_unique<LFO> (newSampleRate);
    modB = std::make_unique<LFO> (newSampleRate);
    if (randomGenerator != nullptr)
        useRandomGenerator (*randomGenerator);
    modA->setFrequency (0.5f);
    modB->setFrequency (1.2f);
    modA->setWaveform (randomShape);
    modB->setWaveform (randomShape);

    twoPiOverSampleRate = 6.28319f / newSampleRate;
    // NaN equals nothing, so the next setControls sets the walk rates even if the knob has not
    // moved.
    lastModValue = std::numeric_limits<float>::quiet_NaN();   // the new walks' rates come with the next controls

    prepareShimmerShifter (pitchShifter, newSampleRate);

    // Delay time changes glide over 100 ms, 4800 samples at 48000 Hz.
    delayTime.reset ((int) std::floor (sampleRate * 0.1));

    juce::Reverb::Parameters parameters;
    parameters.roomSize = 0.05f;
    parameters.damping = 0.88f;
    parameters.wetLevel = 0.96f;
    // The reverb returns no dry signal, because processSample adds the direct delay output and the
    // input itself.
    parameters.dryLevel = 0.0f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    reverb.setSampleRate (sampleRate);
    reverb.setParameters (parameters);
    reverb.reset();

    for (auto* filter : { &highPassA, &highPassB })
    {
        filter->reset();
        *filter->coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (sampleRate, 50.0f, 0.7f);
        filter->reset();
    }
}

void ShineChorusFx::setControls (float mixValue, float modValue, float delayValue, float regenValue, float shimmerValue,
                                 bool syncOn, double secondsPerBeat) noexcept
{
    mix = mixValue;
    // Never quite zero: a modValue of 0 still lets the delay times wander by 0.1 percent, and 1
    // gives 10.1 percent.
    modDepth = modValue * 0.1f + 0.001f;
    // Both only where the value has moved: a block of one sample would spend more on them than on its sample.
    if (modA != nullptr && modB != nullptr && ! (modValue == lastModValue))
    {
        lastModValue = modValue;
        modA->setFrequency ((modValue + 1.0f) * 0.4f);
        modB->setFrequency ((modValue + 1.0f) * 1.1f);
    }
    // At a regenValue of 1 each pass keeps 0.92, so the loop through both lines returns about 0.85
    // of the signal and the echoes die away.
    feedback = regenValue * 0.92f;
    if (! (shimmerValue == lastShimmerValue))
    {
        lastShimmerValue = shimmerValue;
        // An exponential sweep of the split point: 233 Hz at 0, about 965 Hz at 0.5 and 4000 Hz at
        // 1.
        splitFrequency = 233.0f * std::pow (17.167381f, shimmerValue);
    }
    shimmer = shimmerValue * 0.5f;

    // The free time is set only while unsynced, so a steady synced time never restarts the glide.
    if (! synced)
    {
        delaySeconds = delayValue * 0.19f + 0.01f;
        delayTime.setTargetValue (delaySeconds * sampleRate);
    }
    if (syncOn)
    {
        // The knob picks a whole step, 0.5 giving step 4. A note value of 0.25 at 0.5 seconds per
        // beat makes 0.5 seconds.
        const double d = arpNoteValueToBeats (std::floor (delayValue * 9.0f)) * secondsPerBeat * 4.0;
        // A length of zero does not count as synced, so the free time set above stays in force.
        synced = d > 0.0;
        if (synced)
        {
            delaySeconds = d;
            delayTime.setTargetValue (d * sampleRate);
        }
    }
    else
    {
        synced = false;
    }
}

void ShineChorusFx::reset() noexcept
{
    // lastA and lastB feed the delay lines on the next sample, so they are cleared together with
    // the lines; otherwise a remnant would start a new echo.
    lowBand = lastA = lastB = 0.0f;
    for (auto* line : { delayA.get(), delayB.get() })
        if (line != nullptr)
            line->clear();
    pitchShifter.clear();
    reverb.reset();
    highPassA.reset();
    highPassB.reset();
}

void ShineChorusFx::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() < 2 || delayA == nullptr)
        return;

    juce::ScopedNoDenormals noDenormals;
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    for (int k = 0; k < buffer.getNumSamples(); ++k)
        processSample ((left[k] + right[k]) * 0.5f, left[k], right[k]);
}

void ShineChorusFx::processSample (float in, float& left, float& right) noexcept
{
    // With no mix the output is the mono input, and delays, walks and reverb stand still. The
    // negated test also sends a NaN mix this way.
    if (! (mix > 0.0f))
    {
        left = right = in;
        return;
    }

    const float a = modA->getNextSample();
    const float b = modB->getNextSample();

    // A one-pole low-pass; in - lowBand is then the part above the split.
    lowBand = flushTiny (lowBand + (in - lowBand) * twoPiOverSampleRate * splitFrequency);
    const float p = pitchShifter.process (lowBand);
    // As shimmer goes from 0 to 0.5, the upper part's gain falls from 0.9 to 0.4 while the shifted
    // part's goes from 0.1 through zero to -0.4. The tanh bounds the drive into the delays to 1.29
    // either way.
    const float e = std::tanh ((in - lowBand) * (0.9f - shimmer) + (0.1f - shimmer) * p) * 1.29f;

    const double g = delayTime.getNextValue();
    // The limits keep the read position inside the line however far the walk or a long synced time
    // pushes it. Line B runs about 10 percent longer, 5280 samples against 4800, so the two echoes
    // do not coincide.
    delayA->delay = juce::jlimit (4.0, (double) delayA->mask, (1.0 + a * modDepth) * g);
    delayB->delay = juce::jlimit (4.0, (double) delayB->mask, (1.0 - b * modDepth) * g * 1.1001);

    // The order matters: A takes B's output from the previous sample, while B takes the output A
    // has just produced.
    lastA = flushTiny (delayA->process (lastB * feedback + e));
    lastB = flushTiny (delayB->process (lastA * feedback + e));

    // The high-pass works on copies, so the feedback path keeps the unfiltered delay output.
    float reverbLeft = highPassA.processSample (lastA);
    float reverbRight = highPassB.processSample (lastB);
    reverb.processStereo (&reverbLeft, &reverbRight, 1);

    const float base = (1.0f - mix) * lowBand + 0.1f * in;
    if (shimmer != panShimmer)   // equalPowerPan's two sines, anew only where the shimmer has moved
    {
        panShimmer = shimmer;
        // Doubling undoes the halving in setControls: a shimmer of 0 passes the delays alone, 0.5
        // the reverb alone.
        pan = equalPowerPanWeights (2.0f * shimmer);
    }
    right = (lastB * pan.a + reverbRight * pan.b + base) * mix + (1.0f - mix) * in;
    left = (lastA * pan.a + reverbLeft * pan.b + base) * mix + (1.0f - mix) * in;
}
