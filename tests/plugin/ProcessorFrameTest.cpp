/*
 * Checks what a host sees of a newly built processor before any audio runs: its name, buses,
 * program, MIDI flags and data folder, plus the tuning client it holds for its lifetime. Each test
 * builds its own processor, so a changed program name or an added listener stays within that test.
 */
#include "support/ProcessorFixture.h"
#include "support/StandInTuning.h"

#include <cmath>
#include <limits>

TEST (ProcessorFrame, FactsAfterConstruction)
{
    DrelinAudioProcessor p;
    EXPECT_EQ (p.getName(), "Brivane Synth");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "no name");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.internalBpm.load(), 120.0f);
    EXPECT_EQ (p.scaleRoot.load(), 0);
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    const juce::File dataFolder (p.dataFolder);
    EXPECT_TRUE (dataFolder.isDirectory());
    EXPECT_EQ (dataFolder.getFileName(), "Brivane_Synth");
    EXPECT_EQ (dataFolder.getParentDirectory().getFileName(), "Tarvelo Data");
}

TEST (ProcessorFrame, ProgramsIgnoreTheirIndex)
{
    struct Counter : juce::AudioProcessorListener
    {
        std::vector<int>* order;
        int id;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { order->push_back (id); }
    };
    DrelinAudioProcessor p;
    std::vector<int> order;
    Counter first, second;
    // Both listeners append to one vector, which makes the order between them visible; separate
    // counters would only show that each was called.
    first.order = second.order = &order;
    first.id = 1;
    second.id = 2;
    p.addListener (&first);
    p.addListener (&second);
    // Index 3 lies beyond the single program: listeners are still told, yet the current program
    // stays 0.
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));   // last registered hears first
    // The processor holds plain pointers and outlives these locals, which were declared after it,
    // so they must be taken off before the scope ends.
    p.removeListener (&first);
    p.removeListener (&second);

    p.changeProgramName (7, "Glass");
    EXPECT_EQ (p.getProgramName (0), "Glass");
    EXPECT_EQ (p.getProgramName (5), "Glass");
}

TEST (ProcessorFrame, OnlyStereoOutWithoutInputIsSupported)
{
    DrelinAudioProcessor p;
    juce::AudioProcessor::BusesLayout stereoOut, monoOut, withInput;
    stereoOut.outputBuses.add (juce::AudioChannelSet::stereo());
    monoOut.outputBuses.add (juce::AudioChannelSet::mono());
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    withInput.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.isBusesLayoutSupported (stereoOut));
    EXPECT_FALSE (p.isBusesLayoutSupported (monoOut));
    // This layout differs from the accepted one only by its input bus, so that bus alone causes
    // the refusal.
    EXPECT_FALSE (p.isBusesLayoutSupported (withInput));
    EXPECT_EQ (p.getOutputChannelName (0), "1");
    EXPECT_EQ (p.getInputChannelName (1), "2");
}

TEST (MtsEsp, ProcessorRegistersAndDeregistersItsClient)
{
    // Declared outside the inner scope so that it is still there to be asked once the processor is
    // gone.
    test::StandInTuning lib;
    {
        DrelinAudioProcessor p;
        EXPECT_NE (p.mtsClient, nullptr);
        EXPECT_EQ (lib.clientCount(), 1);
    }
    EXPECT_EQ (lib.clientCount(), 0);
}
