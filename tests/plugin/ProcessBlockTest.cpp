#include "engine/dsp/Rand15.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorRig.h"
#include "support/SignalMeasures.h"

#include <iostream>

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
    EXPECT_FALSE (rig.processor.areEffectsAsleep());
    rig.render (3.0);   // the tail dies away, then 2.3 s of near-silence
    EXPECT_TRUE (rig.processor.areEffectsAsleep());
    rig.noteOn (4.05, 62);
    rig.render (0.1);
    EXPECT_FALSE (rig.processor.areEffectsAsleep());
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
    EXPECT_FALSE (rig.processor.synth.mono);   // the block that reads the change still plays polyphonically
    rig.renderOneBlock (buffer, midi, 512);
    EXPECT_TRUE (rig.processor.synth.mono);
    EXPECT_EQ (rig.processor.synth.maxVoices, 1);
}

TEST (ProcessBlock, ArpeggiatedOnsetsFallOnItsGrid)
{
    test::ProcessorRig rig (48000.0, 256);
    rig.processor.internalBpm = 120.0f;
    rig.set (arpon, 1.0f);
    rig.set (arprate, 3.0f);   // 1/16: 0.125 s at 120 bpm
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
            i += 2000;   // skip past this onset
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

    head.position.reset();   // a play head that gives no position keeps the last transport
    rig.render (0.05);
    EXPECT_TRUE (rig.processor.hostSynced.load());
    EXPECT_EQ (rig.processor.displayBpm.load(), 90.0f);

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

//==============================================================================
// The audio thread makes no heap call at all (malloc, realloc and free included) whatever MIDI a
// host sends: each case drives the processor for many blocks and counts the heap calls made
// inside processBlock and processBlockBypassed. What a host or the editor does between blocks
// (filling the block's MIDI, moving parameters, pressing on-screen keys) is not counted.
namespace
{
constexpr int heapBlockSize = 512;

void addSysEx (juce::MidiBuffer& midi, int bytes, int position)
{
    juce::HeapBlock<juce::uint8> data ((size_t) bytes);
    for (int i = 0; i < bytes; ++i)
        data[i] = (juce::uint8) (i & 0x7f);
    midi.addEvent (juce::MidiMessage::createSysExMessage (data.get(), bytes), position);
}

void addController (juce::MidiBuffer& midi, int channel, int number, int value, int position)
{
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), position);
}

/** What every case plays now and then: long SysEx, all-notes-off and all-sound-off, the pedal,
    the pitch wheel, channel pressure and a program change. */
void addAssortedMidi (juce::MidiBuffer& midi, int block)
{
    addSysEx (midi, 40 + 30 * (block % 7), block % heapBlockSize);
    midi.addEvent (juce::MidiMessage::pitchWheel (1 + block % 16, (block * 997) % 16384), 7);
    midi.addEvent (juce::MidiMessage::channelPressureChange (2, block % 128), 9);
    if (block % 9 == 3)
        addController (midi, 1, 64, 127, 20);
    if (block % 9 == 6)
        addController (midi, 1, 64, 0, 30);
    if (block % 13 == 5)
        addController (midi, 1 + block % 16, 123, 0, 100);
    if (block % 13 == 11)
        addController (midi, 3, 120, 0, 200);
    if (block % 17 == 8)
        addController (midi, 1, 121, 0, 300);
    if (block % 19 == 2)
        midi.addEvent (juce::MidiMessage::programChange (1, block % 128), 400);
}

/** Chords that come and go on every channel, 40 keys at the peak, with the assorted MIDI. */
void playChords (juce::MidiBuffer& midi, int block)
{
    const int base = 30 + (block * 7) % 40;
    if (block % 4 == 0)
        for (int k = 0; k < 40; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1 + k % 16, base + k, (juce::uint8) (20 + k)), k);
    if (block % 4 == 2)
        for (int k = 0; k < 40; ++k)
            midi.addEvent (juce::MidiMessage::noteOff (1 + k % 16, (base - 14 + k) & 0x7f), 300 + k);
    addAssortedMidi (midi, block);
}

/** A block of thousands of events, far more than the engine takes from one block: repeated notes,
    controllers and SysEx. */
void addFloodOfEvents (juce::MidiBuffer& midi)
{
    for (int k = 0; k < MidiBlock::maxEvents + 100; ++k)
    {
        const int at = k % (heapBlockSize - 2);
        midi.addEvent (juce::MidiMessage::noteOn (1 + k % 16, 20 + k % 90, (juce::uint8) 100), at);
        midi.addEvent (juce::MidiMessage::noteOff (1 + k % 16, 20 + (k + 45) % 90), at + 1);
        addController (midi, 1 + k % 16, 1 + k % 100, k % 128, at + 2);
    }
    for (int k = 0; k < 20; ++k)
        addSysEx (midi, 300, 20 * k);
}

struct HeapRun
{
    HeapRun()
    {
        allEffectsOn (rig);
        rig.set (ParameterRow::numvoices, 20.0f);
        // The amp's response is in place from prepare on; the loop only bounds a regression.
        for (int i = 0; i < 2000 && ! rig.processor.isAmpCabinetLoaded(); ++i)
        {
            rig.render (0.01);
            juce::Thread::sleep (1);
        }
        rig.processor.synth.maxVoices = DrelinAudioProcessor::numSynthVoices;   // every voice may sound
    }

