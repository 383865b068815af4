#include "engine/dsp/Rand15.h"
#include "support/ReferenceVoice.h"
#include "support/SignalMeasures.h"
#include "support/SynthRig.h"

#include <hwy/targets.h>

#include <functional>
#include <iomanip>
#include <iostream>

using namespace ParameterRow;

/*  The lane render (several voices at once, in chunks) against the one-voice, per-sample render it
    replaced, kept in tests/support as ReferenceVoice. Both play the same notes with the same settings:
    the processor pushes its parameters into its own voices and, through the same setters, into a
    synthesiser of reference voices. Beside the table: the lanes' samples do not depend on the host's
    block size, nor a voice's on the voices that share its lanes. */
namespace
{
struct LaneRig : test::SynthRig
{
    LaneRig()
    {
        reference.enableLegacyMode (2, juce::Range<int> (1, 17));
        for (int i = 0; i < DrelinAudioProcessor::numSynthVoices; ++i)
        {
            auto* v = new ReferenceVoice();
            v->useRandomGenerator (referenceGenerator);
            referenceVoices.push_back (v);
            reference.addVoice (v);
        }
        reference.setCurrentPlaybackSampleRate (sampleRate);
        for (auto* v : referenceVoices)   // as the processor prepares its own
        {
            v->prepare (sampleRate, blockSize, 2);
            processor.pushParametersInto (*v, 0.5);
            v->startSettingsAtTargets();
        }
    }

    /** Renders the lanes, then the same events from the start again through the reference voices;
        returns the lanes' channel 0 and leaves the reference's in referenceOut. Each pass starts from
        the same seed of the random generator that its voices' random LFOs draw from. */
    std::vector<float> renderBoth (double seconds)
    {
        processor.randomGenerator.reseed (1);
        auto lanes = render (seconds);

        referenceGenerator.reseed (1);
        position = 0;
        referenceOut = renderInBlocks (
            seconds, nullptr, [this] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n) {
                buffer.clear();
                processor.setVoiceLfoRates (0.5);
                const float lfoHz = static_cast<SynthVoiceMPE*> (processor.synth.getVoice (0))->getLfoFrequency();
                for (auto* v : referenceVoices)
                {
                    processor.pushParametersInto (*v, 0.5);
                    v->setLfoFrequency (lfoHz);
                    v->mono = processor.synth.mono;
                }
                reference.mono = processor.synth.mono;
                reference.retrigger = processor.getParameterValue (monoretrig1) > 0.0f;
                reference.maxVoices = processor.synth.maxVoices;
                reference.renderNextBlock (buffer, midi, n);
            });
        return lanes;
    }

    Rand15 referenceGenerator { 1 };   // before the voices, which draw from it
    ginNot::Synthesiser reference;
    std::vector<ReferenceVoice*> referenceVoices;   // owned by the synthesiser
    std::vector<float> referenceOut;
};

struct LaneCase
{
    const char* name;
    std::function<void (test::SynthRig&)> setUp;
    // The reference's samples to the bit: the controls that move are all worked out exactly per sample
    // (the filters' tan, the key level and the oscillator's weights are approximated while they move).
    bool exact;
    // One note only: the random LFO draws from the instance's one generator, which hands its numbers to
    // the voices in the order they ask; lanes ask chunk by chunk, the reference voice by voice.
    bool oneNote = false;
    double belowSignalAtLeast = 60.0;   // how far below the reference's RMS the difference lies at least
};

/** Three notes (two in mono cases, which glide), held, then released inside the render. */
void playNotes (test::SynthRig& rig, bool oneNote)
{
    if (oneNote)
    {
        rig.noteOn (0.0, 50, 0.8f);
        rig.noteOff (0.5, 50);
        return;
    }
    const bool mono = rig.processor.synth.mono;
    rig.noteOn (0.0, 45, 0.9f);
    rig.noteOn (mono ? 0.25 : 0.01, 57, 0.6f);
    if (! mono)
        rig.noteOn (0.02, 64, 0.75f);
    rig.noteOff (0.5, 45);
    rig.noteOff (0.55, 57);
    if (! mono)
        rig.noteOff (0.6, 64);
}

