#pragma once

#include "Brain/Brain.h"
#include "editor/ProcessorServices.h"
#include "engine/dsp/Rand15.h"
#include "engine/fx/AmpliFx.h"
#include "engine/fx/Autogain_Eq.h"
#include "engine/fx/BypassCrossfader.h"
#include "engine/fx/OutputStage.h"
#include "engine/fx/ShineChorusFx.h"
#include "engine/midi/MidiBlock.h"
#include "engine/midi/MidiCCLearnManager.h"
#include "engine/midi/Module_arp_retrig.h"
#include "engine/modulation/AdsrEnvelope.h"
#include "engine/modulation/LFO.h"
#include "engine/params/MusicalValues.h"
#include "engine/params/ParameterTable.h"
#include "engine/voice/SynthVoiceMPE.h"
#include "engine/voice/Synthesiser.h"
#include "platform/MtsEsp.h"
#include "platform/QuitSignals.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <limits>

/*  The instrument's processor: one per plug-in instance or standalone run.

    It owns everything the instrument is made of: the parameter tree built from the 98-row
    parameter table, the cached pointers through which the audio thread reads every parameter,
    the synthesiser and its 40 voices, the master chain, the arpeggiator, the learn manager, the
    program, the plug-in state, the data folder and the MTS-ESP client.

    One block, in order:
      learn manager reads the controllers -> tempo (host's while it plays, else internal) ->
      parameter push into every voice -> the channel messages copied into the engine's own MIDI
      buffer, on-screen keyboard merged, block-level MIDI (pitch wheel, pedal, reset) -> host
      transport -> arpeggiator (replaces the MIDI while on) -> global envelope -> voice LFO
      rates, pending polyphony -> synthesiser render -> DC removal -> EQ, amp, delay/chorus/reverb
      (asleep after 2.3 s of silence) -> master level, look-ahead limiter, meter, clip -> global
      LFO (displays only).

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

    static constexpr int numSynthVoices = 40;

    /** Copies the block's parameter values into every voice. Audio thread, before the render. */
    void pushVoiceParameters (double secondsPerBeat) noexcept;

    /** The block's settings into one voice, through its setters in their order (the voices' settings
        code, which the tests' reference voice shares). */
    void pushParametersInto (SynthVoiceCore& v, double secondsPerBeat) const noexcept
    {
        using namespace ParameterRow;
        auto P = [this] (int row) { return getParameterValue (row); };
        auto on = [&] (int row) { return P (row) > 0.0f; };
        auto atLeastHalf = [&] (int row) { return P (row) >= 0.5f; };

        v.setMixModulation (P (modstap), P (env2st), P (mixmodap), mixRatioForValue (P (mixratioap)),
                            mixDelayMsForValue (P (msphaseap), secondsPerBeat), P (mixdecay));
        v.setEnvelope (P (attack1), P (decay1), P (sustain1), P (release1), P (velocity1), on (monoretrig1));
        v.setTone (P (volume1), P (bpfilter1), P (qafilter1), P (crap), P (drymix));
        v.setOscillator (P (md1), P (hr1), P (qt1), P (ps1), P (pe1), P (pt1), on (ss1));
        v.setLfoDepths (P (lfowave), P (lfoend), P (lfoquantize), P (lfomix), P (lfovolume), P (lfoshift));
        v.setEnvelopeShape (P (squaredenv), P (lfo2quantize), P (env2harmonics));
        v.setOversampling (on (oversmpld));
        v.setBeating (beatingToHz (P (oscfix)));
        v.setKeyGain (P (keyxtrack), P (gainatkey));
        v.setPulseAndWarp (P (pl1), P (wr1), P (plv));
        v.setWarpTiming (P (wr2), P (wr3));
        v.setFilterShift (P (fffilter1));
        v.setEnvToFilter (P (envfilter1));
        v.setNoise (on (ss1), P (sv1), P (se1), P (sf1), on (s21));
        v.setGlideTime (P (gliderate));
        v.setPitchBendRange (P (pbrange));
        v.setMasterTuning (P (masterpitch));
        v.setSub (P (submix), P (substrain), P (sub8a));
        v.setVibrato (P (vibdepth), P (vibrate), P (vibatck));
        v.setKeyTracking (P (kbhz2), P (kbgain), P (kbEndingSp));
        v.setDwpm (P (qt1), P (hr1), P (pl1), P (env2harmonics), atLeastHalf (oscchoice));
        v.setLfoSlope (P (lfoslewrate));
        v.setTuningSource (atLeastHalf (microtuner), (juce::uint8) (scaleRoot.load() & 0xff), mtsClient);
    }

    /** Sets every voice LFO's rate from "lforate", "lfosync" and "lforatediv". Audio thread. */
    void setVoiceLfoRates (double secondsPerBeat) noexcept;
    /** Applies a voice count to the synthesiser and the voices' mono flags (1 = mono). Audio thread. */
    void applyVoiceCount (int count) noexcept;

    /** Current plain value of a parameter-table row. Any thread. */
    float getParameterValue (int row) const noexcept
    {
        return parameterValues[(size_t) row]->load (std::memory_order_relaxed);
    }

    /** Whether the amp's cabinet response is in place: prepareToPlay loads it, and before the first
        prepareToPlay the amp passes its input through. */
    bool isAmpCabinetLoaded() const noexcept { return ampliFx.hasCabinetResponse(); }

    /** Whether the master effects sleep, after a stretch of silence with no voice sounding. Audio
        thread, or between blocks. */
    bool areEffectsAsleep() const noexcept { return effectsAsleep; }
    /** What counts as silence for the effects' sleep: output below silentBelow for afterSamples with
        no voice sounding (prepareToPlay sets 0.0001 and 2.3 s). Between blocks. */
    void setEffectsSleep (float silentBelow, int afterSamples) noexcept
    {
        silenceThreshold = silentBelow;
        sleepAfterSamples = juce::jmax (1, afterSamples);
    }

    //==============================================================================
    // What the editor reads and writes, through services, its view of them; the voices' tests and
    // the benchmarks play synth directly. The order of construction matters among the first five:
    // the generator model and the tree only keep references to what follows them, the preset
    // manager is built on the tree, and the learn manager, destroyed after the tree, saves its map
    // while the parameters (which the base owns) still exist.
    juce::String dataFolder;
    tarvelo::MidiCCLearnManager midiCCLearnManager;
    tarvelo::Brain brain;   // built before the tree and the preset manager: it only keeps references to them
    juce::AudioProcessorValueTreeState apvts;
    tarvelo::PresetManager presetManager;
    juce::UndoManager undoManager;

    juce::MidiKeyboardState keyboardState;
    MTSClient* mtsClient = nullptr;
    std::atomic<int> scaleRoot { 0 };
    juce::ValueTree filterTreeState { "FilterTreeState" };

    // The instance's own random sequence (the random LFO shape of the voices and of the global LFO, the
    // chorus's walks), started as the C library's rand() starts: another instance never moves it.
    Rand15 randomGenerator { 1 };

    ginNot::Synthesiser synth;

    std::atomic<float> modEnvelopeValue { 0.0f };
    std::atomic<float> lfoValue { 0.0f };
    std::atomic<float> meterLevel { 0.0f };
    std::atomic<float> displayBpm { 0.0f };
    std::atomic<bool> hostSynced { false };
    std::atomic<float> internalBpm { 120.0f };

    /** The members above as the editor sees them, with the message box of a closing editor. */
    ProcessorServices services { *this,
                                 apvts,
                                 undoManager,
                                 presetManager,
                                 brain,
                                 filterTreeState,
                                 dataFolder,
                                 keyboardState,
                                 midiCCLearnManager,
                                 internalBpm,
                                 displayBpm,
                                 hostSynced,
                                 lfoValue,
                                 modEnvelopeValue,
                                 meterLevel,
                                 mtsClient,
                                 scaleRoot,
                                 editorClosingMessageBox };

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void initDataFolder (const juce::String& folderName);

    /** Block-level reactions to the block's MIDI: the pitch wheel bends every voice, the sustain
        pedal holds and releases them, reset-all-controllers releases them and centres the bend. */
    void handleBlockMidi (const juce::MidiBuffer& midi) noexcept;
    void readHostTransport() noexcept;
    void runArpeggiator (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;
    void runMasterEffects (juce::AudioBuffer<float>& buffer, double secondsPerBeat) noexcept;
    /** The block's parameter values into the equaliser's inputs. */
    void writeEqualiserInputs() noexcept;
    void updateEffectsSleep (const juce::AudioBuffer<float>& buffer) noexcept;
    void advanceGlobalLfo (int numSamples, double secondsPerBeat) noexcept;
    /** Seconds of the voice/global LFO's synced period: twice the note value "lforate" selects. */
    double lfoSyncSeconds (double secondsPerBeat) const noexcept;

    /** Calls fn for every voice. The voice set is made in the constructor and never changes, so the
        walk needs no lock: everything that touches the voices runs on the audio thread. */
    template <typename Fn>
    void forEachVoice (Fn&& fn)
    {
        for (auto* voice : voices)
            fn (*voice);
    }

    /** Whether the voices' settings must be pushed this block: a parameter value, the tempo or the
        scale root differs from the last push, or the last push was the first with those values (a
        setter may read what the block's later setters leave, e.g. the LFO's slope its rate). */
    bool voiceSettingsDue (double secondsPerBeat) noexcept;

    /** Puts every parameter value of a restored tree inside its parameter's range; junk gives the default. */
    static void sanitiseParameterValues (juce::ValueTree& tree);

    //==============================================================================
    // The processor's own state, in construction order.
    juce::File dataFolderFile;

    std::array<std::atomic<float>*, numParameters> parameterValues {};
    std::array<SynthVoiceMPE*, numSynthVoices> voices {};   // owned by synth

    // What the voices' settings were last pushed from; pushesDue counts the blocks still to push.
    std::array<float, numParameters> pushedValues {};
    double pushedSecondsPerBeat = 0.0;
    int pushedScaleRoot = 0;
    int pushesDue = 0;

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> bypassDelay { 18000 };
    juce::String programName;

    const juce::Identifier microtunerId { "Microtuner" };
    const juce::Identifier scaleRootId { "ScaleRoot" };
    const juce::Identifier bpmInternalId { "BPMinternal" };
    const juce::Identifier valueId { "value" };

    int programIndex = 0;
    std::atomic<double> sampleRate { 44100.0 };

    // The block's MIDI as the engine reads it: the host's channel messages and the on-screen
    // keyboard's notes, in storage reserved once. The host's own buffer may have no room to spare
    // (the standalone's has none), and the arpeggiator writes its pattern back into this one.
    juce::MidiBuffer engineMidi;
    // Room kept in engineMidi for the on-screen keyboard's notes of one block.
    static constexpr int onScreenKeyEvents = 256;

    ShineChorusFx shineChorusFx;   // "FX3"
    tarvelo::Autogain_Eq autogainEq;   // "FX1"
    OutputStage outputStage;   // DC blocker, master gain, limiter, meter
    AmpliFx ampliFx;   // "FX2"
    BypassCrossfader ampCrossfader, fxCrossfader;

    // Effects sleep after a stretch of silence with no voice sounding.
    float silenceThreshold = 0.0001f;
    int sleepAfterSamples = 1;
    int silentSamples = 0;
    bool effectsAsleep = false;
    bool voicesActive = false;

    AdsrEnvelope globalEnvelope;   // displays only
    LFO globalLfo { 44100.0f };   // displays only
    int lfoWaveIndex = -1;

    bool hostPlaying = false;
    double hostBpm = 120.0;
    juce::int64 hostTimeInSamples = 0;

    Module_arp_retrig arp;

    bool bypassSilenced = false;
    bool arpWasOn = false;
    int lastNumVoices = 2;
    std::atomic<int> pendingNumVoices { 0 };

    /** A message box that a closing editor leaves up; it closes with the processor at the latest. */
    platform::ScopedMessageBox editorClosingMessageBox;

    juce::RangedAudioParameter* highPassParameter = nullptr;
    juce::RangedAudioParameter* shelfParameter = nullptr;

    /** The standalone's way out on SIGTERM, SIGINT and SIGHUP; a plug-in leaves signals to its host. */
    std::unique_ptr<platform::QuitSignals> quitSignals;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrelinAudioProcessor)
};
