/*
 * Checks how long the envelope's attack, decay and release last, how level and gain move on a
 * retrigger or a changed sustain, and how notes in a MIDI buffer steer it. The first tests call
 * noteOn and noteOff directly and use samplesWhile to count samples until the stage changes. The
 * AdsrEnvelopeBlockMode tests go through processBlock, whose return value is the output at the end
 * of the block, so it tells how many samples the attack has run. makeEnvelope serves both groups;
 * at 48 kHz a 10 ms attack climbs 1/480 per sample.
 */
#include "engine/modulation/AdsrEnvelope.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace
{
using Stage = AdsrEnvelope::Stage;

/** Samples until the envelope leaves the given stage (or limit samples pass). */
int samplesWhile (AdsrEnvelope& env, Stage stage, int limit = 10'000'000)
{
    // The call that changes the stage is counted, so a one-sample segment gives 1 and an envelope
    // already in another stage gives 0. The limit ends the loop for a stage that doesn't finish by
    // itself, such as a held sustain.
    int n = 0;
    while (env.getStage() == stage && n < limit)
    {
        env.getNextSample();
        ++n;
    }
    return n;
}

AdsrEnvelope makeEnvelope (float fs, float a, float d, float s, float r, float curveControl = 0.5f)
{
    AdsrEnvelope env;
    env.setSampleRate (fs);
    env.setCurve (curveControl);
    env.setParameters (a, d, s, r);
    return env;
}

// The unnamed namespace keeps this type apart from the arpeggiator tests' TimingCase, which has
// other fields; two different global types of one name would break C++'s one-definition rule.
struct TimingCase
{
    float sampleRate, seconds, curveControl;
};

// The levels step in single precision, so long segments drift by a few samples in ten thousand.
double tolerance (double samples) { return samples * 1.0e-3 + 2.0; }

class SegmentTiming : public ::testing::TestWithParam<TimingCase>
{};
}

TEST_P (SegmentTiming, AttackTakesItsTime)
{
    const auto c = GetParam();
    auto env = makeEnvelope (c.sampleRate, c.seconds, 0.1f, 0.5f, 0.1f, c.curveControl);
    env.noteOn (127);
    EXPECT_NEAR (samplesWhile (env, Stage::attack), c.sampleRate * c.seconds, tolerance (c.sampleRate * c.seconds));
}

TEST_P (SegmentTiming, DecayToZeroSustainTakesExactlyItsTimeAndEndsTheNote)
{
    const auto c = GetParam();
    auto env = makeEnvelope (c.sampleRate, 0.0f, c.seconds, 0.0f, 1.0f, c.curveControl);
    env.noteOn (127);
    samplesWhile (env, Stage::attack);
    // Let the sustain slew (20 ms from 1 down to 0) finish first so the decay meets a steady 0.
    AdsrEnvelope steady = makeEnvelope (c.sampleRate, 0.0f, c.seconds, 0.0f, 1.0f, c.curveControl);
    // The slew also runs while the envelope is idle, so 30 ms of silence is enough: 1440 samples
    // at 48 kHz against the 960 that the slew needs.
    steady.advance ((int) (0.03f * c.sampleRate));
    steady.noteOn (127);
    samplesWhile (steady, Stage::attack);
    const int decaySamples = samplesWhile (steady, Stage::decay);
    EXPECT_NEAR (decaySamples, c.sampleRate * c.seconds, tolerance (c.sampleRate * c.seconds));
    EXPECT_EQ (steady.getStage(), Stage::idle) << "no key release needed";
}