const LaneCase laneCases[] = {
    // oscillator modes, with every control settled from the first sample (width 0 keeps the shape
    // smoother at rest)
    { "settled mode off",
      [] (test::SynthRig& r) {
          r.set (md1, 0.0f);
          r.set (hr1, 0.0f);
      },
      true },
    { "settled mode ST",
      [] (test::SynthRig& r) {
          r.set (md1, 1.0f);
          r.set (hr1, 0.0f);
      },
      true },
    { "settled mode xP",
      [] (test::SynthRig& r) {
          r.set (md1, 2.0f);
          r.set (hr1, 0.0f);
      },
      true },
    { "settled sync sum",
      [] (test::SynthRig& r) {
          r.set (md1, 0.0f);
          r.set (hr1, 0.0f);
          r.set (ss1, 1.0f);
      },
      true },
    { "settled sub, dry, saturation",
      [] (test::SynthRig& r) {
          r.set (hr1, 0.0f);
          r.set (submix, 0.6f);
          r.set (substrain, 1.0f);
          r.set (drymix, 0.4f);
          r.set (crap, 2.0f);
      },
      true },
    { "settled DWPM",
      [] (test::SynthRig& r) {
          r.set (oscchoice, 1.0f);
          r.set (hr1, 0.0f);
      },
      true },
    { "settled noise before filters",
      [] (test::SynthRig& r) {
          r.set (hr1, 0.0f);
          r.set (ss1, 1.0f);
          r.set (sv1, 2.0f);
          r.set (s21, 0.0f);
          r.set (se1, 0.2f);
      },
      true },
    { "settled CZ PD Blender",
      [] (test::SynthRig& r) {
          r.set (hr1, 0.0f);
          r.set (bpfilter1, 1.5f);
          r.set (mixmodap, 0.6f);
          r.set (msphaseap, 3.0f);
          r.set (mixdecay, 300.0f);
      },
      true },
    // the default patch: the shape smoother runs up to the width
    { "default patch", [] (test::SynthRig&) {}, false },
    { "default mode off, warp",
      [] (test::SynthRig& r) {
          r.set (md1, 0.0f);
          r.set (wr1, 0.7f);
          r.set (wr3, 200.0f);
      },
      false },
    { "mode xP, warp past 1",
      [] (test::SynthRig& r) {
          r.set (md1, 2.0f);
          r.set (wr1, 1.0f);
          r.set (plv, 1.0f);
          r.set (wr2, 0.4f);
      },
      false },
    // filter modes
    { "filter BP 4th minus",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 0.25f);
          r.set (envfilter1, 0.5f);
      },
      false },
    { "filter BP 4th plus",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 0.5f);
          r.set (envfilter1, -0.4f);
      },
      false },
    { "filter BP 5th",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 0.75f);
          r.set (envfilter1, 0.8f);
          r.set (qafilter1, 0.9f);
      },
      false },
    { "filter BP 8va",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 1.0f);
          r.set (fffilter1, 7.0f);
      },
      false },
    { "filter LP 8va",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 1.25f);
          r.set (envfilter1, 1.0f);
          r.set (fffilter1, -12.0f);
      },
      false },
    { "filter CZ PD Blender",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 1.5f);
          r.set (mixmodap, -0.7f);
          r.set (env2st, 0.5f);
          r.set (envfilter1, 0.3f);
      },
      false },
    // modulation routes
    { "LFO to width",
      [] (test::SynthRig& r) {
          r.set (lfowave, 0.25f);
          r.set (lforate, 0.6f);
          r.set (lfoquantize, 0.6f);
      },
      false },
    { "LFO to pitch control",
      [] (test::SynthRig& r) {
          r.set (md1, 0.0f);
          r.set (lfowave, 0.5f);
          r.set (lforate, 0.5f);
          r.set (lfoquantize, 0.5f);
          r.set (lfo2quantize, 1.0f);
      },
      false },
    { "LFO to pulse",
      [] (test::SynthRig& r) {
          r.set (pl1, 0.6f);
          r.set (lfowave, 0.25f);
          r.set (lforate, 0.7f);
          r.set (lfomix, 0.8f);
      },
      false },
    { "LFO to gain",
      [] (test::SynthRig& r) {
          r.set (lfowave, 0.25f);
          r.set (lforate, 0.7f);
          r.set (lfovolume, 0.7f);
      },
      false },
    { "LFO to filter shift",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 1.25f);
          r.set (lfowave, 0.25f);
          r.set (lforate, 0.5f);
          r.set (lfoshift, 0.3f);
      },
      false },
    { "LFO to pitch sweep",
      [] (test::SynthRig& r) {
          r.set (lfowave, 0.25f);
          r.set (lforate, 0.5f);
          r.set (lfoend, 0.6f);
          r.set (pe1, 0.7f);
          r.set (ps1, 0.2f);
          r.set (pt1, 0.3f);
      },
      false },
    { "LFO square, slewed",
      [] (test::SynthRig& r) {
          r.set (lfowave, 0.75f);
          r.set (lforate, 0.5f);
          r.set (lfoquantize, 0.5f);
          r.set (lfoslewrate, 0.3f);
      },
      false },
    { "LFO random",
      [] (test::SynthRig& r) {
          r.set (lfowave, 1.0f);
          r.set (lforate, 0.6f);
          r.set (lfomix, 0.5f);
          r.set (pl1, 0.5f);
      },
      false, true },
    { "LFO random gain",
      [] (test::SynthRig& r) {
          r.set (lfowave, 1.0f);
          r.set (lforate, 0.6f);
          r.set (lfovolume, 0.5f);
      },
      false, true },
    { "envelope to width",
      [] (test::SynthRig& r) {
          r.set (env2harmonics, 0.6f);
          r.set (decay1, 0.2f);
          r.set (sustain1, 0.3f);
      },
      false },
    { "vibrato",
      [] (test::SynthRig& r) {
          r.set (vibdepth, 0.5f);
          r.set (vibrate, 6.0f);
          r.set (vibatck, 150.0f);
      },
      false },
    { "pitch sweep",
      [] (test::SynthRig& r) {
          r.set (ps1, 0.1f);
          r.set (pe1, 0.6f);
          r.set (pt1, 0.4f);
      },
      false },
    { "velocity shift",
      [] (test::SynthRig& r) {
          r.set (plv, 1.0f);
          r.set (pl1, 0.3f);
          r.set (bpfilter1, 0.5f);
          r.set (crap, 1.0f);
      },
      false },
    { "mono glide",
      [] (test::SynthRig& r) {
          r.setVoiceCount (1);
          r.set (gliderate, 120.0f);
      },
      false },
    { "key tracking",
      [] (test::SynthRig& r) {
          r.set (keyxtrack, 50.0f);
          r.set (gainatkey, 0.3f);
          r.set (kbhz2, 90.0f);
          r.set (kbgain, 0.5f);
      },
      false },
    { "beating and noise after filters",
      [] (test::SynthRig& r) {
          r.set (oscfix, 0.003f);
          r.set (ss1, 1.0f);
          r.set (sv1, 1.0f);
          r.set (bpfilter1, 0.75f);
          r.set (se1, 0.8f);
      },
      false },
    { "DWPM, LFO and envelope",
      [] (test::SynthRig& r) {
          r.set (oscchoice, 1.0f);
          r.set (lfowave, 0.25f);
          r.set (lfoquantize, 0.5f);
          r.set (env2harmonics, -0.5f);
          r.set (wr1, 0.4f);
      },
      false },
    // the warp ramp from 0 to 1 over its time, its end inside a chunk: the fold amount per sample
    { "warp time 10 ms",
      [] (test::SynthRig& r) {
          r.set (wr1, 1.0f);
          r.set (wr2, 0.0f);
          r.set (wr3, 10.0f);
      },
      true },
    { "warp time 11 ms",
      [] (test::SynthRig& r) {
          r.set (wr1, 1.0f);
          r.set (wr2, 0.0f);
          r.set (wr3, 11.0f);
      },
      true },
    { "warp time 17 ms",
      [] (test::SynthRig& r) {
          r.set (wr1, 1.0f);
          r.set (wr2, 0.0f);
          r.set (wr3, 17.0f);
      },
      true },
    // the pitch moving fast, the key level with it
    { "fast deep vibrato",
      [] (test::SynthRig& r) {
          r.set (vibdepth, 1.0f);
          r.set (vibrate, 100.0f);
      },
      false, false, 100.0 },
    { "every effect patch",
      [] (test::SynthRig& r) {
          r.set (bpfilter1, 0.5f);
          r.set (wr1, 0.5f);
          r.set (pl1, 0.3f);
          r.set (lfowave, 0.25f);
          r.set (lfomix, 0.5f);
          r.set (vibdepth, 0.3f);
          r.set (submix, 0.3f);
      },
      false },
};