    /** One block, counted; midi is what the host hands over. */
    void block (juce::MidiBuffer& midi, bool bypassed = false)
    {
        buffer.setSize (2, heapBlockSize, false, false, true);
        test::ScopedAllocationCounter counter;
        if (bypassed)
            rig.processor.processBlockBypassed (buffer, midi);
        else
            rig.processor.processBlock (buffer, midi);
        heapCalls += counter.count();
    }

    test::ProcessorRig rig { 48000.0, heapBlockSize };
    juce::AudioBuffer<float> buffer { 2, heapBlockSize };
    std::size_t heapCalls = 0;
};

/** A host's MIDI buffer with room to spare, as a plug-in host keeps one. */
juce::MidiBuffer reservedHostBuffer()
{
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    return midi;
}
}   // namespace

TEST (ProcessBlockHeap, ChordsOnFortyVoicesWithSysExPedalBendAndResets)
{
    HeapRun run;
    auto& learn = run.rig.processor.midiCCLearnManager;
    learn.bind (run.rig.processor.apvts.getParameter ("wr1"), 1);   // the flood's controllers move it
    auto midi = reservedHostBuffer();
    for (int block = 0; block < 150; ++block)
    {
        if (block == 60)
            learn.learnTarget.store (run.rig.processor.apvts.getParameter ("pl1"));   // learnt on the audio thread
        midi.clear();
        playChords (midi, block);
        if (block == 70)
            addFloodOfEvents (midi);
        run.block (midi);
        ASSERT_TRUE (midi.isEmpty());
    }
    EXPECT_EQ (learn.learnTarget.load(), nullptr);
    EXPECT_EQ (run.heapCalls, 0u);
    EXPECT_TRUE (test::allFinite (
        std::vector<float> (run.buffer.getReadPointer (0), run.buffer.getReadPointer (0) + heapBlockSize)));
}

TEST (ProcessBlockHeap, MonoPlayWithAHeldKeyStack)
{
    HeapRun run;
    run.rig.set (ParameterRow::numvoices, 1.0f);
    auto midi = reservedHostBuffer();
    for (int block = 0; block < 120; ++block)
    {
        midi.clear();
        for (int k = 0; k < 6; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + (block * 5 + k * 11) % 60, (juce::uint8) 90), k * 50);
        for (int k = 0; k < 5; ++k)
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (block * 3 + k * 17) % 60), 400 + k);
        addAssortedMidi (midi, block);
        run.block (midi);
    }
    EXPECT_EQ (run.heapCalls, 0u);
}

TEST (ProcessBlockHeap, ArpeggiatorInEveryModeStoppedAndPlaying)
{
    HeapRun run;
    test::FakePlayHead head;
    run.rig.processor.setPlayHead (&head);
    run.rig.set (ParameterRow::arpon, 1.0f);
    run.rig.set (ParameterRow::arprate, 0.0f);   // the shortest steps: an event in almost every block
    auto midi = reservedHostBuffer();
    juce::int64 hostTime = 0;
    for (int block = 0; block < 480; ++block)
    {
        const int phase = block / 40;   // 12 phases: 6 modes, transport stopped then playing
        run.rig.set (ParameterRow::arpmode, (float) (phase % 6));
        run.rig.set (ParameterRow::arpVelo, (float) (block / 8 % 5));
        if (phase < 6)
        {
            head.position.reset();
        }
        else
        {
            juce::AudioPlayHead::PositionInfo info;
            info.setBpm (140.0);
            info.setIsPlaying (true);
            info.setTimeInSamples (hostTime);
            head.position = info;
            hostTime += heapBlockSize;
        }

        midi.clear();
        playChords (midi, block);
        if (block == 50 || block == 51)   // two in a row: whichever storage the block buffer then has
            addFloodOfEvents (midi);
        run.block (midi);
        ASSERT_TRUE (midi.isEmpty());
    }
    run.rig.processor.setPlayHead (nullptr);
    EXPECT_EQ (run.heapCalls, 0u);
}

TEST (ProcessBlockHeap, BypassToggledAndEffectsSwitched)
{
    HeapRun run;
    auto midi = reservedHostBuffer();
    for (int block = 0; block < 200; ++block)
    {
        run.rig.set (ParameterRow::fxon, (block / 25) % 2 == 0 ? 1.0f : 0.0f);
        run.rig.set (ParameterRow::ampli, (block / 35) % 2 == 0 ? 1.0f : 0.0f);
        run.rig.set (ParameterRow::arpon, (block / 50) % 2 == 0 ? 0.0f : 1.0f);
        midi.clear();
        playChords (midi, block);
        run.block (midi, block % 10 >= 7);
    }
    EXPECT_EQ (run.heapCalls, 0u);
}

