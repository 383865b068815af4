/*
 * Conditions the stereo signal before and after the effects. removeDc filters one channel and
 * copies it to both, while process applies the master level, delays the signal, limits it with a
 * gain computed from samples still inside the delay, then meters and clips it. prepare must come
 * first, since process leaves the buffer alone while the delay has no size. DC, limiter and meter
 * states run on across blocks.
 */
#include "engine/fx/OutputStage.h"

#include <cmath>

namespace
{
// 0 dB gives 1 and -6 dB about 0.5. At -100 dB and below the result is exactly 0, a true mute, and
// a NaN also ends there because the comparison fails.
float linearGain (float masterGainDb) noexcept
{
    return masterGainDb > -100.0f ? std::pow (10.0f, masterGainDb * 0.05f) : 0.0f;
}
}   // namespace

void OutputStage::prepare (double sampleRate, int maximumBlockSize, float masterGainDb)
{
    const auto sr = sampleRate > 0.0 ? sampleRate : 44100.0;
    const auto block = (juce::uint32) juce::jmax (1, maximumBlockSize);

    meter.prepare ({ sr, block, 1 });
    meter.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    meter.setAttackTime (0.0f);
    meter.setReleaseTime (120.0f);

    masterGain.setGainLinear (linearGain (masterGainDb));
    masterGain.prepare ({ sr, block, 2 });   // at the gain set above
    masterGain.setRampDurationSeconds (0.01);

    limiterSampleRate = sr;
    limiterLookAhead = juce::jmax<uint64_t> (1, (uint64_t) lookAheadSamples (sr));
    limiterSize = 2;
    // The size is a power of two so that indices wrap with a mask, and strictly larger than the
    // look-ahead so that the read slot never meets the write slot. At 48000 Hz, 67 samples of
    // look-ahead give a size of 128.
    while (limiterSize <= limiterLookAhead)
        limiterSize <<= 1;
    limiterMask = limiterSize - 1;
    for (auto& b : limiterBuffers)
        b.assign ((size_t) limiterSize, 0.0f);
    // One step per look-ahead sample, so even a fall from 1 to 0 is finished by the time the peak
    // that caused it leaves the delay.
    limiterStep = 1.0 / (double) limiterLookAhead;
    limiterRecovery = std::exp (-1.0 / (sr * 400.0 / 1000.0));
    limiterWriteIndex = 0;
    limiterGain = limiterGainTarget = 1.0f;
    // About 0.354, with a make-up of about 1.995: a peak held at the threshold comes out near
    // 0.706, below the final clip.
    limiterThreshold = std::pow (10.0f, -0.451f);
    limiterMakeup = std::pow (10.0f, 0.3f);

    dcY1 = dcX1 = dcY2 = dcX2 = 0.0f;
    dcCoefficient1 = dcCoefficient2 = 1.0f - 126.0f / (float) sr;
}

void OutputStage::removeDc (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() < 2)
        return;
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    for (int j = 0; j < buffer.getNumSamples(); ++j)
    {
        // A non-finite sample would stay in the recursion forever; it becomes silence here.
        const float x = std::isfinite (right[j]) ? right[j] : 0.0f;
        // A steady input cancels in x - dcX1, leaving only the old output, which shrinks by the
        // coefficient on each sample. The second stage repeats this on y1.
        const float y1 = x - dcX1 + dcCoefficient1 * dcY1;
        dcY1 = y1;
        dcX1 = x;
        const float y2 = y1 - dcX2 + dcCoefficient2 * dcY2;
        dcY2 = y2;
        dcX2 = y1;
        left[j] = right[j] = y2;
    }
}

void OutputStage::process (juce::AudioBuffer<float>& buffer, float masterGainDb, bool limiterOn,
                           std::atomic<float>& meterLevel) noexcept
{
    if (buffer.getNumChannels() < 2 || limiterSize == 0)
        return;

    masterGain.setGainLinear (linearGain (masterGainDb));
    {
        juce::dsp::AudioBlock<float> block (buffer);
        masterGain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    auto& delayedLeft = limiterBuffers[0];
    auto& delayedRight = limiterBuffers[1];
    const float recovery = (float) limiterRecovery;
    float level = meterLevel.load (std::memory_order_relaxed);

    for (int j = 0; j < buffer.getNumSamples(); ++j)
    {
        const float inL = std::isfinite (left[j]) ? left[j] : 0.0f;
        const float inR = std::isfinite (right[j]) ? right[j] : 0.0f;
        // Reads the sample written one look-ahead ago: with a size of 128 and 67 samples of delay,
        // write index 0 reads slot 61.
        const auto r = (size_t) ((limiterWriteIndex - limiterLookAhead + limiterSize) & limiterMask);
        float outL = delayedLeft[r];
        float outR = delayedRight[r];

        if (limiterOn)
        {
            // The louder channel sets one gain for both, which keeps the stereo balance. An
            // incoming peak of 0.708 asks for a gain of 0.5.
            const float peak = juce::jmax (std::abs (inL), std::abs (inR));
            const float want = peak > limiterThreshold ? limiterThreshold / peak : 1.0f;
            // The target drops at once and creeps back towards 1 with a time constant of 400 ms.
            if (limiterGainTarget > want)
                limiterGainTarget = want;
            else
                limiterGainTarget = recovery * limiterGainTarget + (1.0f - recovery);

            // Falls are spread over small steps to avoid a jump; rises can follow the target
            // directly because it already moves smoothly.
            if (limiterGain > limiterGainTarget)
                limiterGain = juce::jmax (limiterGain - (float) limiterStep, limiterGainTarget);
            else
                limiterGain = limiterGainTarget;

            outL *= limiterGain * limiterMakeup;
            outR *= limiterGain * limiterMakeup;
        }
        else
        {
            limiterGain = limiterGainTarget = 1.0f;
        }

        // Stored after the read and also with the limiter off, so the delay always holds current
        // audio when it is switched on.
        delayedLeft[(size_t) limiterWriteIndex] = inL;
        delayedRight[(size_t) limiterWriteIndex] = inR;
        limiterWriteIndex = (limiterWriteIndex + 1) & limiterMask;

        // Measured before the clip, so the meter can show levels above 0.99.
        level = meter.processSample (0, std::sqrt ((outL * outL + outR * outR) * 0.5f));

        left[j] = juce::jlimit (-0.99f, 0.99f, outL);
        right[j] = juce::jlimit (-0.99f, 0.99f, outR);
    }

    // The editor polls at 60 ms; one publication per block shows the same value as one per sample.
    meterLevel.store (level);
}
