#include "support/SignalMeasures.h"
#include "support/StandInTuning.h"
#include "support/SynthRig.h"

#include <numeric>

using namespace ParameterRow;

namespace
{
/** The fundamental of one held note, measured over 0.3 .. 0.8 s of its render. */
double playedPitch (test::SynthRig& rig, int note, double maxHz = 5000.0)
{
    rig.noteOn (0.0, note);
    const auto audio = rig.render (0.8);
    return test::fundamentalHz (test::slice (audio, rig.sampleRate, 0.3, 0.8), rig.sampleRate, 20.0, maxHz);
}
}   // namespace

//==============================================================================
struct NotePitchCase
{
    int note;
    double sampleRate;
    float masterPitch;
    bool oversampled;
    bool dwpm;
    double hz;
};

class PlayedNotePitch : public ::testing::TestWithParam<NotePitchCase>
{};

TEST_P (PlayedNotePitch, FundamentalFollowsNoteAndMasterPitch)
{
    const auto c = GetParam();
    test::SynthRig rig (c.sampleRate);
    rig.set (masterpitch, c.masterPitch);
    rig.set (oversmpld, c.oversampled ? 1.0f : 0.0f);
    rig.set (oscchoice, c.dwpm ? 1.0f : 0.0f);
    EXPECT_NEAR (playedPitch (rig, c.note), c.hz, c.hz * 0.002);
}

INSTANTIATE_TEST_SUITE_P (Notes, PlayedNotePitch,
                          ::testing::Values (NotePitchCase { 69, 48000, 440.0f, true, false, 440.0 },
                                             NotePitchCase { 69, 48000, 440.0f, false, false, 440.0 },
                                             NotePitchCase { 45, 44100, 440.0f, true, false, 110.0 },
                                             NotePitchCase { 93, 96000, 440.0f, false, false, 1760.0 },
                                             NotePitchCase { 57, 22050, 440.0f, true, false, 220.0 },
                                             NotePitchCase { 69, 192000, 440.0f, true, false, 440.0 },
                                             NotePitchCase { 69, 48000, 432.0f, true, false, 432.0 },
                                             NotePitchCase { 81, 48000, 410.0f, false, false, 820.0 },
                                             NotePitchCase { 69, 48000, 440.0f, true, true,
                                                             220.0 },   // DWPM runs at half the oscillator's frequency
                                             NotePitchCase { 81, 44100, 440.0f, false, true, 440.0 }));

TEST (SynthVoiceMPE, TuningMasterRetunesTheNoteShiftedByTheScaleRoot)
{
    test::StandInTuning tuning;
    tuning.setRatio (69, 1.0293);   // a quarter tone up
    tuning.setRatio (71, 0.9715);   // a quarter tone down

    for (const bool masterRunning : { false, true })
    {
        tuning.setMaster (masterRunning);
        {
            test::SynthRig rig;
            EXPECT_NEAR (playedPitch (rig, 69), masterRunning ? 440.0 * 1.0293 : 440.0, 0.8);
        }
        {
            test::SynthRig rig;   // the scale root moves the tuning table under the keys: note 69 asks for 71
            rig.processor.scaleRoot = 2;
            EXPECT_NEAR (playedPitch (rig, 69), masterRunning ? 440.0 * 0.9715 : 440.0, 0.8);
        }
        {
            test::SynthRig rig;   // microtuning off: equal temperament whatever the master says
            rig.set (microtuner, 0.0f);
            EXPECT_NEAR (playedPitch (rig, 69), 440.0, 0.8);
        }
    }
}

TEST (SynthVoiceMPE, KeyTrackingSettingsReachAHeldNote)
{
    // 880 Hz lies above the key-tracking corner: its level follows "KB Gain", also while it is held.
    test::SynthRig rig;
    rig.set (sustain1, 1.0f);
    rig.set (kbhz2, 200.0f);
    rig.set (kbgain, 0.9f);
    rig.noteOn (0.0, 81);
    const double before = test::rms (test::slice (rig.render (0.4), rig.sampleRate, 0.2, 0.4));
    rig.set (kbgain, 0.4f);
    const double after = test::rms (test::slice (rig.render (0.4), rig.sampleRate, 0.1, 0.4));
    ASSERT_GT (before, 0.005);
    const double expected = SynthVoiceMPE::keyTrackLevel (880.0f, 200.0f, 0.4f, 0.25f)
                            / SynthVoiceMPE::keyTrackLevel (880.0f, 200.0f, 0.9f, 0.25f);
    EXPECT_NEAR (after / before, expected, 0.02);
}