TEST (ProcessBlockHeap, EffectsFallAsleepAndWake)
{
    HeapRun run;
    run.rig.set (ParameterRow::regen, 0.0f);
    run.rig.set (ParameterRow::release1, 0.05f);
    auto midi = reservedHostBuffer();
    int asleep = 0, wakes = 0;
    for (int block = 0; block < 700; ++block)
    {
        midi.clear();
        if (block % 300 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        if (block % 300 == 5)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        const bool wasAsleep = run.rig.processor.areEffectsAsleep();
        run.block (midi);
        asleep += run.rig.processor.areEffectsAsleep() && ! wasAsleep ? 1 : 0;
        wakes += wasAsleep && ! run.rig.processor.areEffectsAsleep() ? 1 : 0;
    }
    EXPECT_EQ (asleep, 2);
    EXPECT_EQ (wakes, 2);
    EXPECT_EQ (run.heapCalls, 0u);
}

// The standalone's player hands over a MIDI buffer with no room reserved, and the on-screen
// keyboard's notes are merged into the block.
TEST (ProcessBlockHeap, StandaloneBufferWithoutReserveAndOnScreenKeys)
{
    HeapRun run;
    for (int block = 0; block < 240; ++block)
    {
        run.rig.set (ParameterRow::arpon, (block / 60) % 2 == 0 ? 1.0f : 0.0f);
        if (block % 3 == 0)
            run.rig.processor.keyboardState.noteOn (1, 48 + block % 24, 0.7f);
        if (block % 3 == 1)
            run.rig.processor.keyboardState.noteOff (1, 48 + (block + 20) % 24, 0.0f);

        juce::MidiBuffer midi;   // a new one each block: whatever storage it ends up with goes away
        if (block % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 70 + block % 10, (juce::uint8) 100), 3);
        if (block % 5 == 2)
            addSysEx (midi, 120, 10);
        run.block (midi);
    }
    EXPECT_EQ (run.heapCalls, 0u);
}

TEST (ProcessBlock, TheFirstNoteAfterPrepareSoundsAsAnyLaterOne)
{
    // Whatever ramps after prepare (the equaliser's corners under its make-up gain, the master level)
    // starts at its target: a note at the first sample peaks and sets in as the same note later does.
    const auto noteAt = [] (double start) {
        test::ProcessorRig rig;
        rig.noteOn (start, 60);
        const auto out = rig.render (start + 0.1);
        return test::slice (out, rig.sampleRate, start, start + 0.1);
    };
    const auto first = noteAt (0.0), later = noteAt (0.1);
    const double laterPeak = test::peakOrInfinity (later);
    ASSERT_GT (laterPeak, 0.01);
    const auto onsetMs = [&] (const std::vector<float>& note) {
        for (size_t i = 0; i < note.size(); ++i)
            if (std::abs (note[i]) >= 0.1 * laterPeak)
                return 1000.0 * (double) i / 48000.0;
        return (double) INFINITY;
    };
    const double peakRatioDb = test::decibels (test::peakOrInfinity (first) / laterPeak);
    std::cout << "[ onset    ] first note's peak " << peakRatioDb << " dB against the later one's, onset "
              << onsetMs (first) << " ms against " << onsetMs (later) << " ms\n";
    EXPECT_NEAR (peakRatioDb, 0.0, 0.1);
    EXPECT_NEAR (onsetMs (first), onsetMs (later), 0.05);
}

TEST (ProcessBlock, EachInstanceDrawsItsOwnRandomSequence)
{
    // The random LFO shape and the chorus's random walks: an instance plays the same whatever another
    // instance does beside it, and whatever the process-wide generator has handed out before.
    const auto setUp = [] (test::ProcessorRig& rig) {
        rig.set (lfowave, 1.0f);   // "random"
        rig.set (lforate, 0.8f);
        rig.set (lfomix, 0.8f);
        rig.set (pl1, 0.5f);
        rig.set (fxon, 1.0f);
        rig.set (mix, 0.5f);
        rig.set (mod, 0.8f);
        rig.noteOn (0.0, 57);
        rig.noteOn (0.0, 64);
    };
    Rand15::processWide().reseed (1);
    std::vector<float> alone;
    {
        test::ProcessorRig rig;
        setUp (rig);
        alone = rig.render (1.0);
    }

    Rand15::processWide().reseed (1);
    test::ProcessorRig rig, other;
    setUp (rig);
    setUp (other);
    std::vector<float> beside;
    for (int i = 0; i < 10; ++i)
    {
        other.render (0.05);
        auto part = rig.render (0.1);
        beside.insert (beside.end(), part.begin(), part.end());
    }
    ASSERT_EQ (beside.size(), alone.size());
    ASSERT_GT (test::rms (alone), 1.0e-3);
    double difference = 0.0, signal = 0.0;
    for (size_t i = 0; i < alone.size(); ++i)
    {
        difference += ((double) beside[i] - alone[i]) * ((double) beside[i] - alone[i]);
        signal += (double) alone[i] * alone[i];
    }
    std::cout << "[ random   ] beside a second instance: "
              << (difference > 0.0 ? std::to_string (10.0 * std::log10 (signal / difference)) + " dB below the signal"
                                   : std::string ("exact"))
              << "\n";
    EXPECT_EQ (beside, alone);
}
