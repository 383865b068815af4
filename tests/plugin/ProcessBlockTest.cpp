#include "support/AllocationCounter.h"
#include "support/ProcessorRig.h"
#include "support/SignalMeasures.h"

using namespace ParameterRow;

namespace
{
void allEffectsOn (test::ProcessorRig& rig)
{
    rig.set (eqon, 1.0f);
    rig.set (hson, 1.0f);
    rig.set (ampli, 1.0f);
    rig.set (ampliWet, 0.7f);
    rig.set (fxon, 1.0f);
    rig.set (mix, 0.5f);
    rig.set (delay, 0.4f);
    rig.set (regen, 0.6f);
    rig.set (mod, 0.5f);
    rig.set (shimmer, 0.5f);
    rig.set (lim, 1.0f);
}

void chord (test::ProcessorRig& rig, double at, double until)
{
    for (int note : { 48, 55, 60, 64, 67 })
    {
        rig.noteOn (at, note);
        rig.noteOff (until, note);
    }
}
}

TEST (ProcessBlock, AChordThroughTheWholeChainIsAudibleFiniteAndClipped)
{
    for (double fs : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        test::ProcessorRig rig (fs, 480);
        allEffectsOn (rig);
        chord (rig, 0.01, 0.8);
        std::vector<float> right;
        const auto left = rig.render (1.5, &right);
        EXPECT_TRUE (test::allFinite (left) && test::allFinite (right));
        EXPECT_GT (test::peakOrInfinity (left, 0, (size_t) (0.8 * fs)), 0.05f);
        EXPECT_LE (test::peakOrInfinity (left), 0.99f);
        EXPECT_LE (test::peakOrInfinity (right), 0.99f);
        EXPECT_TRUE (rig.lastMidiWasEmpty);
    }
}

TEST (ProcessBlock, ReportedLatencyIsTheLimiterLookAhead)
{
    DrelinAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    EXPECT_EQ (p.getLatencySamples(), 61);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getLatencySamples(), 67);
}

TEST (ProcessBlock, EffectsFallAsleepAfterSilenceAndWakeOnTheNextNote)
{
    test::ProcessorRig rig (48000.0, 512);
    allEffectsOn (rig);
    rig.set (regen, 0.0f);
    rig.set (release1, 0.05f);
    rig.noteOn (0.0, 60);
    rig.noteOff (0.1, 60);
    rig.render (1.0);
    EXPECT_FALSE (rig.processor.effectsAsleep);
    rig.render (3.0); // the tail dies away, then 2.3 s of near-silence
    EXPECT_TRUE (rig.processor.effectsAsleep);
    rig.noteOn (4.05, 62);
    rig.render (0.1);
    EXPECT_FALSE (rig.processor.effectsAsleep);
}

TEST (ProcessBlock, BypassSilencesAndStopsEveryVoice)
{
    test::ProcessorRig rig;
    chord (rig, 0.0, 10.0);
    rig.render (0.2);
    EXPECT_GT (rig.processor.synth.countActiveVoices(), 0);
    const auto out = rig.render (0.2, nullptr, true);
    EXPECT_EQ (test::peakOrInfinity (out), 0.0f);
    EXPECT_EQ (rig.processor.synth.countActiveVoices(), 0);
}