TEST (SynthVoiceMPE, PitchWheelRatio)
{
    SynthVoiceMPE voice;
    voice.setPitchBendRange (5.0f);
    voice.setPitchWheel (8192);
    EXPECT_EQ (voice.getPitchBendRatio(), 1.0f);
    voice.setPitchWheel (16383);
    EXPECT_NEAR (voice.getPitchBendRatio(), std::exp2 (5.0 / 12.0), 2.0e-4);
    voice.setPitchWheel (0);
    EXPECT_NEAR (voice.getPitchBendRatio(), std::exp2 (-5.0 / 12.0), 2.0e-4);
}

//==============================================================================
TEST (SynthVoiceMPE, VelocityScalesTheLevelByItsSensitivity)
{
    auto levelAt = [] (float sensitivity, float velocity) {
        test::SynthRig rig;
        rig.set (velocity1, sensitivity);
        rig.noteOn (0.0, 57, velocity);
        return test::rms (test::slice (rig.render (0.6), rig.sampleRate, 0.3, 0.6));
    };

    const double loud = levelAt (1.0f, 1.0f);
    ASSERT_GT (loud, 0.005);
    // 7-bit velocity 64 with full sensitivity: velocity index 95, gain (95/127)^2
    EXPECT_NEAR (levelAt (1.0f, 64.0f / 127.0f) / loud, std::pow (95.0 / 127.0, 2.0), 0.02);
    EXPECT_NEAR (levelAt (0.0f, 64.0f / 127.0f) / levelAt (0.0f, 1.0f), 1.0, 0.01);
}

TEST (SynthVoiceMPE, EnvelopeShapesTheLevelOverTime)
{
    test::SynthRig rig;
    rig.set (attack1, 0.2f);
    rig.set (decay1, 0.1f);
    rig.set (sustain1, 0.25f);
    rig.set (release1, 0.3f);
    rig.noteOn (0.0, 57);
    rig.noteOff (1.0, 57);
    const auto audio = rig.render (1.6);
    const auto fs = rig.sampleRate;
    auto level = [&] (double t) { return test::rms (test::slice (audio, fs, t - 0.01, t + 0.01)); };

    const double peak = level (0.2);
    ASSERT_GT (peak, 0.005);
    EXPECT_NEAR (level (0.05) / peak, 0.25, 0.06);   // linear attack
    EXPECT_NEAR (level (0.1) / peak, 0.5, 0.06);
    EXPECT_NEAR (level (0.8) / peak, 0.25, 0.03);   // sustain
    EXPECT_LT (level (1.15), level (0.95));   // release under way
    EXPECT_LT (level (1.25), level (1.15));
    EXPECT_EQ (test::peakOrInfinity (test::slice (audio, fs, 1.45, 1.6)), 0.0);
}

TEST (SynthVoiceMPE, ReleasedNoteFreesItsVoice)
{
    test::SynthRig rig;
    rig.set (release1, 0.05f);
    rig.noteOn (0.0, 60);
    rig.noteOn (0.0, 64);
    rig.noteOff (0.3, 60);
    rig.render (0.31);
    EXPECT_EQ (rig.soundingVoices(), 2);   // 60 is releasing
    rig.render (0.3);
    EXPECT_EQ (rig.soundingNotes(), std::vector<int> { 64 });
    rig.noteOff (0.65, 64);
    rig.render (0.4);
    EXPECT_EQ (rig.soundingVoices(), 0);
}

TEST (SynthVoiceMPE, ZeroSustainEndsTheNoteWithoutARelease)
{
    test::SynthRig rig;
    rig.set (sustain1, 0.0f);
    rig.set (decay1, 0.1f);
    rig.noteOn (0.0, 60);
    rig.render (0.5);
    EXPECT_EQ (rig.soundingVoices(), 0);
}

//==============================================================================
// Every filter mode keeps the note's pitch; the blender with its default, zero mix depth included.
class FilterModes : public ::testing::TestWithParam<int>
{};

