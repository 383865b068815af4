#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <vector>

/*  The processor's own signal path around the effects: DC removal right after the voices, then
    master level, a look-ahead limiter whose delay stays in the path when it is off (so switching it
    never shifts timing), the level meter and the clip at +-0.99.

    prepare() allocates; everything else is audio-thread safe and works on the stereo buffer in place.
*/
class OutputStage
{
public:
    /** Sizes the limiter for the rate; the master level starts at masterGainDb (no ramp up from
        silence on the first note). */
    void prepare (double sampleRate, int maximumBlockSize, float masterGainDb);

    /** Look-ahead of the limiter in samples at a rate: the latency the processor reports. */
    static int lookAheadSamples (double sampleRate) noexcept { return (int) (sampleRate * 1.4 / 1000.0); }

    /** Channel 1 through the two DC blockers, the result on both channels (the voices are mono). */
    void removeDc (juce::AudioBuffer<float>& buffer) noexcept;

    /** Master level (dB), then per sample limiter, meter and clip. Publishes the meter level. */
    void process (juce::AudioBuffer<float>& buffer, float masterGainDb, bool limiterOn,
                  std::atomic<float>& meterLevel) noexcept;

    float getLimiterGain() const noexcept { return limiterGain; }

private:
    // DC blocker
    float dcY1 = 0, dcX1 = 0, dcCoefficient1 = 0.99714285f;
    float dcY2 = 0, dcX2 = 0, dcCoefficient2 = 0.99714285f;

    juce::dsp::Gain<float> masterGain;

    // Look-ahead limiter
    std::vector<float> limiterBuffers[2];
    uint64_t limiterSize = 0, limiterMask = 0, limiterWriteIndex = 0, limiterLookAhead = 0;
    double limiterSampleRate = 44100.0;
    double limiterStep = 0, limiterRecovery = 0;
    float limiterGain = 1, limiterGainTarget = 1, limiterThreshold = 1, limiterMakeup = 1;

    juce::dsp::BallisticsFilter<float> meter;
};
