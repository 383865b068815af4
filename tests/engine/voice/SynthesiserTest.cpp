/*
 * Plays timed notes through the whole synthesiser and checks which voices sound, which are stolen,
 * and the pitch and level that come out. With SynthRig, events are queued at absolute times in
 * seconds, while render takes a duration, continues where the last call stopped and returns just
 * that stretch. A stolen voice sounds on through a short fade: soundingVoices counts it,
 * activeVoices and keptNotes do not. The pitch-wheel and pedal tests feed blocks to the processor
 * directly.
 */
#include "support/AllocationCounter.h"
#include "support/SignalMeasures.h"
#include "support/SynthRig.h"

#include <algorithm>

using namespace ParameterRow;

namespace
{
// Works on its own copy of the vector. Expected lists can then be written in ascending order,
// whichever voice took which note; repeated notes stay in the list.
std::vector<int> sorted (std::vector<int> v)
{
    std::sort (v.begin(), v.end());
    return v;
}

/** Notes of the voices that are sounding and not stolen. */
std::vector<int> keptNotes (const test::SynthRig& rig)
{
    std::vector<int> notes;
    for (int i = 0; i < rig.processor.synth.getNumVoices(); ++i)
        if (auto* v = rig.processor.synth.getSynthVoice (i); v->isActive() && ! v->stolen)
            notes.push_back (v->getCurrentlyPlayingNote().initialNote);
    return sorted (notes);
}

/** A long release, so that released voices keep sounding through the test. */
void holdReleases (test::SynthRig& rig)
{
    rig.set (release1, 4.0f);
    // Zero sustain would end a held voice by itself, so full sustain is needed as much as the long
    // release.
    rig.set (sustain1, 1.0f);
}
}   // namespace

//==============================================================================
// Four voices allowed, keys 50, 60, 55, 70 held in that order (each in its own block), then one more.
struct StealCase
{
    const char* name;
    std::vector<juce::MidiMessage> before;   // after the four keys, before the new one
    juce::MidiMessage newNote;
    std::vector<int> kept;
};

class StealRule : public ::testing::TestWithParam<StealCase>
{};

TEST_P (StealRule, PicksTheVoiceByPreference)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);
    test::SynthRig rig;
    holdReleases (rig);
    rig.setVoiceCount (4);

    double t = 0.0;
    for (int note : { 50, 60, 55, 70 })
    {
        rig.noteOn (t, note);
        t += 0.02;
    }
    for (const auto& m : c.before)
    {
        rig.event (t, m);
        t += 0.02;
    }
    rig.event (t, c.newNote);
    // Stops 2 ms after the new note, inside the stolen voice's 5 ms fade, so five voices sound;
    // the next 20 ms outlast the fade and leave four.
    rig.render (t + 0.002);
    EXPECT_EQ (keptNotes (rig), c.kept);
    EXPECT_EQ (rig.soundingVoices(), 5);   // the stolen voice is still fading

    rig.render (0.02);
    EXPECT_EQ (rig.soundingVoices(), 4);
}

// In the first case the new 55 replaces the old one; had another voice gone, 55 would appear
// twice. In the second, 60 is in its release and goes. In the third the pedal keeps 55 sounding
// with its key up, and it goes although 60 is older. In the last, 50 is the oldest but also the
// lowest and 70 is the highest, so 60, the next oldest, goes.
INSTANTIATE_TEST_SUITE_P (Preferences, StealRule,
                          ::testing::Values (StealCase { "oldest voice of the same note number",
                                                         {},
                                                         juce::MidiMessage::noteOn (2, 55, 1.0f),
                                                         { 50, 55, 60, 70 } },
                                             StealCase { "oldest released voice",
                                                         { juce::MidiMessage::noteOff (1, 60) },
                                                         juce::MidiMessage::noteOn (1, 65, 1.0f),
                                                         { 50, 55, 65, 70 } },
                                             StealCase { "oldest voice without a key down",
                                                         { juce::MidiMessage::controllerEvent (1, 64, 127),
                                                           juce::MidiMessage::noteOff (1, 55) },
                                                         juce::MidiMessage::noteOn (1, 65, 1.0f),
                                                         { 50, 60, 65, 70 } },
                                             StealCase { "oldest voice other than the lowest and highest",
                                                         {},
                                                         juce::MidiMessage::noteOn (1, 65, 1.0f),
                                                         { 50, 55, 65, 70 } }));