TEST_P (FilterModes, KeepThePitchAndStayFinite)
{
    const int mode = GetParam();
    SCOPED_TRACE (filterTypeNames[mode]);
    test::SynthRig rig;
    rig.set (bpfilter1, (float) mode * 0.25f);
    rig.noteOn (0.0, 57);
    const auto audio = rig.render (0.8);
    const auto part = test::slice (audio, rig.sampleRate, 0.3, 0.8);
    EXPECT_LT (test::peakOrInfinity (audio), 4.0);
    EXPECT_GT (test::rms (part), 0.002);
    EXPECT_NEAR (test::fundamentalHz (part, rig.sampleRate), 220.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P (AllModes, FilterModes, ::testing::Range (0, 7));

TEST (SynthVoiceMPE, BlenderMixDepthChangesTheSound)
{
    auto render = [] (float depth) {
        test::SynthRig rig;
        rig.set (bpfilter1, 1.5f);
        rig.set (mixmodap, depth);
        rig.set (mixratioap, 4.0f);   // "1:1"
        rig.noteOn (0.0, 57);
        return test::slice (rig.render (0.8), rig.sampleRate, 0.3, 0.8);
    };
    const auto plain = render (0.0f), mixed = render (0.8f);
    double difference = 0.0;
    for (size_t i = 0; i < plain.size(); ++i)
        difference += std::abs (plain[i] - mixed[i]);
    EXPECT_GT (difference / (double) plain.size(), 0.002);
    EXPECT_NEAR (test::fundamentalHz (mixed, 48000.0), 220.0, 0.5);
}

//==============================================================================
// Every parameter jumps to random values every 50 ms while chords and mono runs play, at the lowest
// and the highest rate: the output must stay finite and bounded, and every voice must come free.
class RandomisedParameters : public ::testing::TestWithParam<double>
{};

TEST_P (RandomisedParameters, OutputStaysFiniteAndBounded)
{
    const double fs = GetParam();
    test::SynthRig rig (fs, 256);
    juce::Random random (20261221);
    const int skipped[] = { numvoices, arpon };

    double peak = 0.0;
    for (int step = 0; step < 120; ++step)
    {
        for (int row = 0; row < numParameters; ++row)
        {
            if (std::find (std::begin (skipped), std::end (skipped), row) != std::end (skipped))
                continue;
            const auto& p = parameterTable[row];
            const float corner = random.nextInt (4) == 0 ? (random.nextBool() ? p.min : p.max) : -1.0f;
            rig.set (row, corner >= p.min ? corner : p.min + random.nextFloat() * (p.max - p.min));
        }
        if (step % 10 == 0)
            rig.setVoiceCount (random.nextInt (3) == 0 ? 1 : 1 + random.nextInt (20));

        const double t = (double) rig.position / fs;
        for (int k = 0; k < 3; ++k)
            rig.noteOn (t + 0.01 * k, 24 + random.nextInt (96), 0.1f + 0.9f * random.nextFloat(),
                        1 + random.nextInt (16));
        if (step % 7 == 0)
            rig.event (t + 0.02, juce::MidiMessage::allNotesOff (1));

        const auto audio = rig.render (0.05);
        const double blockPeak = test::peakOrInfinity (audio);
        ASSERT_TRUE (std::isfinite (blockPeak)) << "step " << step;
        peak = std::max (peak, blockPeak);
    }
    EXPECT_LT (peak, 32.0);   // seen: about 2; an unstable filter or feedback loop runs far past this

    // All notes off, short releases: every voice ends and the output falls to silence.
    rig.set (release1, 0.01f);
    rig.set (sustain1, 0.0f);
    rig.event ((double) rig.position / fs, juce::MidiMessage::allNotesOff (1));
    rig.render (9.0);   // the longest release that was set may still run
    EXPECT_EQ (rig.soundingVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P (Rates, RandomisedParameters, ::testing::Values (22050.0, 192000.0));

// Each parameter alone at its minimum and at its maximum, the rest at their defaults: a chord, a low
// and a high note, then the release; the output stays finite and bounded and the voices come free.
TEST (SynthVoiceMPE, EveryParameterAtItsEndsStaysFiniteAndFreesItsVoices)
{
    for (int row = 0; row < numParameters; ++row)
    {
        if (row == numvoices || row == release1 || row == sustain1)
            continue;   // these decide how long the voices last; their ends are played by the randomised test
        for (const bool atMaximum : { false, true })
        {
            const auto& p = parameterTable[row];
            SCOPED_TRACE (juce::String (p.id) + (atMaximum ? " at its maximum" : " at its minimum"));
            test::SynthRig rig (44100.0, 256);
            rig.set (row, atMaximum ? p.max : p.min);
            for (const int note : { 21, 60, 64, 67, 127 })
                rig.noteOn (0.0, note, 1.0f);
            rig.event (0.25, juce::MidiMessage::allNotesOff (1));
            const auto audio = rig.render (0.3);
            EXPECT_LT (test::peakOrInfinity (audio), 32.0);
            rig.render (0.2);   // default release 0.1 s
            EXPECT_EQ (rig.soundingVoices(), 0);
        }
    }
}

namespace
{
/** Pitch and level measured in consecutive 25 ms windows of a held A4 (full sustain) from 0.3 s to 1.3 s. */
struct Trajectory
{
    std::vector<double> hz, level;
    double spread (const std::vector<double>& v) const
    {
        return *std::max_element (v.begin(), v.end()) - *std::min_element (v.begin(), v.end());
    }
};

template <typename SetUp>
Trajectory heldA4 (SetUp&& setUp)
{
    test::SynthRig rig;
    rig.set (sustain1, 1.0f);
    setUp (rig);
    rig.noteOn (0.0, 69);
    const auto audio = rig.render (1.3);
    Trajectory t;
    for (double from = 0.3; from < 1.29; from += 0.025)
    {
        const auto part = test::slice (audio, 48000, from, from + 0.025);
        t.hz.push_back (test::fundamentalHz (part, 48000, 200.0, 1000.0));
        t.level.push_back (test::rms (part));
    }
    return t;
}
}   // namespace

TEST (SynthVoiceMPE, VibratoSwingsThePitchAroundTheNote)
{
    const auto still = heldA4 ([] (test::SynthRig&) {});
    EXPECT_LT (still.spread (still.hz), 1.0);

    const auto vibrato = heldA4 ([] (test::SynthRig& rig) {
        rig.set (vibdepth, 0.5f);   // depth 0.25: +-2.5 % of the pitch
        rig.set (vibrate, 4.0f);
    });
    EXPECT_GT (vibrato.spread (vibrato.hz), 12.0);
    EXPECT_LT (vibrato.spread (vibrato.hz), 26.0);
    const double mean = std::accumulate (vibrato.hz.begin(), vibrato.hz.end(), 0.0) / (double) vibrato.hz.size();
    EXPECT_NEAR (mean, 440.0, 3.0);
}

TEST (SynthVoiceMPE, LfoGainRouteMakesATremolo)
{
    const auto still = heldA4 ([] (test::SynthRig&) {});
    const auto tremolo = heldA4 ([] (test::SynthRig& rig) {
        rig.set (lfowave, 0.25f);   // "sinus"
        rig.set (lforate, 0.6f);   // 100^0.6 x 0.1 = 1.6 Hz
        rig.set (lfovolume, 1.0f);
    });
    const double stillPeak = *std::max_element (still.level.begin(), still.level.end());
    EXPECT_LT (still.spread (still.level), 0.02 * stillPeak);
    EXPECT_GT (tremolo.spread (tremolo.level), 0.6 * stillPeak);
}

TEST (SynthVoiceMPE, SettingsPushedBeforePrepareSoundFromTheFirstSample)
{
    // A host loads its state, then prepares: the first note has the gain, shape and sub of its settings
    // from its first sample, not a ramp up to them from where the voice was made.
    const auto levels = [] (bool preparedAfterSettings) {
        test::SynthRig rig;
        rig.set (volume1, 0.9f);
        rig.set (hr1, 0.8f);
        rig.set (submix, 0.7f);
        rig.set (sustain1, 1.0f);
        if (preparedAfterSettings)
            rig.processor.prepareToPlay (rig.sampleRate, rig.blockSize);
        rig.noteOn (0.0, 60);
        const auto audio = rig.render (0.2);
        return std::pair { test::rms (test::slice (audio, rig.sampleRate, 0.01, 0.03)),
                           test::rms (test::slice (audio, rig.sampleRate, 0.15, 0.17)) };
    };
    // 10 to 30 ms in against 150 to 170 ms: what is left is the DC blocker settling (under 1 dB); the
    // settings' ramps up from the voice's first values would take 4 dB more.
    const auto [early, late] = levels (true);
    EXPECT_GT (test::decibels (early / late), -1.0);
    const auto [rampedEarly, rampedLate] = levels (false);   // settings that arrive with the first block ramp
    EXPECT_LT (test::decibels (rampedEarly / rampedLate), -3.0);
}
