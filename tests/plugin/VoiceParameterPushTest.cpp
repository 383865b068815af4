#include "support/AllocationCounter.h"
#include "support/ProcessorRig.h"
#include "support/SignalMeasures.h"
#include "support/SynthRig.h"

using namespace ParameterRow;

struct MixRatioCase
{
    float value;
    float ratio;
};

class MixRatioConversion : public ::testing::TestWithParam<MixRatioCase>
{};

TEST_P (MixRatioConversion, TakesTheNearestIntervalTiesToEven)
{
    EXPECT_FLOAT_EQ (mixRatioForValue (GetParam().value), GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P (Rows, MixRatioConversion,
                          ::testing::Values (MixRatioCase { 0.0f, 0.25f }, MixRatioCase { 2.5f, 0.6666667f },
                                             MixRatioCase { 3.5f, 1.0f }, MixRatioCase { 5.0f, 2.5f },
                                             MixRatioCase { 10.0f, 8.0f }, MixRatioCase { 11.0f, 0.25f }));

struct MixDelayCase
{
    float value;
    float bpm;
    float ms;
};

class MixDelayConversion : public ::testing::TestWithParam<MixDelayCase>
{};

TEST_P (MixDelayConversion, IsHalfTheNoteValueAtTheTempo)
{
    const auto c = GetParam();
    EXPECT_NEAR (mixDelayMsForValue (c.value, 60.0 / c.bpm), c.ms, 1.0e-3);
}

INSTANTIATE_TEST_SUITE_P (
    Rows, MixDelayConversion,
    ::testing::Values (MixDelayCase { 16.0f, 120.0f, 250.0f },   // "1/4"
                       MixDelayCase { 16.0f, 60.0f, 500.0f }, MixDelayCase { 0.0f, 120.0f, 0.0f },   // "zero"
                       MixDelayCase { 13.0f, 120.0f, 125.0f },   // "1/8"
                       MixDelayCase { 12.5f, 120.0f, 93.75f },   // ties to even: "1/16D"
                       MixDelayCase { 8.0f, 90.0f, 55.5567f }));   // "1/16T", stored to five decimals

TEST (VoiceParameterPush, BeatingIsTenHertzAtTheTop)
{
    EXPECT_FLOAT_EQ (beatingToHz (0.005f), 10.0f);
    EXPECT_FLOAT_EQ (beatingToHz (-0.005f), -10.0f);
}

TEST (VoiceParameterPush, ReachesEveryVoice)
{
    test::SynthRig rig;
    rig.set (masterpitch, 450.0f);
    for (int k = 0; k < 16; ++k)
        rig.noteOn (0.0, 69, 1.0f, 1 + k);   // the same key on 16 channels: one voice each
    const auto audio = rig.render (0.8);
    EXPECT_EQ (rig.soundingVoices(), 16);
    EXPECT_NEAR (test::fundamentalHz (test::slice (audio, 48000, 0.3, 0.8), 48000), 450.0, 0.9);
}

TEST (VoiceParameterPush, BlocksWithNotesAndSettingChangesDoNotAllocate)
{
    DrelinAudioProcessor p;
    test::setPlain (p, bpfilter1, 1.5f);
    test::setPlain (p, lfowave, 1.0f);
    p.prepareToPlay (48000, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Reserved up front, since clear keeps the storage and the events added in the counted blocks
    // must not make it grow.
    midi.ensureSize (4096);

    auto block = [&] (int i) {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, 40 + i % 48, 0.8f), i % 512);
        // Channel and key repeat together every 48 blocks, so the pair for i + 5 is that of the
        // note started 43 blocks ago.
        if (i % 3 == 0)
            midi.addEvent (juce::MidiMessage::noteOff (1 + (i + 5) % 16, 40 + (i + 5) % 48), 100);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (i * 997) % 16384), 200);
        p.processBlock (buffer, midi);
    };
    for (int i = 0; i < 50; ++i)
        block (i);

    test::ScopedAllocationCounter allocations;
    for (int i = 50; i < 150; ++i)
    {
        // settings whose change does work in the voice: oversampling, glide, filter mode, mix delay
        test::setPlain (p, oversmpld, (float) (i % 2));
        test::setPlain (p, gliderate, 4.0f + (float) (i % 7) * 50.0f);
        test::setPlain (p, bpfilter1, (float) (i % 7) * 0.25f);
        test::setPlain (p, msphaseap, (float) (i % 17));
        test::setPlain (p, numvoices, i % 5 == 0 ? 1.0f : 12.0f);
        block (i);
    }
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (VoiceParameterPush, SettingsHeldBetweenChangesSoundAsIfPushedInEveryBlock)
{
    // The processor pushes the voices' settings only in the blocks after a change. A second processor
    // is made to push in every block by a setting no voice reads (the arpeggiator's mode while it is
    // off): the two must sound the same, sample for sample, through changes of settings whose effect
    // builds on what a later setter of the block leaves (the LFO's slope on its rate).
    constexpr int block = 64;
    test::ProcessorRig held (48000.0, block), pushed (48000.0, block);
    for (auto* rig : { &held, &pushed })
    {
        rig->set (sustain1, 1.0f);
        rig->set (lfowave, 0.75f);   // square: the slope shapes every edge
        rig->set (lfovolume, 0.8f);
        rig->set (lfoslewrate, 0.8f);
        rig->set (vibdepth, 0.3f);
        rig->noteOn (0.0, 48);
        rig->noteOn (0.0, 55);
    }

    std::vector<float> heldOut, pushedOut;
    for (int b = 0; b < 400; ++b)
    {
        for (auto* rig : { &held, &pushed })
        {
            if (b == 100)
                rig->set (lforate, 0.7f);
            if (b == 200)
                rig->set (bpfilter1, 0.5f);
            if (b == 300)
                rig->set (pe1, 0.8f);
        }
        pushed.set (arpmode, (float) (b % 2));
        for (auto [rig, out] : { std::pair { &held, &heldOut }, std::pair { &pushed, &pushedOut } })
        {
            const auto audio = rig->render (block / 48000.0);
            out->insert (out->end(), audio.begin(), audio.end());
        }
    }
    ASSERT_EQ (heldOut.size(), pushedOut.size());
    size_t firstDifference = 0;
    while (firstDifference < heldOut.size() && heldOut[firstDifference] == pushedOut[firstDifference])
        ++firstDifference;
    EXPECT_EQ (firstDifference, heldOut.size()) << "first differing sample";
    EXPECT_GT (test::peakOrInfinity (heldOut), 0.05f);
}