TEST_P (SegmentTiming, ReleaseFromFullLevelTakesItsTime)
{
    const auto c = GetParam();
    auto env = makeEnvelope (c.sampleRate, 0.0f, 0.01f, 1.0f, c.seconds, c.curveControl);
    env.noteOn (127);
    env.advance (100);
    // Even at 22050 Hz the 10 ms decay would last about 220 samples. Sustain is reached within 100
    // because at a sustain of 1 there is nothing to fall.
    ASSERT_EQ (env.getStage(), Stage::sustain);
    env.noteOff();
    // The curve aims at -a and would cross 0 after exactly the release time; the note ends earlier, where
    // it crosses the 1e-4 floor: a hair earlier for straight curves, sooner for the sharpest ones.
    const double a = std::max (1.0e-6, 0.1 - 0.0999 * c.curveControl * c.curveControl);
    // For a control of 0.5, a is about 0.075 and the note ends after 99.95% of the release time.
    // For 1.0, a is 0.0001 and it ends after about 92.5%: some 88800 samples instead of 96000 in
    // the 96 kHz case.
    const double expected = c.sampleRate * c.seconds * std::log ((1 + a) / (a + 1.0e-4)) / std::log ((1 + a) / a);
    EXPECT_NEAR (samplesWhile (env, Stage::release), expected, tolerance (expected));
    EXPECT_EQ (env.getNextSample(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Cases, SegmentTiming,
                          ::testing::Values (TimingCase { 48000, 0.01f, 0.0f }, TimingCase { 44100, 0.25f, 0.5f },
                                             TimingCase { 96000, 1.0f, 1.0f }, TimingCase { 22050, 0.05f, 0.8f },
                                             TimingCase { 192000, 0.002f, 0.3f }),
                          [] (const auto& param) { return "case" + std::to_string (param.index); });

TEST (AdsrEnvelope, DegenerateTimesAndRatesStillRunAtLeastOneSamplePerSegment)
{
    AdsrEnvelope env;
    // The fallback rate shows at the end of this test, where a one-second attack takes about 44100
    // samples.
    env.setSampleRate (-1.0f);   // falls back to 44100
    env.setParameters (0.0f, -1.0f, 0.5f, 0.0f);
    env.noteOn (100);
    EXPECT_EQ (samplesWhile (env, Stage::attack), 1);
    EXPECT_EQ (samplesWhile (env, Stage::decay), 1);
    env.advance (2000);   // let the sustain slew settle
    EXPECT_NEAR (env.getLevel(), 0.5f, 1.0e-6f);
    env.noteOff();
    // Zero is accepted as well as one.
    EXPECT_LE (samplesWhile (env, Stage::release), 1);

    env.setParameters (1.0f, 1.0f, 1.0f, 1.0f);
    env.noteOn (127);
    EXPECT_NEAR (samplesWhile (env, Stage::attack), 44100, tolerance (44100));
}

TEST (AdsrEnvelope, RetriggerRisesFromTheCurrentLevelAndSlewsTheGain)
{
    auto env = makeEnvelope (48000, 0.01f, 0.1f, 0.8f, 0.5f);
    env.noteOn (127);
    env.advance (10000);
    env.noteOff();
    env.advance (4800);
    const float level = env.getLevel();
    const float before = env.getLastOutput();
    ASSERT_GT (level, 0.1f);

    env.noteOn (40);   // a softer note: gain target (40/127)^2
    const float after = env.getNextSample();
    EXPECT_EQ (env.getStage(), Stage::attack);
    // The attack is linear: one sample adds 1/480 to the level left by the release, rather than
    // starting again from 0.
    EXPECT_NEAR (env.getLevel(), level + 1.0f / 480.0f, 1.0e-5f);
    // A gain set at once to (40/127)^2, about 0.099, would cut the output to roughly a tenth
    // within one sample.
    EXPECT_NEAR (after, before, 0.01f) << "neither the level nor the gain jumps";

    // The gain slews down over 20 ms: sustained output ends at 0.8 x (40/127)^2.
    env.advance (4800);
    const float target = 0.8f * (40.0f / 127.0f) * (40.0f / 127.0f);
    EXPECT_NEAR (env.getNextSample(), target, 1.0e-4f);
}

TEST (AdsrEnvelope, VelocitySensitivityZeroIgnoresVelocity)
{
    auto env = makeEnvelope (48000, 0.0f, 0.1f, 1.0f, 0.5f);
    // At full sensitivity, velocity 1 would give a gain of (1/127)^2, about 0.00006, so an output
    // of 1 leaves no doubt that velocity is ignored.
    env.velocitySensitivity = 0.0f;
    env.noteOn (1);
    env.advance (100);
    EXPECT_FLOAT_EQ (env.getNextSample(), 1.0f);
}

TEST (AdsrEnvelope, LoweringSustainWhileHeldFollowsItDownAndWaitsForRelease)
{
    auto env = makeEnvelope (48000, 0.0f, 0.01f, 0.5f, 0.05f);
    env.noteOn (127);
    env.advance (4800);
    ASSERT_EQ (env.getStage(), Stage::sustain);

    env.setParameters (0.0f, 0.01f, 0.0005f, 0.05f);   // stored as 0
    // The slew moves 1/960 per sample at 48 kHz, so 240 samples take 0.25 off the old sustain of
    // 0.5.
    env.advance (240);   // the slew covers the full range in 20 ms
    EXPECT_NEAR (env.getLastOutput(), 0.25f, 0.01f) << "the sustain slews, it doesn't jump";
    env.advance (2000);
    EXPECT_EQ (env.getLastOutput(), 0.0f);
    EXPECT_EQ (env.getStage(), Stage::sustain) << "stays held until note-off";

    env.noteOff();
    // The level is already 0, so the release ends on its first sample instead of lasting 50 ms.
    env.advance (1);
    EXPECT_TRUE (env.isIdle());
}

namespace
{
juce::MidiBuffer midiOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
{
    juce::MidiBuffer buffer;
    for (const auto& [message, position] : events)
        buffer.addEvent (message, position);
    return buffer;
}

AdsrEnvelope makeGlobalEnvelope()
{
    auto env = makeEnvelope (48000, 0.01f, 0.1f, 0.5f, 0.1f);
    // With no gain slew showing in the output, the block tests can compare it with the bare attack
    // ramp.
    env.gainStep = 1.0f;
    return env;
}
}

TEST (AdsrEnvelopeBlockMode, NoteOnStartsAtItsSamplePositionIgnoringVelocity)
{
    auto env = makeGlobalEnvelope();
    const float last = env.processBlock (512,
                                         midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 10), 256 } }));
    // The note at 256 leaves 256 samples of attack in the block, about 0.533. Velocity 10 would
    // have scaled that to almost nothing.
    EXPECT_NEAR (last, 256.0f / 480.0f, 1.0e-4f);
}

