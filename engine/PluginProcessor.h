#pragma once

#include "engine/MtsEsp.h"
#include "engine/ParameterTable.h"
#include "engine/ProcessorHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/*  The instrument's processor: one per plug-in instance or standalone run.

    It owns everything the instrument is made of: the parameter tree built from the 98-row
    parameter table, the cached pointers through which the audio thread reads every parameter,
    the program, the plug-in state, the data folder and the MTS-ESP client.

    Threads: construction, destruction, the program calls and the state calls run on the
    message thread (or the host's state thread); prepareToPlay, processBlock and friends on the
    audio thread, never concurrently with each other. Values the editor shows leave the audio
    thread only through atomics.
*/
class DrelinAudioProcessor : public juce::AudioProcessor
{
public:
    DrelinAudioProcessor();
    ~DrelinAudioProcessor() override;

    const juce::String getName() const override { return "Brivane Synth"; }

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override { return nullptr; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return programIndex; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int) override { return programName; }
    void changeProgramName (int, const juce::String& newName) override { programName = newName; }

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }

    /** The parameter-table row whose ID equals id exactly, or -1. */
    static int findParameterIndex (const juce::String& id);

    /** Current plain value of a parameter-table row. Any thread. */
    float getParameterValue (int row) const noexcept { return parameterValues[(size_t) row]->load (std::memory_order_relaxed); }

    //==============================================================================
    // Members, in construction order. The editor reads and writes only those it is documented to.
    juce::String dataFolder;
    juce::File dataFolderFile;

    juce::AudioProcessorValueTreeState apvts;
    juce::UndoManager undoManager;

    std::array<std::atomic<float>*, numParameters> parameterValues {};

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> bypassDelay { 18000 };
    juce::String programName;
    juce::MidiKeyboardState keyboardState;
    MTSClient* mtsClient = nullptr;
    std::atomic<int> scaleRoot { 0 };

    const juce::Identifier microtunerId { "Microtuner" };
    const juce::Identifier scaleRootId { "ScaleRoot" };
    const juce::Identifier bpmInternalId { "BPMinternal" };
    const juce::Identifier valueId { "value" };

    juce::ValueTree filterTreeState { "FilterTreeState" };
    int programIndex = 0;
    std::atomic<double> sampleRate { 44100.0 };

    std::atomic<float> modEnvelopeValue { 0.0f };
    std::atomic<float> lfoValue { 0.0f };
    std::atomic<float> meterLevel { 0.0f };

    bool hostPlaying = false;
    double hostBpm = 120.0;
    juce::int64 hostTimeInSamples = 0;
    std::atomic<float> displayBpm { 0.0f };
    std::atomic<bool> hostSynced { false };
    std::atomic<float> internalBpm { 120.0f };

    bool bypassSilenced = false;
    bool arpWasOn = false;
    int lastNumVoices = 2;
    std::atomic<int> pendingNumVoices { 0 };

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void initDataFolder (const juce::String& folderName);

    /** Puts every parameter value of a restored tree inside its parameter's range; junk gives the default. */
    static void sanitiseParameterValues (juce::ValueTree& tree);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrelinAudioProcessor)
};
