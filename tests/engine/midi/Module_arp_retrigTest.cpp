/*
 * Drives the arpeggiator one audio block at a time and checks the MIDI it writes: note order, step
 * times, accents, transposition, host sync, key release and tempo fallbacks. ArpRig fills a MIDI
 * buffer, lets process rewrite it in place and appends the result to one running record stamped
 * with absolute sample times. A typical test sets the arpeggiator's public fields, calls hold to
 * press the keys, calls runThrough to pass the last step of interest, then reads the record
 * through noteOns or noteOnNumbers. Some tempo tests use a bare arpeggiator, where the step length
 * or a plain count of notes is enough.
 */
#include "engine/midi/Module_arp_retrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace
{
struct Event
{
    juce::int64 time;   // absolute sample
    // A byte the message doesn't have is stored as -1, which no MIDI data byte can equal.
    int status, data1, data2;
};

/** Drives the arpeggiator block by block, as the processor does, and records its output. */
struct ArpRig
{
    explicit ArpRig (int samplesPerBlock = 512, double sampleRate = 48000.0) : blockSize (samplesPerBlock)
    {
        arp.prepare (sampleRate);
        // Set to zero so that the expected notes are the held ones whatever jump the module starts
        // with; the transposition tests set their own value afterwards.
        arp.jump = 0;
        // At 120 bpm a quarter note lasts 24000 samples at 48 kHz, so a sixteenth lasts 6000. The
        // multiples of 6000 in the tests below rest on this.
        arp.updateHostGrid (120.0, sampleRate, 1.0);   // 1/16 steps
    }

    /** One block with the given input events (at offset 0); returns what came out. */
    std::vector<Event> block (std::initializer_list<juce::MidiMessage> input = {})
    {
        juce::MidiBuffer midi;
        for (const auto& m : input)
            midi.addEvent (m, 0);
        return run (midi);
    }

    // The whole chord enters at offset 0 of one block, and that block's output joins the record.
    // While the host is stopped, the first step therefore sounds in this call, before runThrough.
    void hold (std::initializer_list<int> notes)
    {
        juce::MidiBuffer midi;
        for (int n : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0);
        run (midi);
    }

    /** Runs blocks until every sample up to and including lastSample has been processed. */
    void runThrough (juce::int64 lastSample)
    {
        // clock is the first sample not yet processed, so the comparison must include equality to
        // reach a step right on lastSample. Whole blocks run, so the end can overshoot: with
        // 512-sample blocks a lastSample of 42000 leaves clock at 42496, still short of the step
        // at 48000.
        while (clock <= lastSample)
            block();
    }

    std::vector<Event> run (juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        arp.process ({ hostPlaying, hostPlaying ? hostPosition : 0 }, audio, midi);

        std::vector<Event> out;
        for (const auto e : midi)
            out.push_back ({ clock + e.samplePosition, e.data[0], e.numBytes > 1 ? e.data[1] : -1,
                             e.numBytes > 2 ? e.data[2] : -1 });
        // Advanced after the events are stamped, because their sample positions count from the
        // start of this block. Tests that look at a returned block therefore find its first sample
        // at clock - blockSize.
        clock += blockSize;
        // The song position moves separately from clock, so a test can rewind the host without
        // recorded times running backwards.
        if (hostPlaying)
            hostPosition += blockSize;
        events.insert (events.end(), out.begin(), out.end());
        return out;
    }

    // A note-on with velocity 0 means note-off in MIDI, so it is left out here.
    std::vector<Event> noteOns() const
    {
        std::vector<Event> ons;
        for (const auto& e : events)
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                ons.push_back (e);
        return ons;
    }

    // Gives fewer than count numbers if fewer notes sounded, so a comparison with a full list also
    // fails on missing steps. Notes after the first count are ignored.
    std::vector<int> noteOnNumbers (size_t count) const
    {
        std::vector<int> notes;
        for (const auto& e : noteOns())
            if (notes.size() < count)
                notes.push_back (e.data1);
        return notes;
    }

    Module_arp_retrig arp;
    int blockSize;
    juce::int64 clock = 0;
    bool hostPlaying = false;
    juce::int64 hostPosition = 0;
    std::vector<Event> events;
};

// Matches on any channel; tests that care about the channel read it from the low four bits of
// status.
bool isAllNotesOff (const Event& e) { return (e.status & 0xF0) == 0xB0 && e.data1 == 123 && e.data2 == 0; }

//==============================================================================
struct ModeCase
{
    int mode;
    std::vector<int> expected;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside ModeCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo (const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class ArpModeOrder : public ::testing::TestWithParam<ModeCase>
{};

TEST_P (ArpModeOrder, PlaysTheHeldNotesInTheModesOrder)
{
    ArpRig rig;
    rig.arp.mode = GetParam().mode;
    rig.hold ({ 67, 60, 64 });   // arrival order must not matter
    // Steps at 0, 6000 and so on up to 42000 give eight notes. A full cycle of a two-way mode over
    // three keys takes six steps, so eight also show the pattern coming round again.
    rig.runThrough (7 * 6000);

    EXPECT_EQ (rig.noteOnNumbers (8), GetParam().expected);
}

// A fresh pattern starts on the second-lowest note; the two-way modes repeat their end notes.
INSTANTIATE_TEST_SUITE_P (Modes, ArpModeOrder,
                          ::testing::Values (ModeCase { 0, { 64, 67, 60, 64, 67, 60, 64, 67 } },   // up
                                             ModeCase { 1, { 64, 60, 67, 64, 60, 67, 64, 60 } },   // down
                                             ModeCase { 2, { 64, 67, 67, 64, 60, 60, 64, 67 } },   // up&down
                                             ModeCase { 3, { 64, 60, 60, 64, 67, 67, 64, 60 } }));   // down&up

TEST (Arpeggiator, ChordModeSoundsEveryHeldNoteEachStep)
{
    ArpRig rig;
    rig.arp.mode = 5;
    rig.hold ({ 60, 64, 67 });
    rig.runThrough (2 * 6000);

    const auto ons = rig.noteOns();
    ASSERT_EQ (ons.size(), 9u);
    for (size_t i = 0; i < ons.size(); ++i)
    {
        // Integer division sorts the nine events into steps of three: i = 4 belongs to step 1, due
        // at sample 6000, and i % 3 = 1 picks its second note, 64.
        EXPECT_EQ (ons[i].time, (juce::int64) (i / 3) * 6000);
        EXPECT_EQ (ons[i].data1, (std::vector<int> { 60, 64, 67 })[i % 3]);
    }
}

TEST (Arpeggiator, RandomModePlaysOnlyHeldNotes)
{
    ArpRig rig;
    rig.arp.mode = 4;
    rig.hold ({ 48, 55, 62, 69 });
    rig.runThrough (39 * 6000);

    const auto ons = rig.noteOns();
    // Checked first because the loop below would pass on an empty record.
    ASSERT_EQ (ons.size(), 40u);
    for (const auto& e : ons)
        EXPECT_TRUE (e.data1 == 48 || e.data1 == 55 || e.data1 == 62 || e.data1 == 69) << e.data1;
}

TEST (Arpeggiator, EveryStepSwitchesOffThePreviousNoteAtTheSameSample)
{
    ArpRig rig;
    rig.hold ({ 60, 64 });
    rig.runThrough (4 * 6000);

    // The number of the note now sounding, or -1 for silence. The record keeps buffer order, so a
    // note-on placed ahead of the note-off fails even when both carry the same time. A repeated
    // note-off fails too, as its number can't equal -1.
    int sounding = -1;
    for (const auto& e : rig.events)
    {
        if ((e.status & 0xF0) == 0x80)
        {
            EXPECT_EQ (e.data1, sounding);
            sounding = -1;
        }
        else if ((e.status & 0xF0) == 0x90)
        {
            EXPECT_EQ (sounding, -1) << "note-on before the last note was switched off";
            sounding = e.data1;
        }
        EXPECT_EQ (e.status & 0x0F, 0) << "the pattern plays on channel 1";
    }
}

//==============================================================================
struct TimingCase
{
    int blockSize;
    double swing;
    std::vector<juce::int64> times;
};

void PrintTo (const TimingCase& c, std::ostream* os) { *os << "block " << c.blockSize << " swing " << c.swing; }

class ArpFreeRunningTiming : public ::testing::TestWithParam<TimingCase>
{};

TEST_P (ArpFreeRunningTiming, StepsFallOnTheSwungGrid)
{
    // 120 bpm, 1/16 steps at 48 kHz: 6000 samples a step
    const auto& c = GetParam();
    ArpRig rig (c.blockSize);
    rig.arp.swing = c.swing;
    rig.hold ({ 60 });
    // Stopping at the last expected time lets the comparison of whole lists catch surplus steps as
    // well as misplaced ones.
    rig.runThrough (c.times.back());

    std::vector<juce::int64> times;
    for (const auto& e : rig.noteOns())
        times.push_back (e.time);
    EXPECT_EQ (times, c.times);
}

// Swing moves the second step of each 12000-sample pair to 6000 + swing x 6000 and leaves the
// first in place: 0.9 gives 11400, -0.9 gives 600 and 0.5 gives 9000. With one-sample blocks the
// step timing has to carry over thousands of process calls.
INSTANTIATE_TEST_SUITE_P (Swing, ArpFreeRunningTiming,
                          ::testing::Values (TimingCase { 512, 0.9, { 0, 11400, 12000, 23400, 24000 } },
                                             TimingCase { 512, -0.9, { 0, 600, 12000, 12600, 24000 } },
                                             TimingCase { 600,
                                                          0.0,
                                                          { 0, 6000, 12000,
                                                            18000 } },   // steps that end exactly on a block boundary
                                             TimingCase { 1, 0.5, { 0, 9000, 12000, 21000 } }));

struct VelocityCase
{
    int pattern;
    std::vector<int> velocities;
};

void PrintTo (const VelocityCase& c, std::ostream* os) { *os << "pattern " << c.pattern; }

class ArpAccents : public ::testing::TestWithParam<VelocityCase>
{};

TEST_P (ArpAccents, AccentsFollowThePattern)
{
    ArpRig rig;
    rig.arp.velocityPattern = GetParam().pattern;
    // hold presses the keys at velocity 100, yet the tables expect 127 and 34: the output velocity
    // comes from the accent pattern, not from the key.
    rig.hold ({ 60, 62, 64, 65 });
    rig.runThrough (5 * 6000);

    std::vector<int> velocities;
    for (const auto& e : rig.noteOns())
        velocities.push_back (e.data2);
    EXPECT_EQ (velocities, GetParam().velocities);
}

// Counting steps from 0, pattern 1 accents steps 0 and 4, pattern 2 the even steps and pattern 3
// the odd ones. The number 17 must give the same full accents as pattern 0.
INSTANTIATE_TEST_SUITE_P (Patterns, ArpAccents,
                          ::testing::Values (VelocityCase { 0, { 127, 127, 127, 127, 127, 127 } },
                                             VelocityCase { 1, { 127, 34, 34, 34, 127, 34 } },
                                             VelocityCase { 2, { 127, 34, 127, 34, 127, 34 } },
                                             VelocityCase { 3, { 34, 127, 34, 127, 34, 127 } },
                                             VelocityCase { 17, { 127, 127, 127, 127, 127, 127 } }));

TEST (Arpeggiator, RandomAccentsUseOnlyTheTwoVelocities)
{
    ArpRig rig;
    rig.arp.velocityPattern = 4;
    // Differs from the 34 of the fixed patterns, which shows that this field sets the soft
    // velocity.
    rig.arp.lowVelocity = 50;
    rig.hold ({ 60, 62, 64, 65 });
    rig.runThrough (30 * 6000);
    for (const auto& e : rig.noteOns())
        EXPECT_TRUE (e.data2 == 127 || e.data2 == 50) << e.data2;
}

TEST (Arpeggiator, JumpTransposesEveryOtherPass)
{
    ArpRig rig;
    rig.arp.jump = 12;
    rig.hold ({ 60, 64, 67 });
    rig.runThrough (8 * 6000);
    // The first pass begins on the second key and so has two steps, 64 and 67. The next pass adds
    // 12 (72, 76, 79), the third returns to 60, 64, 67, and the final 72 opens another raised
    // pass.
    EXPECT_EQ (rig.noteOnNumbers (9), (std::vector<int> { 64, 67, 72, 76, 79, 60, 64, 67, 72 }));
}

TEST (Arpeggiator, OneHeldNoteAltersWithTheJumpEachStep)
{
    ArpRig rig;
    rig.arp.jump = -7;
    rig.hold ({ 60 });
    rig.runThrough (3 * 6000);
    // With one key a pass is a single step, so the jump comes and goes step by step: 60, then 60 -
    // 7 = 53.
    EXPECT_EQ (rig.noteOnNumbers (4), (std::vector<int> { 60, 53, 60, 53 }));
}

TEST (Arpeggiator, StepsTransposedOutOfRangeAreSilent)
{
    ArpRig rig;
    rig.arp.jump = 12;
    // 120 + 12 = 132 is above the highest MIDI note, 127. Of the six steps from 0 to 30000, the
    // three raised ones stay silent but still count as steps.
    rig.hold ({ 120 });
    rig.runThrough (5 * 6000);

    const auto ons = rig.noteOns();
    ASSERT_EQ (ons.size(), 3u);
    for (const auto& e : ons)
        EXPECT_EQ (e.data1, 120);
    for (const auto& e : rig.events)
    {
        if ((e.status & 0xF0) == 0x80)
        {
            EXPECT_EQ (e.data1, 120) << "only sounded notes are switched off";
        }
    }
}

//==============================================================================
TEST (Arpeggiator, HostSyncedGridIsAnchoredAtPositionZero)
{
    // 120 bpm at 48 kHz, swing 0.5: L = 6000, S = 3000; odd steps at 9000 past each pair's start
    ArpRig rig;
    rig.arp.swing = 0.5;
    rig.arp.updateHostGrid (120.0, 48000.0, 1.0);
    ASSERT_EQ (rig.arp.getStepLength(), 6000);
    ASSERT_EQ (rig.arp.getSwingLength(), 3000);

    rig.hostPlaying = true;
    rig.hostPosition = 5000;   // the host starts mid-way through the first pair
    // Position 5000 lies between the grid steps at 0 and 9000, so pressing the keys sounds nothing
    // yet; with the host stopped the pattern would start at once.
    rig.hold ({ 60, 64 });
    std::vector<int> steps;
    // The last block starts at 5000 + 60 x 512 = 35720 and so contains the step at 36000.
    while (rig.hostPosition < 36000)
    {
        rig.block();
        steps.push_back (rig.arp.getCurrentStep());
    }

    std::vector<juce::int64> positions;
    for (const auto& e : rig.noteOns())
        positions.push_back (e.time + 5000);   // the rig's clock started at host position 5000
    EXPECT_EQ (positions, (std::vector<juce::int64> { 9000, 12000, 21000, 24000, 33000, 36000 }));
    // The published step runs from 1 to 4: 6 % 4 + 1 = 3.
    EXPECT_EQ (steps.back(), 3);   // step count 6 at 36000
}

TEST (Arpeggiator, HostJumpBackRestartsThePattern)
{
    ArpRig rig;
    rig.hostPlaying = true;
    rig.hold ({ 60, 64, 67 });
    rig.runThrough (6000);   // steps at 0 and 6000: 64, 67
    // Only the song position goes back; clock runs on. A pattern that merely continued would play
    // 60 next, so the 64 below proves the restart.
    rig.hostPosition = 0;   // the host loops back
    rig.block();

    EXPECT_EQ (rig.noteOnNumbers (3), (std::vector<int> { 64, 67, 64 }));
}

TEST (Arpeggiator, WhileTheHostPlaysTheInputNeverReachesTheOutput)
{
    ArpRig rig;
    rig.hostPlaying = true;
    rig.hold ({ 60 });
    const auto out = rig.block (
        { juce::MidiMessage::pitchWheel (1, 0), juce::MidiMessage::controllerEvent (1, 1, 90) });
    // The modulation wheel message fails this check as well, since all-notes-off is the one
    // control change let through.
    for (const auto& e : out)
        EXPECT_TRUE ((e.status & 0xF0) == 0x80 || (e.status & 0xF0) == 0x90 || isAllNotesOff (e)) << e.status;
    for (const auto& e : rig.events)
        EXPECT_NE (e.status & 0xF0, 0xE0);
}

TEST (Arpeggiator, HostPlayingWithoutKeysSendsNoteOffAndAllNotesOffEachStep)
{
    ArpRig rig;
    rig.hostPlaying = true;
    rig.hold ({ 60 });
    rig.block ({ juce::MidiMessage::noteOff (1, 60) });
    // Drops what the key press and its release produced, so the count below covers just the steps
    // without keys.
    rig.events.clear();
    rig.runThrough (18000);

    int allNotesOffOnChannel1 = 0;
    for (const auto& e : rig.events)
        if (isAllNotesOff (e) && (e.status & 0x0F) == 0)
            ++allNotesOffOnChannel1;
    EXPECT_EQ (allNotesOffOnChannel1, 3);   // steps at 6000, 12000, 18000
    EXPECT_TRUE (rig.noteOns().empty());
}

//==============================================================================
TEST (Arpeggiator, ReleasingEveryKeySendsAllNotesOffOnAllChannelsAndRestarts)
{
    ArpRig rig;
    rig.hold ({ 60, 64, 67 });
    rig.runThrough (6000);
    // Lets the keys go in three ways: a plain note-off, a note-on with velocity 0, and a note-off
    // on channel 3 for a key pressed on channel 1. Held notes are thus matched by number, whatever
    // the channel.
    const auto out = rig.block ({ juce::MidiMessage::noteOff (1, 60),
                                  juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0),
                                  juce::MidiMessage::noteOff (3, 67) });

    std::vector<int> channels;
    for (const auto& e : out)
        if (isAllNotesOff (e))
        {
            EXPECT_EQ (e.time, rig.clock - rig.blockSize);
            channels.push_back ((e.status & 0x0F) + 1);
        }
    EXPECT_EQ (channels.size(), 16u);
    EXPECT_TRUE (rig.arp.getHeldNotes().isEmpty());

    // noteOnNumbers reads from the start of the record, so the old phrase must go before the new
    // first note can be checked.
    rig.events.clear();
    rig.hold ({ 60, 64, 67 });
    EXPECT_EQ (rig.noteOnNumbers (1), (std::vector<int> { 64 })) << "a new phrase starts from the pattern's beginning";
    // The new phrase sounds on the first sample of the block that brings the keys, without waiting
    // for the old 6000-sample grid.
    EXPECT_EQ (rig.noteOns().front().time, rig.clock - rig.blockSize);
}

TEST (Arpeggiator, ResetControllerOnAnyChannelClearsTheHeldNotes)
{
    for (int controller : { 123, 120, 121 })
    {
        SCOPED_TRACE (controller);
        ArpRig rig;
        rig.hold ({ 60, 64 });
        // The keys were pressed on channel 1, but the controller arrives on channel 10.
        const auto out = rig.block ({ juce::MidiMessage::controllerEvent (10, controller, 0) });
        EXPECT_TRUE (rig.arp.getHeldNotes().isEmpty());
        int allNotesOff = 0;
        for (const auto& e : out)
            allNotesOff += isAllNotesOff (e) && e.time == rig.clock - rig.blockSize ? 1 : 0;
        EXPECT_EQ (allNotesOff, 16);
    }
}

TEST (Arpeggiator, PrepareForgetsHeldNotesAndPublishesStepOneToFour)
{
    ArpRig rig;
    rig.hold ({ 60, 64 });
    std::vector<int> steps;
    for (int i = 0; i < 6; ++i)
    {
        // In the first round clock is already at 512 after hold, so no block runs and the reading
        // follows the step at 0. The published number is one ahead of the step just played: 2
        // after the first, back to 1 after the fourth.
        rig.runThrough (i * 6000);
        steps.push_back (rig.arp.getCurrentStep());
    }
    EXPECT_EQ (steps, (std::vector<int> { 2, 3, 4, 1, 2, 3 }));

    rig.arp.prepare (44100.0);
    EXPECT_TRUE (rig.arp.getHeldNotes().isEmpty());
    EXPECT_EQ (rig.arp.getSampleRate(), 44100.0);
}

TEST (Arpeggiator, KeysAddedWhenSwitchedOnStartThePattern)
{
    ArpRig rig;
    // Added out of order, with a duplicate and a number above 127; the list must end up sorted,
    // with 60 once and without 200.
    rig.arp.addHeldNote (64);
    rig.arp.addHeldNote (60);
    rig.arp.addHeldNote (60);
    rig.arp.addHeldNote (200);
    EXPECT_EQ (rig.arp.getHeldNotes(), juce::Array<int> ({ 60, 64 }));
    // No MIDI enters this block, so the keys added directly have to start the pattern by
    // themselves.
    rig.block();
    EXPECT_EQ (rig.noteOnNumbers (1), (std::vector<int> { 64 }));
}

//==============================================================================
TEST (ArpeggiatorTempo, UnusableHostTempoKeepsTheGrid)
{
    Module_arp_retrig arp;
    arp.updateHostGrid (140.0, 48000.0, 1.0);
    const auto length = arp.getStepLength();
    // 48000 x 60 / 560 is about 5142.86, and the step length is rounded up to 5143.
    ASSERT_EQ (length, (juce::int64) std::ceil (48000.0 * 60.0 / (140.0 * 4.0)));

    for (double tempo :
         { 0.0, -90.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        arp.updateHostGrid (tempo, 48000.0, 1.0);
        EXPECT_EQ (arp.getStepLength(), length) << tempo;
    }
}

TEST (ArpeggiatorTempo, GridRemadeWithoutAUsableTempoRunsAt120)
{
    for (double tempo : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        // A new arpeggiator for each tempo, so no earlier usable tempo can be kept. The fallback
        // of 120 bpm gives 6000 x 2.0 = 12000 samples.
        Module_arp_retrig arp;
        arp.updateHostGrid (tempo, 48000.0, 2.0);   // 1/8 steps
        EXPECT_EQ (arp.getStepLength(), 12000) << tempo;
        EXPECT_EQ (arp.getSwingLength(), 0);
    }
}

TEST (ArpeggiatorTempo, FreeRunningClockWithJunkTempoRunsAt120)
{
    for (float tempo : { 0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        ArpRig rig;
        // The rig's constructor has already given the host grid a good tempo; this puts the junk
        // value into the field for the free-running clock.
        rig.arp.bpm = tempo;
        rig.hold ({ 60 });
        rig.runThrough (3 * 6000);
        std::vector<juce::int64> times;
        for (const auto& e : rig.noteOns())
            times.push_back (e.time);
        EXPECT_EQ (times, (std::vector<juce::int64> { 0, 6000, 12000, 18000 })) << tempo;
    }
}

TEST (ArpeggiatorTempo, HostPlayingAtTempoZeroStillSteps)
{
    Module_arp_retrig arp;
    arp.prepare (48000.0);
    arp.updateHostGrid (0.0, 48000.0, 1.0);   // no tempo from the very start: 120 bpm
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> audio (2, 512);
    int noteOns = 0;
    for (juce::int64 pos = 0; pos <= 3 * 6000; pos += 512)
    {
        arp.process ({ true, pos }, audio, midi);
        for (const auto e : midi)
            noteOns += (e.data[0] & 0xF0) == 0x90 ? 1 : 0;
        // The buffer is input and output at once. Without clearing it, the notes just written
        // would go back in as pressed keys in the next block.
        midi.clear();
    }
    // The last block starts at 17920 and reaches the step at 18000, so the steps are 0, 6000,
    // 12000 and 18000.
    EXPECT_EQ (noteOns, 4);
}
}   // namespace

// Each random step draws a fresh seed: over many steps every held note comes up, and both velocities.
TEST (Arpeggiator, RandomModeReachesEveryHeldNoteAndBothVelocities)
{
    ArpRig rig (64);
    rig.arp.mode = 4;
    rig.arp.velocityPattern = 4;
    rig.arp.updateHostGrid (120.0, 48000.0, 0.125);   // a step every 750 samples
    rig.hold ({ 40, 47, 54, 61, 68 });
    // About 128000 samples at 750 a step make 171 steps. If the five notes are drawn evenly, the
    // chance that a given one never comes up is 0.8 to the power of 171, less than 1 in 10^16, so
    // chance failures are not a concern.
    rig.runThrough (2000 * 64);

    const auto ons = rig.noteOns();
    ASSERT_GT (ons.size(), 150u);
    std::set<int> notes, velocities;
    for (const auto& e : ons)
    {
        notes.insert (e.data1);
        velocities.insert (e.data2);
    }
    EXPECT_EQ (notes, (std::set<int> { 40, 47, 54, 61, 68 }));
    EXPECT_EQ (velocities, (std::set<int> { 34, 127 }));
}