// Two voices hold just the lowest and the highest key, so the rule that spares both finds no
// voice. 70 is then taken although 50 is older.
TEST (Synthesiser, HighestHeldNoteGoesBeforeTheLowest)
{
    test::SynthRig rig;
    holdReleases (rig);
    rig.setVoiceCount (2);
    rig.noteOn (0.0, 50);
    rig.noteOn (0.02, 70);
    rig.noteOn (0.04, 60);
    rig.render (0.05);
    EXPECT_EQ (keptNotes (rig), (std::vector<int> { 50, 60 }));
}

TEST (Synthesiser, StolenVoicesStopCountingSoEveryNewKeyStealsAgain)
{
    test::SynthRig rig;
    holdReleases (rig);
    rig.setVoiceCount (16);
    for (int k = 0; k < 16; ++k)
        rig.noteOn (0.0, 40 + k);
    // The first key steals 41. The second must pass over that fading voice and steal 42, which
    // leaves 16 active and 2 fading, 18 sounding.
    rig.noteOn (0.1, 56);
    rig.noteOn (0.1, 57);
    rig.render (0.101);
    EXPECT_EQ (rig.activeVoices(), 16);
    EXPECT_EQ (rig.soundingVoices(), 18);

    // 41 and 42 went, the oldest voices other than the lowest and the highest held notes
    std::vector<int> expected { 40 };
    for (int note = 43; note <= 57; ++note)
        expected.push_back (note);
    EXPECT_EQ (keptNotes (rig), expected);

    rig.render (0.02);   // their 5 ms fades are over
    EXPECT_EQ (rig.soundingVoices(), 16);
}

TEST (Synthesiser, The41stNoteStealsButFindsNoFreeVoice)
{
    test::SynthRig rig;
    holdReleases (rig);
    rig.processor.applyVoiceCount (40);   // beyond the parameter's 20: every voice may hold a key
    for (int k = 0; k < 40; ++k)
        rig.noteOn (0.0, 30 + k);
    // 30 and 69 are the lowest and highest held keys, so 31 is stolen. Its voice is busy until the
    // fade ends, so the new key has none to start on.
    rig.noteOn (0.1, 70);
    rig.render (0.101);

    EXPECT_EQ (rig.soundingVoices(), 40);
    EXPECT_EQ (rig.activeVoices(), 39);   // the oldest unprotected voice (31) is fading
    EXPECT_EQ (keptNotes (rig).at (1), 32);
    const auto notes = rig.soundingNotes();
    EXPECT_EQ (std::count (notes.begin(), notes.end(), 70), 0);   // all 40 were sounding: the key is dropped
}

//==============================================================================
TEST (Synthesiser, RetriggerReusesTheVoiceOfARepeatedKey)
{
    for (const bool retrigger : { false, true })
    {
        SCOPED_TRACE (retrigger ? "Retrig on" : "Retrig off");
        test::SynthRig rig;
        holdReleases (rig);
        rig.set (monoretrig1, retrigger ? 1.0f : 0.0f);
        rig.noteOn (0.0, 60);
        rig.noteOn (0.1, 60);
        rig.render (0.2);
        // Off, the second key gets its own voice while the first, with its 4 s release, still
        // sounds; on, the same voice is used again.
        EXPECT_EQ (rig.soundingVoices(), retrigger ? 1 : 2);
    }
}

