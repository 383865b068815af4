/*
 * Drives MIDI controller learning through the processor's own processBlock: a parameter is stored
 * as the learn target, a controller event in one block binds to it, and an event in the next block
 * moves it.
 */
#include "platform/Platform.h"
#include "support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
class ProcessorMidiLearn : public ::testing::Test
{
protected:
    // Clearing here as well covers bindings left in the map file by a run that ended before its
    // destructor.
    ProcessorMidiLearn() { processor.midiCCLearnManager.forgetAll(); }
    // what this test bound must not reach the next run through the shared map file
    ~ProcessorMidiLearn() override { processor.midiCCLearnManager.forgetAll(); }

    void block (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        juce::AudioBuffer<float> audio (2, 256);
        processor.processBlock (audio, midi);
        EXPECT_TRUE (midi.isEmpty()) << "the processor emits no MIDI";
    }

    DrelinAudioProcessor processor;
};

TEST_F (ProcessorMidiLearn, LearnManagerIsTiedToTheDataFoldersMapFile)
{
    const auto& manager = processor.midiCCLearnManager;
    EXPECT_EQ (manager.getMapFile(), getDataFolder().getChildFile ("Brivane_Synth").getChildFile ("midiCCMap.svd"));
    EXPECT_TRUE (manager.isTimerRunning());
    EXPECT_EQ (manager.getTimerInterval(), 2000);
}

TEST_F (ProcessorMidiLearn, EachBlockLearnsAndDrivesBoundParameters)
{
    processor.prepareToPlay (48000.0, 256);
    auto* warp = processor.apvts.getParameter ("wr1");
    processor.midiCCLearnManager.learnTarget.store (warp);

    block ({ juce::MidiMessage::controllerEvent (2, 33, 100) });
    EXPECT_EQ (processor.midiCCLearnManager.findMappedCC (warp), 33);
    // The event that binds doesn't also set the value: 100 of 127 would have shown as about 0.79.
    EXPECT_FLOAT_EQ (warp->getValue(), 0.0f);

    // Learned on channel 2 but driven from channel 1, so the binding goes by controller number
    // alone.
    block ({ juce::MidiMessage::controllerEvent (1, 33, 127) });
    EXPECT_FLOAT_EQ (warp->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (ParameterRow::wr1), 1.0f) << "the audio thread sees the new value";
}
}   // namespace