TEST (ProcessBlock, AVoiceCountChangeAppliesOneBlockLater)
{
    test::ProcessorRig rig;
    rig.render (0.05);
    rig.set (numvoices, 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    rig.renderOneBlock (buffer, midi, 512);
    EXPECT_FALSE (rig.processor.synth.mono); // the block that reads the change still plays polyphonically
    rig.renderOneBlock (buffer, midi, 512);
    EXPECT_TRUE (rig.processor.synth.mono);
    EXPECT_EQ (rig.processor.synth.maxVoices, 1);
}

TEST (ProcessBlock, ArpeggiatedOnsetsFallOnItsGrid)
{
    test::ProcessorRig rig (48000.0, 256);
    rig.processor.internalBpm = 120.0f;
    rig.set (arpon, 1.0f);
    rig.set (arprate, 3.0f); // 1/16: 0.125 s at 120 bpm
    rig.set (release1, 0.01f);
    rig.set (attack1, 0.0024f);
    rig.set (decay1, 0.05f);
    rig.set (sustain1, 0.0f);
    rig.render (0.01);
    rig.noteOn (0.02, 60);
    rig.noteOn (0.02, 64);
    const auto out = rig.render (1.2);

    // Onsets: where the level jumps after a quiet stretch.
    std::vector<double> onsets;
    const int window = 96;
    double previous = 0.0;
    for (size_t i = window; i + window < out.size(); i += window)
    {
        double energy = 0.0;
        for (size_t j = i; j < i + window; ++j)
            energy += out[j] * out[j];
        if (energy > 1e-3 && energy > 8.0 * previous)
        {
            onsets.push_back ((double) i / 48000.0);
            i += 2000; // skip past this onset
            energy = 0.0;
        }
        previous = energy;
    }
    ASSERT_GE (onsets.size(), 5u);
    for (size_t k = 1; k < onsets.size(); ++k)
        EXPECT_NEAR (onsets[k] - onsets[k - 1], 0.125, 0.01) << k;
}

TEST (ProcessBlock, APlayHeadDrivesTheTempoChoice)
{
    test::ProcessorRig rig;
    test::FakePlayHead head;
    rig.processor.setPlayHead (&head);
    rig.processor.internalBpm = 100.0f;

    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (90.0);
    info.setIsPlaying (true);
    info.setTimeInSamples (48000);
    head.position = info;
    rig.render (0.05);
    EXPECT_TRUE (rig.processor.hostSynced.load());
    EXPECT_EQ (rig.processor.displayBpm.load(), 90.0f);

    head.position.reset(); // a play head that gives no position keeps the last transport
    rig.render (0.05);
    EXPECT_TRUE (rig.processor.hostSynced.load());
    EXPECT_EQ (rig.processor.hostBpm, 90.0);

    rig.processor.setPlayHead (nullptr);
    rig.render (0.05);
    EXPECT_FALSE (rig.processor.hostSynced.load());
}

TEST (ProcessBlock, ReprepareAtAnotherRateStaysFinite)
{
    test::ProcessorRig rig (44100.0, 512);
    allEffectsOn (rig);
    chord (rig, 0.0, 0.3);
    EXPECT_TRUE (test::allFinite (rig.render (0.4)));
    rig.processor.prepareToPlay (96000.0, 1024);
    rig.sampleRate = 96000.0;
    rig.blockSize = 1024;
    rig.position = 0;
    rig.events.clear();
    chord (rig, 0.0, 0.3);
    const auto out = rig.render (0.5);
    EXPECT_TRUE (test::allFinite (out));
    EXPECT_GT (test::peakOrInfinity (out), 0.01f);
    EXPECT_LE (test::peakOrInfinity (out), 0.99f);
}

TEST (ProcessBlock, BlocksAllocateNothing)
{
    test::ProcessorRig rig (48000.0, 512);
    allEffectsOn (rig);
    rig.set (arpon, 0.0f);
    chord (rig, 0.0, 0.5);
    rig.render (0.3); // warm-up: the convolution's background load, first notes
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    for (int note = 40; note < 80; ++note)
        rig.noteOn (0.35, note);
    rig.event (0.4, juce::MidiMessage::pitchWheel (1, 12000));
    rig.event (0.45, juce::MidiMessage::controllerEvent (1, 64, 127));
    rig.event (0.5, juce::MidiMessage::controllerEvent (1, 64, 0));
    test::ScopedAllocationCounter allocations;
    for (int i = 0; i < 60; ++i)
        rig.renderOneBlock (buffer, midi, 512);
    EXPECT_EQ (allocations.count(), 0u);
}