TEST (Synthesiser, MonoReturnsToTheNewestHeldKey)
{
    test::SynthRig rig;
    rig.set (release1, 0.05f);
    rig.setVoiceCount (1);
    rig.set (gliderate, 4.0f);

    rig.noteOn (0.0, 48);
    rig.noteOn (0.2, 52);
    rig.render (0.3);
    EXPECT_EQ (rig.soundingNotes(), std::vector<int> { 52 });

    rig.noteOff (0.3, 52);   // the newest key: back to C
    auto audio = rig.render (0.5);
    EXPECT_EQ (rig.soundingNotes(), std::vector<int> { 48 });
    EXPECT_NEAR (test::fundamentalHz (test::slice (audio, 48000, 0.2, 0.5), 48000), 130.81, 0.3);

    rig.noteOn (0.8, 52);
    rig.noteOff (0.9, 48);   // an older key: nothing changes
    audio = rig.render (0.4);
    EXPECT_EQ (rig.soundingNotes(), std::vector<int> { 52 });
    EXPECT_NEAR (test::fundamentalHz (test::slice (audio, 48000, 0.15, 0.4), 48000), 164.81, 0.3);

    // 48 was let go at 0.9 s while 52 sounded. If it still counted as held, the voice would return
    // to it here and the count would not reach 0.
    rig.noteOff (1.2, 52);   // the last key: released
    rig.render (0.4);
    EXPECT_EQ (rig.soundingVoices(), 0);
}

TEST (Synthesiser, MonoGlidesToTheNewKey)
{
    test::SynthRig rig;
    rig.setVoiceCount (1);
    rig.set (gliderate, 300.0f);
    rig.noteOn (0.0, 57);
    rig.noteOn (0.5, 69);   // legato: glides from A3 to A4 over 300 ms
    const auto audio = rig.render (1.2);
    auto pitchAt = [&] (double from, double to) {
        return test::fundamentalHz (test::slice (audio, 48000, from, to), 48000);
    };

    EXPECT_NEAR (pitchAt (0.3, 0.5), 220.0, 0.5);
    // Centred on 0.65 s, halfway through the glide. The wide limits hold whether it runs evenly in
    // pitch, about 311 Hz there, or in frequency, 330 Hz.
    const double midway = pitchAt (0.62, 0.68);
    EXPECT_GT (midway, 250.0);
    EXPECT_LT (midway, 400.0);
    EXPECT_NEAR (pitchAt (0.9, 1.2), 440.0, 0.8);
}

TEST (Synthesiser, MonoRetriggerRestartsTheEnvelopeOnALegatoKey)
{
    auto levelAfterSecondKey = [] (bool retrigger) {
        test::SynthRig rig;
        rig.setVoiceCount (1);
        rig.set (monoretrig1, retrigger ? 1.0f : 0.0f);
        rig.set (attack1, 0.1f);
        rig.set (decay1, 0.3f);
        rig.set (sustain1, 0.3f);
        rig.noteOn (0.0, 57);
        rig.noteOn (1.0, 57 + 12);
        const auto audio = rig.render (1.2);
        // By 0.9 s attack and decay are over and the level rests at 0.3. The later slice lies 50
        // to 100 ms after the second key: without a restart the ratio is about 1, while a new
        // linear attack from zero would pass from 0.5 to 1 there, roughly 2.5 times the sustain.
        return test::rms (test::slice (audio, 48000, 1.05, 1.1)) / test::rms (test::slice (audio, 48000, 0.9, 1.0));
    };
    EXPECT_NEAR (levelAfterSecondKey (false), 1.0, 0.15);
    EXPECT_GT (levelAfterSecondKey (true), 2.0);
}

//==============================================================================
TEST (Synthesiser, AllNotesOffAndAllSoundOffReleaseEveryVoice)
{
    // Controller 123 is All Notes Off and 120 All Sound Off. Both must reach notes on channels 1
    // and 3 though sent on 7, in poly and in mono.
    for (const int controller : { 123, 120 })
    {
        SCOPED_TRACE (controller);
        for (const int voices : { 16, 1 })
        {
            test::SynthRig rig;
            rig.set (release1, 0.05f);
            rig.setVoiceCount (voices);
            rig.noteOn (0.0, 48);
            rig.noteOn (0.0, 52);
            rig.noteOn (0.0, 55, 1.0f, 3);
            rig.event (0.2, juce::MidiMessage::controllerEvent (7, controller, 0));   // any channel
            rig.render (0.5);
            EXPECT_EQ (rig.soundingVoices(), 0);

            rig.noteOn (0.5, 60);   // the held-note stack is empty: nothing returns after this key
            rig.noteOff (0.6, 60);
            rig.render (0.5);
            EXPECT_EQ (rig.soundingVoices(), 0);
        }
    }
}