/** How far the difference lies below the reference, in dB of RMS (infinite when none). */
double belowSignalDb (const std::vector<float>& lanes, const std::vector<float>& reference, double* largest = nullptr)
{
    double difference = 0.0, signal = 0.0, peak = 0.0;
    for (size_t i = 0; i < lanes.size(); ++i)
    {
        const double d = (double) lanes[i] - (double) reference[i];
        difference += d * d;
        signal += (double) reference[i] * reference[i];
        peak = std::max (peak, std::abs (d));
    }
    if (largest != nullptr)
        *largest = peak;
    return difference > 0.0 ? 10.0 * std::log10 (signal / difference) : INFINITY;
}

/** How far the largest difference lies below the reference's peak, in dB (infinite when none): a short
    glitch that the RMS would average away. */
double belowPeakDb (const std::vector<float>& lanes, const std::vector<float>& reference)
{
    double largest = 0.0;
    belowSignalDb (lanes, reference, &largest);
    return largest > 0.0 ? 20.0 * std::log10 (test::peakOrInfinity (reference) / largest) : INFINITY;
}

std::string decibelText (double db) { return std::isfinite (db) ? std::to_string (db) + " dB" : std::string ("exact"); }

struct LaneMatch
{
    const LaneCase* c;
    bool oversampled;
};