TEST (AdsrEnvelopeBlockMode, OverlappingNotesReleaseAtTheLastNoteOff)
{
    auto env = makeGlobalEnvelope();
    env.processBlock (64, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 0 },
                                    { juce::MidiMessage::noteOn (1, 64, 1.0f), 10 } }));
    env.processBlock (64, midiOf ({ { juce::MidiMessage::noteOff (1, 60), 0 } }));
    // The gate counts held notes, so the first note-off takes the count from two to one and
    // releases nothing.
    EXPECT_TRUE (env.isGateOn()) << "note 64 is still held";
    EXPECT_NE (env.getStage(), Stage::release);

    env.processBlock (
        64, midiOf ({ { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0), 5 } }));   // note-off as velocity 0
    EXPECT_FALSE (env.isGateOn());
    EXPECT_EQ (env.getStage(), Stage::release);
}

TEST (AdsrEnvelopeBlockMode, AllNotesOffAndAllSoundOffRelease)
{
    for (int controller : { 120, 123 })
    {
        SCOPED_TRACE (controller);
        auto env = makeGlobalEnvelope();
        env.processBlock (64, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 0 },
                                        { juce::MidiMessage::noteOn (1, 62, 1.0f), 1 },
                                        { juce::MidiMessage::controllerEvent (1, controller, 0), 30 } }));
        EXPECT_EQ (env.getStage(), Stage::release);
        // The count was cleared: a new note and its one note-off release again.
        env.processBlock (
            64, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 0 }, { juce::MidiMessage::noteOff (1, 60), 8 } }));
        EXPECT_EQ (env.getStage(), Stage::release);
    }
}

TEST (AdsrEnvelopeBlockMode, EventPositionsOutsideTheBlockAreHeldInside)
{
    auto env = makeGlobalEnvelope();
    // Position 5000 is pulled back to the end of the 100-sample block. The note isn't lost: the
    // attack has begun, but its first sample belongs to the next block, which reaches 48/480 =
    // 0.1.
    const float last = env.processBlock (100, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 5000 } }));
    EXPECT_EQ (env.getStage(), Stage::attack);
    EXPECT_EQ (last, 0.0f) << "the note starts after the block's last sample";
    EXPECT_NEAR (env.processBlock (48, {}), 48.0f / 480.0f, 1.0e-4f);
}

TEST (AdsrEnvelopeBlockMode, LongSysExIsSkippedWithoutAHeapCall)
{
    auto env = makeGlobalEnvelope();
    juce::uint8 bytes[200] = {};
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::createSysExMessage (bytes, (int) sizeof (bytes)), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 10);
    midi.addEvent (juce::MidiMessage::createSysExMessage (bytes, (int) sizeof (bytes)), 20);

    // Counting starts after the buffer is built, so its own allocations don't matter. A
    // juce::MidiMessage made from 200 bytes would need heap memory, which processBlock must avoid.
    test::ScopedAllocationCounter heap;
    const float last = env.processBlock (250, midi);
    EXPECT_EQ (heap.count(), 0u);
    EXPECT_NEAR (last, 240.0f / 480.0f, 1.0e-4f);   // the note between them started the 10 ms attack at sample 10
}