TEST (Synthesiser, PitchWheelOnAnyChannelBendsEveryVoice)
{
    DrelinAudioProcessor p;
    test::setPlain (p, pbrange, 12.0f);
    test::setPlain (p, numvoices, 1.0f);
    p.prepareToPlay (48000, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<float> out;
    for (int block = 0; block < 120; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, 1.0f), 0);
        if (block == 40)
            midi.addEvent (juce::MidiMessage::pitchWheel (5, 16383), 0);   // full up: an octave
        p.processBlock (buffer, midi);
        EXPECT_TRUE (midi.isEmpty());
        // Leaves out the note before the bend and the 20 blocks from it on, about 0.21 s, so that
        // the settled pitch is measured: 220 Hz raised by the 12 semitones of range is 440.
        if (block >= 60)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }
    EXPECT_NEAR (test::fundamentalHz (out, 48000), 440.0, 1.0);
    for (int i = 0; i < p.synth.getNumVoices(); ++i)   // sounding or not, every voice has the bend
        EXPECT_NEAR (dynamic_cast<SynthVoiceMPE*> (p.synth.getVoice (i))->getPitchBendRatio(), 2.0, 1.0e-3);
}

TEST (Synthesiser, SustainPedalHoldsReleasedKeysUntilItLifts)
{
    DrelinAudioProcessor p;
    test::setPlain (p, release1, 0.05f);
    p.prepareToPlay (48000, 512);
    juce::AudioBuffer<float> buffer (2, 512);

    // Sends the messages at the start of the first block and runs the others with no MIDI. Keys
    // and pedal carry over between calls, so the checks below depend on their order.
    auto soundingAfter = [&] (std::vector<juce::MidiMessage> messages, int blocks) {
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                for (const auto& m : messages)
                    midi.addEvent (m, 0);
            p.processBlock (buffer, midi);
        }
        int count = 0;
        for (int i = 0; i < p.synth.getNumVoices(); ++i)
            count += p.synth.getVoice (i)->isActive() ? 1 : 0;
        return count;
    };

    EXPECT_EQ (soundingAfter ({ juce::MidiMessage::noteOn (1, 60, 1.0f), juce::MidiMessage::noteOn (1, 64, 1.0f) }, 5),
               2);
    // 20 blocks last about 0.21 s, four times the 50 ms release: without the pedal, 60 would be
    // gone by then.
    EXPECT_EQ (
        soundingAfter ({ juce::MidiMessage::controllerEvent (1, 64, 127), juce::MidiMessage::noteOff (1, 60) }, 20), 2);
    EXPECT_EQ (soundingAfter ({ juce::MidiMessage::controllerEvent (1, 64, 0) }, 20), 0);   // even the key still down
}

// The synthesiser's copy of a block holds MidiBlock::maxEvents channel messages: the next ones
// are dropped, never room made for them (that would allocate on the audio thread); SysEx, which
// means nothing to it, is left out without being read.
TEST (Synthesiser, ABlockPastItsCapacityDropsTheRestWithoutAHeapCall)
{
    // One short of the limit, the note-on takes the last place; at the limit it is the first to be
    // dropped. The two SysEx messages must not use places, or the note would be lost in both runs.
    for (const int controllersBefore : { MidiBlock::maxEvents - 1, MidiBlock::maxEvents })
    {
        SCOPED_TRACE (controllersBefore);
        test::SynthRig rig;
        juce::uint8 bytes[300] = {};
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::createSysExMessage (bytes, (int) sizeof (bytes)), 0);
        // Positions wrap below 400 and the buffer sorts by position, so the note at 401 still
        // comes last however many controllers there are.
        for (int k = 0; k < controllersBefore; ++k)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, k % 128), k % 400);
        midi.addEvent (juce::MidiMessage::createSysExMessage (bytes, (int) sizeof (bytes)), 400);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 401);
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();

        // Made after the rig and both buffers, so that their own allocations stay out of the
        // count.
        test::ScopedAllocationCounter heap;
        rig.processor.synth.renderNextBlock (buffer, midi, 512);
        EXPECT_EQ (heap.count(), 0u);
        EXPECT_EQ (rig.activeVoices(), controllersBefore < MidiBlock::maxEvents ? 1 : 0);
    }
}