std::string laneMatchName (const ::testing::TestParamInfo<LaneMatch>& info)
{
    std::string name;
    for (const char* p = info.param.c->name; *p != 0; ++p)
        name += std::isalnum ((unsigned char) *p) ? *p : '_';
    return name + (info.param.oversampled ? "_x4" : "_x1");
}

std::vector<LaneMatch> allLaneMatches()
{
    std::vector<LaneMatch> all;
    for (const auto& c : laneCases)
        for (const bool oversampled : { false, true })
            all.push_back ({ &c, oversampled });
    return all;
}
}   // namespace

class LaneRenderMatchesReference : public ::testing::TestWithParam<LaneMatch>
{};

TEST_P (LaneRenderMatchesReference, WithinSixtyDecibelsAndExactWhereSettled)
{
    const auto param = GetParam();
    LaneRig rig;
    rig.set (sustain1, 0.7f);
    rig.set (oversmpld, param.oversampled ? 1.0f : 0.0f);
    param.c->setUp (rig);
    playNotes (rig, param.c->oneNote);
    const auto lanes = rig.renderBoth (0.8);
    const auto& reference = rig.referenceOut;
    ASSERT_EQ (lanes.size(), reference.size());

    ASSERT_GT (test::rms (reference), 1.0e-3) << "the notes must sound";
    double largest = 0.0;
    const double belowSignal = belowSignalDb (lanes, reference, &largest);
    const double belowPeak = belowPeakDb (lanes, reference);
    std::cout << "[ lanes    ] " << std::left << std::setw (34) << param.c->name
              << (param.oversampled ? " x4 " : " x1 ") << decibelText (belowSignal) << " below the signal, "
              << decibelText (belowPeak) << " below its peak\n";

    if (param.c->exact)
    {
        EXPECT_EQ (largest, 0.0) << "largest difference " << largest;
    }
    else
    {
        EXPECT_GE (belowSignal, param.c->belowSignalAtLeast);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, LaneRenderMatchesReference, ::testing::ValuesIn (allLaneMatches()), laneMatchName);

TEST (VoiceLanes, ManyVoicesInOneGroupMatchTheReference)
{
    // 20 voices: more than one group at any lane width, and a note ending mid-chunk in some of them
    LaneRig rig;
    rig.set (numvoices, 20.0f);
    rig.processor.applyVoiceCount (20);
    rig.set (bpfilter1, 0.5f);
    rig.set (submix, 0.3f);
    rig.set (release1, 0.01f);
    for (int i = 0; i < 20; ++i)
    {
        rig.noteOn (0.003 * i, 40 + i, 0.5f + 0.02f * (float) i);
        rig.noteOff (0.2 + 0.0011 * i, 40 + i);
    }
    rig.noteOn (0.35, 52);
    const auto lanes = rig.renderBoth (0.5);
    ASSERT_GT (test::rms (rig.referenceOut), 1.0e-3);
    EXPECT_GE (belowSignalDb (lanes, rig.referenceOut), 60.0);
    EXPECT_EQ (rig.activeVoices(), 1);
}

TEST (VoiceLanes, EveryOutputChannelTakesTheSameSum)
{
    // The lanes add into the channels two at a time and an odd one alone; a note ending mid-chunk adds
    // only up to its end. Each channel of a mono, stereo or three-channel buffer gets the same samples.
    const auto renderInto = [] (int channels) {
        test::SynthRig rig;
        rig.set (release1, 0.01f);
        rig.noteOn (0.0, 45, 0.9f);
        rig.noteOn (0.004, 57, 0.6f);
        rig.noteOff (0.02, 45);
        juce::AudioBuffer<float> eventsOnly, buffer (channels, rig.blockSize);
        juce::MidiBuffer midi;
        std::vector<std::vector<float>> out ((size_t) channels);
        for (int b = 0; b < 8; ++b)
        {
            rig.renderBlock (eventsOnly, midi, rig.blockSize,
                             [&] (juce::AudioBuffer<float>&, juce::MidiBuffer& m, int n) {
                                 buffer.clear();
                                 rig.processor.pushVoiceParameters (0.5);
                                 rig.processor.setVoiceLfoRates (0.5);
                                 rig.processor.synth.renderNextBlock (buffer, m, n);
                             });
            for (int ch = 0; ch < channels; ++ch)
                out[(size_t) ch].insert (out[(size_t) ch].end(), buffer.getReadPointer (ch),
                                         buffer.getReadPointer (ch) + rig.blockSize);
        }
        return out;
    };
    const auto stereo = renderInto (2);
    ASSERT_GT (test::rms (stereo[0]), 1.0e-3);
    for (int channels : { 1, 3 })
    {
        const auto out = renderInto (channels);
        for (int ch = 0; ch < channels; ++ch)
            EXPECT_EQ (out[(size_t) ch], stereo[0]) << channels << " channels, channel " << ch;
    }
    EXPECT_EQ (stereo[1], stereo[0]);
}

const LaneCase& laneCase (const std::string& name)
{
    for (const auto& c : laneCases)
        if (name == c.name)
            return c;
    throw std::invalid_argument (name);
}

/** The lanes alone, for a case of the table rendered in host blocks of blockSize samples. */
std::vector<float> renderLanes (const LaneCase& c, bool oversampled, int blockSize, double seconds = 0.8)
{
    test::SynthRig rig (48000.0, blockSize);
    rig.set (sustain1, 0.7f);
    rig.set (oversmpld, oversampled ? 1.0f : 0.0f);
    c.setUp (rig);
    playNotes (rig, c.oneNote);
    return rig.render (seconds);
}

class LaneRenderAtHostBlockSizes : public ::testing::TestWithParam<LaneMatch>
{};

TEST_P (LaneRenderAtHostBlockSizes, GivesTheSameSamplesAtEveryBlockSize)
{
    // A host may render a song in one block size and bounce it in another: the samples must not move.
    const auto param = GetParam();
    const auto at512 = renderLanes (*param.c, param.oversampled, 512);
    ASSERT_GT (test::rms (at512), 1.0e-3);
    for (const int blockSize : { 1, 37, 4096 })
    {
        SCOPED_TRACE (blockSize);
        const auto other = renderLanes (*param.c, param.oversampled, blockSize);
        std::cout << "[ blocks   ] " << std::left << std::setw (34) << param.c->name
                  << (param.oversampled ? " x4 " : " x1 ") << "block " << std::setw (4) << blockSize
                  << " against 512: " << decibelText (belowSignalDb (other, at512)) << " below the signal\n";
        EXPECT_EQ (other, at512);
    }
}

std::vector<LaneMatch> blockSizeMatches()
{
    std::vector<LaneMatch> all;
    for (const char* name :
         { "default patch", "warp time 11 ms", "LFO to filter shift", "LFO to pulse", "vibrato", "fast deep vibrato",
           "mono glide", "velocity shift", "filter CZ PD Blender", "every effect patch" })
        for (const bool oversampled : { false, true })
            all.push_back ({ &laneCase (name), oversampled });
    return all;
}

INSTANTIATE_TEST_SUITE_P (Cases, LaneRenderAtHostBlockSizes, ::testing::ValuesIn (blockSizeMatches()), laneMatchName);

class LaneChord : public ::testing::TestWithParam<LaneMatch>
{};

TEST_P (LaneChord, IsTheSumOfItsNotesPlayedAlone)
{
    // Voices share lanes, never their samples: each note of a chord sounds as it would alone. The notes
    // start and end off the lanes' 32-sample grid, so that each one's events split its mates' blocks.
    struct Note
    {
        int number;
        double on, off;
        float velocity;
    };
    const Note notes[] = { { 45, 0.0, 0.5011, 0.9f }, { 57, 0.0061, 0.5537, 0.6f }, { 64, 0.0093, 0.6093, 0.75f } };
    const auto param = GetParam();
    const auto play = [&] (std::initializer_list<Note> chord) {
        test::SynthRig rig;
        rig.set (sustain1, 0.7f);
        rig.set (oversmpld, param.oversampled ? 1.0f : 0.0f);
        param.c->setUp (rig);
        for (const auto& n : chord)
        {
            rig.noteOn (n.on, n.number, n.velocity);
            rig.noteOff (n.off, n.number);
        }
        return rig.render (0.8);
    };
    const auto chord = play ({ notes[0], notes[1], notes[2] });
    std::vector<float> alone (chord.size(), 0.0f);
    for (const auto& n : notes)
    {
        const auto one = play ({ n });
        for (size_t i = 0; i < alone.size(); ++i)
            alone[i] += one[i];
    }
    ASSERT_GT (test::rms (chord), 1.0e-3);
    std::cout << "[ chord    ] " << std::left << std::setw (34) << param.c->name
              << (param.oversampled ? " x4 " : " x1 ")
              << "notes alone against the chord: " << decibelText (belowSignalDb (alone, chord))
              << " below the signal\n";
    EXPECT_EQ (alone, chord);   // summed in voice order, as the chord is
}

std::vector<LaneMatch> chordMatches()
{
    std::vector<LaneMatch> all;
    for (const char* name : { "default patch", "warp time 11 ms", "LFO to pulse", "vibrato", "velocity shift",
                              "filter BP 5th", "every effect patch" })
        for (const bool oversampled : { false, true })
            all.push_back ({ &laneCase (name), oversampled });
    return all;
}

INSTANTIATE_TEST_SUITE_P (Cases, LaneChord, ::testing::ValuesIn (chordMatches()), laneMatchName);

TEST (VoiceLanes, EveryInstructionSetRendersTheSameSamples)
{
    // Each lane width the CPU offers (and the plain fallback) against the best one: the same operations
    // in the same order, so the same samples to the bit.
    const auto render = [] {
        LaneRig rig;
        for (const auto& c : laneCases)
            if (std::string (c.name) == "every effect patch")
                c.setUp (rig);
        rig.set (oversmpld, 1.0f);
        rig.set (envfilter1, 0.5f);
        playNotes (rig, false);
        return rig.renderBoth (0.3);
    };
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (targets.empty());
    hwy::SetSupportedTargetsForTest (targets.front());
    const auto best = render();
    for (const auto target : targets)
    {
        SCOPED_TRACE (hwy::TargetName (target));
        hwy::SetSupportedTargetsForTest (target);
        EXPECT_STREQ (voiceLanes::targetName(), hwy::TargetName (target));
        EXPECT_EQ (render(), best);
    }
    hwy::SetSupportedTargetsForTest (0);
}
